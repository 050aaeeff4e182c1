#pragma once

#include <cstddef>
#include <vector>

#include "actions/ActionInterval.h"
#include "math/Vec2.h"

namespace cocos2d {

// An ordered list of control points for the spline actions.
class PointArray : public Ref {
public:
    // The capacity is a hint; an absurd one is not reserved.
    static PointArray* create(std::ptrdiff_t capacity);
    bool initWithCapacity(std::ptrdiff_t capacity);

    void addControlPoint(const Vec2& controlPoint);
    // Indices out of 0..count (insert) or 0..count-1 (replace, remove) are
    // refused.
    void insertControlPoint(const Vec2& controlPoint, std::ptrdiff_t index);
    void replaceControlPoint(const Vec2& controlPoint, std::ptrdiff_t index);
    void removeControlPointAtIndex(std::ptrdiff_t index);
    // An index out of range reads the nearest end; an empty array reads zero.
    Vec2 getControlPointAtIndex(std::ptrdiff_t index) const;
    std::ptrdiff_t count() const { return static_cast<std::ptrdiff_t>(_controlPoints.size()); }

    const std::vector<Vec2>& getControlPoints() const { return _controlPoints; }
    void setControlPoints(std::vector<Vec2> controlPoints) { _controlPoints = std::move(controlPoints); }

    PointArray* clone() const;
    // The points in the opposite order.
    PointArray* reverse() const;
    void reverseInline();

private:
    std::vector<Vec2> _controlPoints;
};

// The point at `t` (0..1) of the cardinal spline segment from p1 to p2, with
// p0 and p3 as its neighbours. Tension 0.5 gives the Catmull-Rom spline.
Vec2 ccCardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t);

// Moves the target along the cardinal spline through the control points,
// each segment between two points taking an equal share of the duration.
// Movement of the target by others meanwhile is added to the path. Without
// points it does nothing.
class CardinalSplineTo : public ActionInterval {
public:
    static CardinalSplineTo* create(float duration, PointArray* points, float tension);
    // The points are held, not copied.
    bool initWithDuration(float duration, PointArray* points, float tension);

    ~CardinalSplineTo() override;

    PointArray* getPoints() { return _points; }
    void setPoints(PointArray* points);
    float getTension() const { return _tension; }

    // Puts the target at a point of the path.
    virtual void updatePosition(const Vec2& newPosition);

    CardinalSplineTo* clone() const override;
    // The same path the other way round.
    CardinalSplineTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    PointArray* _points = nullptr;
    float _tension = 0.0f;
    Vec2 _previousPosition;
    Vec2 _accumulatedDiff;
};

// A cardinal spline whose points are offsets from the target's position at
// the start.
class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, PointArray* points, float tension);

    void updatePosition(const Vec2& newPosition) override;

    CardinalSplineBy* clone() const override;
    // The path walked back from its end to the start.
    CardinalSplineBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    Vec2 _startPosition;
};

// The Catmull-Rom spline: a cardinal spline of tension 0.5.
class CatmullRomTo : public CardinalSplineTo {
public:
    static CatmullRomTo* create(float duration, PointArray* points);
    bool initWithDuration(float duration, PointArray* points);

    CatmullRomTo* clone() const override;
    CatmullRomTo* reverse() const override;
};

class CatmullRomBy : public CardinalSplineBy {
public:
    static CatmullRomBy* create(float duration, PointArray* points);
    bool initWithDuration(float duration, PointArray* points);

    CatmullRomBy* clone() const override;
    CatmullRomBy* reverse() const override;
};

} // namespace cocos2d
