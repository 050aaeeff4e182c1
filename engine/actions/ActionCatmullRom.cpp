/*
 * Moves a node along a smooth curve through a list of control points. Each update finds the
 * segment for the time, blends the four points around it and passes the result to the virtual
 * updatePosition, which the relative version overrides to add the start position. Movement of the
 * target from elsewhere is added up and shifts the rest of the path. The Catmull-Rom versions are
 * the same splines with the tension set to 0.5.
 */
#include "actions/ActionCatmullRom.h"

#include <algorithm>

#include "2d/Node.h"

namespace cocos2d {

// PointArray.

PointArray* PointArray::create(std::ptrdiff_t capacity) {
    return createAutoreleased<PointArray>([&](PointArray* made) { return made->initWithCapacity(capacity); });
}

bool PointArray::initWithCapacity(std::ptrdiff_t capacity) {
    constexpr std::ptrdiff_t kMaxReserved = 1 << 16;
    // The capacity is only a hint: zero and negative values are ignored, and a huge one reserves
    // at most 65536 places. The list can still grow beyond that.
    if (capacity > 0) _controlPoints.reserve(static_cast<std::size_t>(std::min(capacity, kMaxReserved)));
    return true;
}

void PointArray::addControlPoint(const Vec2& controlPoint) { _controlPoints.push_back(controlPoint); }

void PointArray::insertControlPoint(const Vec2& controlPoint, std::ptrdiff_t index) {
    // An index equal to the count is allowed here and appends; replacing and removing need an
    // existing point.
    if (index < 0 || index > count()) return;
    _controlPoints.insert(_controlPoints.begin() + index, controlPoint);
}

void PointArray::replaceControlPoint(const Vec2& controlPoint, std::ptrdiff_t index) {
    if (index < 0 || index >= count()) return;
    _controlPoints[static_cast<std::size_t>(index)] = controlPoint;
}

void PointArray::removeControlPointAtIndex(std::ptrdiff_t index) {
    if (index < 0 || index >= count()) return;
    _controlPoints.erase(_controlPoints.begin() + index);
}

Vec2 PointArray::getControlPointAtIndex(std::ptrdiff_t index) const {
    if (_controlPoints.empty()) return Vec2();
    // Indexes outside the list give the nearest end point. The spline relies on this when it asks
    // for the neighbours before the first point and after the last.
    return _controlPoints[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(index, 0, count() - 1))];
}

PointArray* PointArray::clone() const {
    PointArray* copy = create(0);
    copy->_controlPoints = _controlPoints;
    return copy;
}

PointArray* PointArray::reverse() const {
    PointArray* copy = clone();
    copy->reverseInline();
    return copy;
}

void PointArray::reverseInline() { std::reverse(_controlPoints.begin(), _controlPoints.end()); }

Vec2 ccCardinalSplineAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    // The tangents are (p2 - p0) s and (p3 - p1) s.
    const float s = (1.0f - tension) / 2.0f;
    // The four weights add up to 1. At t 0 only b2 is 1, giving p1, and at t 1 only b3 is, giving
    // p2, so the curve passes through its control points. With tension 0.5, s is 0.25, and halfway
    // the weights are -0.03125, 0.53125, 0.53125 and -0.03125. Tension 1 makes s 0, and the outer
    // points no longer count.
    const float b1 = s * (-t3 + 2.0f * t2 - t);
    const float b2 = s * (-t3 + t2) + (2.0f * t3 - 3.0f * t2 + 1.0f);
    const float b3 = s * (t3 - 2.0f * t2 + t) + (-2.0f * t3 + 3.0f * t2);
    const float b4 = s * (t3 - t2);
    return Vec2(p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4);
}

// CardinalSplineTo.

CardinalSplineTo* CardinalSplineTo::create(float duration, PointArray* points, float tension) {
    return createAutoreleased<CardinalSplineTo>(
        [&](CardinalSplineTo* made) { return made->initWithDuration(duration, points, tension); });
}

bool CardinalSplineTo::initWithDuration(float duration, PointArray* points, float tension) {
    setPoints(points);
    _tension = tension;
    return ActionInterval::initWithDuration(duration);
}

CardinalSplineTo::~CardinalSplineTo() { safeRelease(_points); }

void CardinalSplineTo::setPoints(PointArray* points) {
    if (points == _points) return;
    // The array is shared, not copied, so later edits to it change the path. Null is accepted and
    // makes update do nothing.
    if (points) points->retain();
    safeRelease(_points);
    _points = points;
}

void CardinalSplineTo::updatePosition(const Vec2& newPosition) {
    if (!_target) return;
    _target->setPosition(newPosition);
    // Remembers the place just set, so that the next update can tell movement made by others from
    // its own.
    _previousPosition = newPosition;
}

CardinalSplineTo* CardinalSplineTo::clone() const {
    // The copy gets its own array, so editing the points of one action does not bend the path of
    // the other.
    return create(_duration, _points ? _points->clone() : nullptr, _tension);
}

CardinalSplineTo* CardinalSplineTo::reverse() const {
    return create(_duration, _points ? _points->reverse() : nullptr, _tension);
}

void CardinalSplineTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Shifts gathered in an earlier run must not carry over into this one.
    _accumulatedDiff = Vec2();
    if (target) _previousPosition = target->getPosition();
}

void CardinalSplineTo::update(float time) {
    if (!_target || !_points || _points->count() == 0) return;
    const std::ptrdiff_t last = _points->count() - 1;
    // The segment from point p to point p + 1, and the time within it.
    const float t = time >= 1.0f ? 1.0f : (time > 0.0f ? time : 0.0f);  // NaN gives 0
    // These defaults serve the end of the run: the indexes past the last point are clamped to it,
    // so the spline gives exactly the last point.
    std::ptrdiff_t p = last;
    float local = 1.0f;
    if (last == 0) {
        p = 0;
        local = 0.0f;
    } else if (t < 1.0f) {
        // Every segment gets an equal share of the time, whatever its length. With 5 points, last
        // is 4, so time 0.6 gives 2.4: segment 2, at 0.4 of its way.
        const float along = t * static_cast<float>(last);
        // The product can round up to last even though t is below 1; p then stays on the last
        // point with a local time of 0.
        p = std::min(static_cast<std::ptrdiff_t>(along), last);
        local = along - static_cast<float>(p);
    }
    Vec2 position = ccCardinalSplineAt(_points->getControlPointAtIndex(p - 1), _points->getControlPointAtIndex(p),
                                       _points->getControlPointAtIndex(p + 1), _points->getControlPointAtIndex(p + 2),
                                       _tension, local);
    // Whatever else moved the target since the last update moves the path.
    const Vec2 moved = _target->getPosition() - _previousPosition;
    // If something else pushes the target 5 to the right between two updates, that 5 stays in the
    // sum and is added to every later position of this run.
    if (!moved.isZero()) _accumulatedDiff += moved;
    updatePosition(position + _accumulatedDiff);
}

// CardinalSplineBy.

CardinalSplineBy* CardinalSplineBy::create(float duration, PointArray* points, float tension) {
    return createAutoreleased<CardinalSplineBy>(
        [&](CardinalSplineBy* made) { return made->initWithDuration(duration, points, tension); });
}

void CardinalSplineBy::updatePosition(const Vec2& newPosition) {
    // The base method stores the absolute position, so the comparison with the target's position
    // in update still holds.
    CardinalSplineTo::updatePosition(newPosition + _startPosition);
}

CardinalSplineBy* CardinalSplineBy::clone() const {
    return create(_duration, _points ? _points->clone() : nullptr, _tension);
}

namespace {

// The offsets of a relative path walked back from its end: the last point
// becomes the origin.
PointArray* reversedOffsets(const PointArray* points) {
    if (!points) return nullptr;
    PointArray* back = points->reverse();
    // Copied before the loop, which overwrites the points in back. For an empty array this is a
    // default Vec2 and the loop does not run.
    const Vec2 end = points->getControlPointAtIndex(points->count() - 1);
    // The offsets (0,0), (10,0), (10,5) become (10,5), (10,0), (0,0) when reversed, and (0,0),
    // (0,-5), (-10,-5) after the end is subtracted.
    for (std::ptrdiff_t i = 0; i < back->count(); ++i)
        back->replaceControlPoint(back->getControlPointAtIndex(i) - end, i);
    return back;
}

}  // namespace

CardinalSplineBy* CardinalSplineBy::reverse() const { return create(_duration, reversedOffsets(_points), _tension); }

void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    // The path's points are offsets from here, so a first point other than the origin makes the
    // target jump by that much on the first update.
    if (target) _startPosition = target->getPosition();
}

// Catmull-Rom.

CatmullRomTo* CatmullRomTo::create(float duration, PointArray* points) {
    return createAutoreleased<CatmullRomTo>([&](CatmullRomTo* made) { return made->initWithDuration(duration, points); });
}

bool CatmullRomTo::initWithDuration(float duration, PointArray* points) {
    return CardinalSplineTo::initWithDuration(duration, points, 0.5f);
}

CatmullRomTo* CatmullRomTo::clone() const { return create(_duration, _points ? _points->clone() : nullptr); }

// The points are absolute positions, so turning their order round is enough; the relative version
// must also shift them.
CatmullRomTo* CatmullRomTo::reverse() const { return create(_duration, _points ? _points->reverse() : nullptr); }

CatmullRomBy* CatmullRomBy::create(float duration, PointArray* points) {
    return createAutoreleased<CatmullRomBy>([&](CatmullRomBy* made) { return made->initWithDuration(duration, points); });
}

bool CatmullRomBy::initWithDuration(float duration, PointArray* points) {
    // Only the shared base needs setting up; the start position is filled in when the action
    // starts.
    return CardinalSplineTo::initWithDuration(duration, points, 0.5f);
}

CatmullRomBy* CatmullRomBy::clone() const { return create(_duration, _points ? _points->clone() : nullptr); }

CatmullRomBy* CatmullRomBy::reverse() const { return create(_duration, reversedOffsets(_points)); }

} // namespace cocos2d
