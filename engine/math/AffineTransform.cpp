/*
 * Builds, combines and applies 2D affine transforms held as six floats, and carries them to and
 * from 4x4 matrices of 16 floats. Translate, rotate and scale put the new step before the given
 * transform, so it acts in that transform's own coordinates, while concat runs its arguments from
 * left to right. Rectangles are mapped corner by corner and come back as upright bounds.
 */
#include "math/AffineTransform.h"

#include <algorithm>

namespace cocos2d {

AffineTransform __CCAffineTransformMake(float a, float b, float c, float d, float tx, float ty) {
    return AffineTransform{a, b, c, d, tx, ty};
}

Vec2 __CCPointApplyAffineTransform(const Vec2& point, const AffineTransform& t) {
    return Vec2(t.a * point.x + t.c * point.y + t.tx, t.b * point.x + t.d * point.y + t.ty);
}

// A size is a difference between points, so the translation is left out. The result may be
// negative: a half turn makes 10 x 20 into -10 x -20.
Size __CCSizeApplyAffineTransform(const Size& size, const AffineTransform& t) {
    return Size(t.a * size.width + t.c * size.height, t.b * size.width + t.d * size.height);
}

AffineTransform AffineTransformMakeIdentity() { return AffineTransform::IDENTITY; }

// Takes the corners in any order. After a rotation the bounds are usually larger than the shape
// itself.
static Rect boundsOf(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4) {
    float minX = std::min({p1.x, p2.x, p3.x, p4.x}), maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    float minY = std::min({p1.y, p2.y, p3.y, p4.y}), maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t) {
    float top = rect.getMinY(), left = rect.getMinX(), right = rect.getMaxX(), bottom = rect.getMaxY();
    return boundsOf(PointApplyAffineTransform(Vec2(left, top), t), PointApplyAffineTransform(Vec2(right, top), t),
                    PointApplyAffineTransform(Vec2(left, bottom), t), PointApplyAffineTransform(Vec2(right, bottom), t));
}

Vec2 PointApplyTransform(const Vec2& point, const Mat4& transform) {
    Vec3 v(point.x, point.y, 0);
    transform.transformPoint(&v);
    return Vec2(v.x, v.y);
}

Rect RectApplyTransform(const Rect& rect, const Mat4& transform) {
    float top = rect.getMinY(), left = rect.getMinX(), right = rect.getMaxX(), bottom = rect.getMaxY();
    return boundsOf(PointApplyTransform(Vec2(left, top), transform), PointApplyTransform(Vec2(right, top), transform),
                    PointApplyTransform(Vec2(left, bottom), transform),
                    PointApplyTransform(Vec2(right, bottom), transform));
}

// The shift passes through t's linear part: under a scale of 2, a tx of 5 moves the result by 10.
AffineTransform AffineTransformTranslate(const AffineTransform& t, float tx, float ty) {
    return __CCAffineTransformMake(t.a, t.b, t.c, t.d, t.tx + t.a * tx + t.c * ty, t.ty + t.b * tx + t.d * ty);
}

// The angle is in radians. The origin stays where t put it, so tx and ty are unchanged.
AffineTransform AffineTransformRotate(const AffineTransform& t, float angle) {
    float sine = std::sin(angle), cosine = std::cos(angle);
    return __CCAffineTransformMake(t.a * cosine + t.c * sine, t.b * cosine + t.d * sine, t.c * cosine - t.a * sine,
                                   t.d * cosine - t.b * sine, t.tx, t.ty);
}

AffineTransform AffineTransformScale(const AffineTransform& t, float sx, float sy) {
    return __CCAffineTransformMake(t.a * sx, t.b * sx, t.c * sy, t.d * sy, t.tx, t.ty);
}

// Order matters: scaling by 2 and then shifting by 5 takes x = 1 to 7, the other way round to 12.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2) {
    return __CCAffineTransformMake(t1.a * t2.a + t1.b * t2.c, t1.a * t2.b + t1.b * t2.d, t1.c * t2.a + t1.d * t2.c,
                                   t1.c * t2.b + t1.d * t2.d, t1.tx * t2.a + t1.ty * t2.c + t2.tx,
                                   t1.tx * t2.b + t1.ty * t2.d + t2.ty);
}

bool AffineTransformEqualToTransform(const AffineTransform& t1, const AffineTransform& t2) { return t1 == t2; }

AffineTransform AffineTransformInvert(const AffineTransform& t) {
    // Holds the reciprocal of the determinant. a*d - b*c must not be 0: a transform that flattens
    // the plane has no inverse.
    float determinant = 1 / (t.a * t.d - t.b * t.c);
    return __CCAffineTransformMake(determinant * t.d, -determinant * t.b, -determinant * t.c, determinant * t.a,
                                   determinant * (t.c * t.ty - t.d * t.tx), determinant * (t.b * t.tx - t.a * t.ty));
}

Mat4 TransformConcat(const Mat4& t1, const Mat4& t2) { return t1 * t2; }

// Fills all 16 floats column by column, so the translation lands in m[12] and m[13]; z passes
// through unchanged.
void CGAffineToGL(const AffineTransform& t, float* m) {
    // | a c 0 tx |
    // | b d 0 ty |
    // | 0 0 1 0  |
    // | 0 0 0 1  |
    m[2] = m[3] = m[6] = m[7] = m[8] = m[9] = m[11] = m[14] = 0.0f;
    m[10] = m[15] = 1.0f;
    m[0] = t.a; m[4] = t.c; m[12] = t.tx;
    m[1] = t.b; m[5] = t.d; m[13] = t.ty;
}

// Reads back the six entries CGAffineToGL wrote from t and ignores the rest, so anything a matrix
// does with z is lost.
void GLToCGAffine(const float* m, AffineTransform* t) {
    t->a = m[0]; t->c = m[4]; t->tx = m[12];
    t->b = m[1]; t->d = m[5]; t->ty = m[13];
}

} // namespace cocos2d
