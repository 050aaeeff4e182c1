/*
 * Stores 2D extents and axis-aligned rectangles, and answers containment, overlap and union
 * questions about them. The right, top and middle coordinates are worked out from origin and size
 * on each call, so moving the origin shifts the whole rectangle and changing the size leaves the
 * origin in place. Tests use those edges as they come, and a negative size puts a maximum below
 * its minimum; only the union, and the merge built on it, sorts them first.
 */
#pragma once

#include <algorithm>

#include "math/Vec2.h"

namespace cocos2d {

class Size {
public:
    float width = 0, height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    // Explicit, like the conversion back to Vec2 below, so a point and an extent never change into
    // each other without a cast in the calling code.
    explicit constexpr Size(const Vec2& point) : width(point.x), height(point.y) {}

    void setSize(float w, float h) { width = w; height = h; }
    // Tolerant comparison: each difference must be strictly below MATH_EPSILON. The defaulted ==
    // compares the floats exactly.
    bool equals(const Size& target) const {
        return std::fabs(width - target.width) < MATH_EPSILON && std::fabs(height - target.height) < MATH_EPSILON;
    }
    explicit operator Vec2() const { return Vec2(width, height); }

    Size operator+(const Size& s) const { return Size(width + s.width, height + s.height); }
    Size operator-(const Size& s) const { return Size(width - s.width, height - s.height); }
    Size operator*(float a) const { return Size(width * a, height * a); }
    Size operator/(float a) const { return Size(width / a, height / a); }
    bool operator==(const Size&) const = default;

    static const Size ZERO;
};

inline const Size Size::ZERO{0, 0};

// An axis-aligned rectangle: its origin (the lower-left corner for a
// non-negative size) and its size.
class Rect {
public:
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& pos, const Size& dimension) : origin(pos), size(dimension) {}

    void setRect(float x, float y, float w, float h) {
        origin.set(x, y);
        size.setSize(w, h);
    }

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }

    bool equals(const Rect& rect) const { return origin.fuzzyEquals(rect.origin, MATH_EPSILON) && size.equals(rect.size); }
    // Edges count as inside.
    bool containsPoint(const Vec2& point) const {
        // With a negative width or height no point can pass both bounds of that axis, so the
        // result is false.
        return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
    }
    // Rectangles that only touch along an edge intersect.
    bool intersectsRect(const Rect& rect) const {
        // Two boxes are apart exactly when a gap separates them on x or on y. Spans 0..2 and 2..5
        // leave no gap, since 2 < 2 is false.
        return !(getMaxX() < rect.getMinX() || rect.getMaxX() < getMinX() || getMaxY() < rect.getMinY() ||
                 rect.getMaxY() < getMinY());
    }
    bool intersectsCircle(const Vec2& center, float radius) const;
    // The smallest rectangle holding both.
    Rect unionWithRect(const Rect& rect) const;
    // The union is returned by value before the assignment, so `rect` may be this same rectangle.
    void merge(const Rect& rect) { *this = unionWithRect(rect); }

    bool operator==(const Rect&) const = default;

    static const Rect ZERO;
};

inline const Rect Rect::ZERO{0, 0, 0, 0};

inline bool Rect::intersectsCircle(const Vec2& center, float radius) const {
    Vec2 rectangleCenter(getMidX(), getMidY());
    float w = size.width / 2, h = size.height / 2;
    float dx = std::fabs(center.x - rectangleCenter.x);
    float dy = std::fabs(center.y - rectangleCenter.y);
    // By symmetry only the distances from the rectangle's centre matter. Beyond half a side plus
    // the radius on either axis, the circle cannot reach.
    if (dx > radius + w || dy > radius + h) return false;
    // The centre lies level with a side, so the check above has already settled it.
    if (dx <= w || dy <= h) return true;
    // What remains is the corner region, where the nearest point is the corner itself. Rect(0, 0,
    // 4, 2) and a centre (5, 3) give dx = 3, dy = 2 and a squared distance of 1 + 1 = 2: a radius
    // of 1.5 hits (2.25), 1.2 misses (1.44).
    float cornerDistanceSq = (dx - w) * (dx - w) + (dy - h) * (dy - h);
    return cornerDistanceSq <= radius * radius;
}

inline Rect Rect::unionWithRect(const Rect& rect) const {
    // Normalise negative sizes first, so the corners are really min and max.
    float thisLeftX = std::min(getMinX(), getMaxX()), thisRightX = std::max(getMinX(), getMaxX());
    float thisBottomY = std::min(getMinY(), getMaxY()), thisTopY = std::max(getMinY(), getMaxY());
    float otherLeftX = std::min(rect.getMinX(), rect.getMaxX()), otherRightX = std::max(rect.getMinX(), rect.getMaxX());
    float otherBottomY = std::min(rect.getMinY(), rect.getMaxY()), otherTopY = std::max(rect.getMinY(), rect.getMaxY());
    float left = std::min(thisLeftX, otherLeftX), right = std::max(thisRightX, otherRightX);
    float bottom = std::min(thisBottomY, otherBottomY), top = std::max(thisTopY, otherTopY);
    // The result never has a negative size: (4, 0, -3, 2) with (2, 1, 5, 5) gives (1, 0, 6, 6). An
    // empty rectangle still counts as a point, so a union with ZERO stretches to the coordinate
    // origin.
    return Rect(left, bottom, right - left, top - bottom);
}

} // namespace cocos2d
