// The movement actions: move, jump, rotate, scale and skew.
#include <cmath>

#include "2d/Node.h"
#include "actions/ActionInterval.h"

namespace cocos2d {

namespace {

// `angle` as the same direction within -180..180.
float shortAngle(float angle) { return std::remainder(angle, 360.0f); }

// How far a jump of `jumps` arcs of `height` is above its straight path at
// `time`.
float arcHeight(float height, int jumps, float time) {
    // The fraction of the current arc. With 2 jumps, time 0.25 gives 0.5, the middle of the first
    // arc, and time 1 gives 0, back on the path.
    const float part = std::fmod(time * static_cast<float>(jumps), 1.0f);
    // A parabola that is 0 at both ends of the arc and reaches `height` at 0.5. At a quarter of
    // the arc it is 4 * 0.25 * 0.75, or 0.75 of the height.
    return height * 4.0f * part * (1.0f - part);
}

}  // namespace

// MoveBy.

MoveBy* MoveBy::create(float duration, const Vec2& deltaPosition) {
    return createAutoreleased<MoveBy>([&](MoveBy* made) { return made->initWithDuration(duration, deltaPosition); });
}

MoveBy* MoveBy::create(float duration, const Vec3& deltaPosition) {
    return createAutoreleased<MoveBy>([&](MoveBy* made) { return made->initWithDuration(duration, deltaPosition); });
}

bool MoveBy::initWithDuration(float duration, const Vec2& deltaPosition) {
    // The overload chosen sets the mode: with a Vec2, update passes on x and y only.
    _is3D = false;
    _positionDelta = Vec3(deltaPosition.x, deltaPosition.y, 0.0f);
    return ActionInterval::initWithDuration(duration);
}

bool MoveBy::initWithDuration(float duration, const Vec3& deltaPosition) {
    _is3D = true;
    _positionDelta = deltaPosition;
    return ActionInterval::initWithDuration(duration);
}

MoveBy* MoveBy::clone() const {
    // Picking the overload by mode carries the mode over to the copy. Passing the Vec3 alone would
    // turn a 2D move into a 3D one.
    return _is3D ? create(_duration, _positionDelta) : create(_duration, Vec2(_positionDelta.x, _positionDelta.y));
}

MoveBy* MoveBy::reverse() const {
    return _is3D ? create(_duration, -_positionDelta) : create(_duration, Vec2(-_positionDelta.x, -_positionDelta.y));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both start equal to the node's position, so the first update sees no outside movement.
    if (target) _previousPosition = _startPosition = target->getPosition3D();
}

void MoveBy::update(float time) {
    if (!_target) return;
    // Whatever else moved the target since the last update moves the path.
    _startPosition += _target->getPosition3D() - _previousPosition;
    // Remembers what is about to be set, so the next update can tell its own step from an outside
    // move. From x 0 with a delta of 100, time 0.5 sets 50. If something then puts the node at 60,
    // the start becomes 10 and the path ends at 110. This also lets several such actions on one
    // node add up.
    _previousPosition = _startPosition + _positionDelta * time;
    if (_is3D)
        _target->setPosition3D(_previousPosition);
    else
        _target->setPosition(_previousPosition.x, _previousPosition.y);
}

// MoveTo.

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>([&](MoveTo* made) { return made->initWithDuration(duration, position); });
}

MoveTo* MoveTo::create(float duration, const Vec3& position) {
    return createAutoreleased<MoveTo>([&](MoveTo* made) { return made->initWithDuration(duration, position); });
}

bool MoveTo::initWithDuration(float duration, const Vec2& position) {
    _is3D = false;
    // The z here is only a filler, and startWithTarget keeps it out of the delta.
    _endPosition = Vec3(position.x, position.y, 0.0f);
    return ActionInterval::initWithDuration(duration);
}

bool MoveTo::initWithDuration(float duration, const Vec3& position) {
    _is3D = true;
    _endPosition = position;
    return ActionInterval::initWithDuration(duration);
}

MoveTo* MoveTo::clone() const {
    return _is3D ? create(_duration, _endPosition) : create(_duration, Vec2(_endPosition.x, _endPosition.y));
}

void MoveTo::startWithTarget(Node* target) {
    // Must come first, since it records the start position that the delta is measured from.
    MoveBy::startWithTarget(target);
    if (!target) return;
    // Fixed for the whole run: if something else moves the node by 10 on the way, it ends 10 off
    // the end position.
    _positionDelta = _endPosition - _startPosition;
    // A node at z 7 would otherwise get a delta of -7 towards a depth nobody asked for.
    if (!_is3D) _positionDelta.z = 0.0f;
}

// JumpBy.

JumpBy* JumpBy::create(float duration, const Vec2& position, float height, int jumps) {
    return createAutoreleased<JumpBy>(
        [&](JumpBy* made) { return made->initWithDuration(duration, position, height, jumps); });
}

bool JumpBy::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    _delta = position;
    _height = height;
    _jumps = jumps;
    return ActionInterval::initWithDuration(duration);
}

JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }

// Only the path is turned round. The height keeps its sign, so the way back arcs to the same side.
JumpBy* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) _previousPosition = _startPosition = target->getPosition();
}

void JumpBy::update(float time) {
    if (!_target) return;
    // x runs straight and y adds the arc to its straight path. With a delta of (100, 0), height 50
    // and 2 jumps, time 0.25 gives (25, 50). At time 1 the arc is 0, so the jump lands on the
    // delta.
    const Vec2 offset(_delta.x * time, _delta.y * time + arcHeight(_height, _jumps, time));
    // Takes in outside movement the way MoveBy does, so a jump and a move can run on one node
    // together.
    _startPosition += _target->getPosition() - _previousPosition;
    _previousPosition = _startPosition + offset;
    _target->setPosition(_previousPosition);
}

// JumpTo.

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createAutoreleased<JumpTo>(
        [&](JumpTo* made) { return made->initWithDuration(duration, position, height, jumps); });
}

bool JumpTo::initWithDuration(float duration, const Vec2& position, float height, int jumps) {
    _endPosition = position;
    // The position handed on fills the base's delta only until startWithTarget works out the real
    // one.
    return JumpBy::initWithDuration(duration, position, height, jumps);
}

// Built from the end position, because the delta depends on where the last run started.
JumpTo* JumpTo::clone() const { return create(_duration, _endPosition, _height, _jumps); }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Needs the start position that the base call has just read.
    if (target) _delta = _endPosition - _startPosition;
}

namespace {

// A node's rotation as the rotate actions step it: its 3D angles, or its
// X and Y skew angles in x and y.
Vec3 rotationOf(const Node* node, bool is3D) {
    // The 2D form leaves z at 0, and setRotationOf ignores it there.
    return is3D ? node->getRotation3D() : Vec3(node->getRotationSkewX(), node->getRotationSkewY(), 0.0f);
}

void setRotationOf(Node* node, const Vec3& angle, bool is3D) {
    // Has to write the same pair of angles that rotationOf reads, or an action would start from
    // one rotation and change another.
    if (is3D) {
        node->setRotation3D(angle);
    } else {
        node->setRotationSkewX(angle.x);
        node->setRotationSkewY(angle.y);
    }
}

}  // namespace

// RotateTo.

RotateTo* RotateTo::create(float duration, float dstAngle) { return create(duration, dstAngle, dstAngle); }

RotateTo* RotateTo::create(float duration, float dstAngleX, float dstAngleY) {
    return createAutoreleased<RotateTo>(
        [&](RotateTo* made) { return made->initWithDuration(duration, dstAngleX, dstAngleY); });
}

RotateTo* RotateTo::create(float duration, const Vec3& dstAngle3D) {
    return createAutoreleased<RotateTo>([&](RotateTo* made) { return made->initWithDuration(duration, dstAngle3D); });
}

bool RotateTo::initWithDuration(float duration, float dstAngleX, float dstAngleY) {
    _is3D = false;
    _dstAngle = Vec3(dstAngleX, dstAngleY, 0.0f);
    return ActionInterval::initWithDuration(duration);
}

bool RotateTo::initWithDuration(float duration, const Vec3& dstAngle3D) {
    _is3D = true;
    _dstAngle = dstAngle3D;
    return ActionInterval::initWithDuration(duration);
}

RotateTo* RotateTo::clone() const {
    // The overload keeps the mode, as in MoveBy.
    return _is3D ? create(_duration, _dstAngle) : create(_duration, _dstAngle.x, _dstAngle.y);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startAngle = rotationOf(target, _is3D);
    // From the same direction within one turn, by at most half a turn.
    for (float Vec3::*axis : {&Vec3::x, &Vec3::y, &Vec3::z}) {
        // A node at 350 starts from -10, the same direction.
        _startAngle.*axis = shortAngle(_startAngle.*axis);
        // From -10 to 20 this is 30, so a node at 350 turns 30 forward instead of 330 back. A
        // destination of 370 gives 20 and ends at 10, which is the same direction under another
        // number.
        _diffAngle.*axis = shortAngle(_dstAngle.*axis - _startAngle.*axis);
    }
}

void RotateTo::update(float time) {
    if (!_target) return;
    // Worked out from the start each time, so rotation set by others during the run is
    // overwritten, unlike the outside movement that MoveBy takes in.
    const Vec3 angle = _startAngle + _diffAngle * time;
    setRotationOf(_target, angle, _is3D);
}

// RotateBy.

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return createAutoreleased<RotateBy>([&](RotateBy* made) { return made->initWithDuration(duration, deltaAngle); });
}

RotateBy* RotateBy::create(float duration, float deltaAngleZ_X, float deltaAngleZ_Y) {
    return createAutoreleased<RotateBy>(
        [&](RotateBy* made) { return made->initWithDuration(duration, deltaAngleZ_X, deltaAngleZ_Y); });
}

RotateBy* RotateBy::create(float duration, const Vec3& deltaAngle3D) {
    return createAutoreleased<RotateBy>(
        [&](RotateBy* made) { return made->initWithDuration(duration, deltaAngle3D); });
}

bool RotateBy::initWithDuration(float duration, float deltaAngle) {
    // One amount goes to both angles, which turns the node without skewing it.
    return initWithDuration(duration, deltaAngle, deltaAngle);
}

bool RotateBy::initWithDuration(float duration, float deltaAngleZ_X, float deltaAngleZ_Y) {
    _is3D = false;
    _deltaAngle = Vec3(deltaAngleZ_X, deltaAngleZ_Y, 0.0f);
    return ActionInterval::initWithDuration(duration);
}

bool RotateBy::initWithDuration(float duration, const Vec3& deltaAngle3D) {
    _is3D = true;
    _deltaAngle = deltaAngle3D;
    return ActionInterval::initWithDuration(duration);
}

RotateBy* RotateBy::clone() const {
    return _is3D ? create(_duration, _deltaAngle) : create(_duration, _deltaAngle.x, _deltaAngle.y);
}

RotateBy* RotateBy::reverse() const {
    return _is3D ? create(_duration, -_deltaAngle) : create(_duration, -_deltaAngle.x, -_deltaAngle.y);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // Neither the start nor the amount is brought within half a turn, so an amount of 720 makes
    // two full turns.
    _startAngle = rotationOf(target, _is3D);
}

void RotateBy::update(float time) {
    if (!_target) return;
    // Two of these on one node do not add up: each sets its own start plus its own share.
    const Vec3 angle = _startAngle + _deltaAngle * time;
    setRotationOf(_target, angle, _is3D);
}

// ScaleTo.

ScaleTo* ScaleTo::create(float duration, float s) {
    return createAutoreleased<ScaleTo>([&](ScaleTo* made) { return made->initWithDuration(duration, s); });
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return createAutoreleased<ScaleTo>([&](ScaleTo* made) { return made->initWithDuration(duration, sx, sy); });
}

ScaleTo* ScaleTo::create(float duration, float sx, float sy, float sz) {
    return createAutoreleased<ScaleTo>([&](ScaleTo* made) { return made->initWithDuration(duration, sx, sy, sz); });
}

bool ScaleTo::initWithDuration(float duration, float s) { return initWithDuration(duration, s, s, s); }

// Without a z the end scale is 1. ScaleTo therefore brings the z scale to 1, while ScaleBy, which
// multiplies, leaves it as it was.
bool ScaleTo::initWithDuration(float duration, float sx, float sy) { return initWithDuration(duration, sx, sy, 1.0f); }

bool ScaleTo::initWithDuration(float duration, float sx, float sy, float sz) {
    // ScaleBy keeps its factors in this same field.
    _endScale = Vec3(sx, sy, sz);
    return ActionInterval::initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _endScale.x, _endScale.y, _endScale.z); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startScale = Vec3(target->getScaleX(), target->getScaleY(), target->getScaleZ());
    // Read at the start of each run, so the same action can run again from another scale.
    _deltaScale = _endScale - _startScale;
}

void ScaleTo::update(float time) {
    if (!_target) return;
    const Vec3 scale = _startScale + _deltaScale * time;
    _target->setScaleX(scale.x);
    _target->setScaleY(scale.y);
    _target->setScaleZ(scale.z);
}

// ScaleBy.

ScaleBy* ScaleBy::create(float duration, float s) {
    return createAutoreleased<ScaleBy>([&](ScaleBy* made) { return made->initWithDuration(duration, s); });
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    return createAutoreleased<ScaleBy>([&](ScaleBy* made) { return made->initWithDuration(duration, sx, sy); });
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy, float sz) {
    return createAutoreleased<ScaleBy>([&](ScaleBy* made) { return made->initWithDuration(duration, sx, sy, sz); });
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _endScale.x, _endScale.y, _endScale.z); }

ScaleBy* ScaleBy::reverse() const {
    // The reverse of a factor is its reciprocal: growing by 2 is undone by 0.5.
    return create(_duration, 1.0f / _endScale.x, 1.0f / _endScale.y, 1.0f / _endScale.z);
}

void ScaleBy::startWithTarget(Node* target) {
    // Reads the start scale. The delta it also sets treats the factors as an end scale and is
    // replaced below.
    ScaleTo::startWithTarget(target);
    if (!target) return;
    // From scale 2 with a factor of 3 the delta is 2 * 3 - 2 = 4, so the inherited update ends at
    // 6.
    _deltaScale = Vec3(_startScale.x * _endScale.x, _startScale.y * _endScale.y, _startScale.z * _endScale.z) -
                  _startScale;
}

// SkewTo.

SkewTo* SkewTo::create(float duration, float sx, float sy) {
    return createAutoreleased<SkewTo>([&](SkewTo* made) { return made->initWithDuration(duration, sx, sy); });
}

bool SkewTo::initWithDuration(float duration, float sx, float sy) {
    _endSkew = Vec2(sx, sy);
    return ActionInterval::initWithDuration(duration);
}

SkewTo* SkewTo::clone() const { return create(_duration, _endSkew.x, _endSkew.y); }

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    _startSkew = Vec2(target->getSkewX(), target->getSkewY());
    // A signed difference taken as it is, with no shortening to half a turn as in RotateTo.
    _deltaSkew = _endSkew - _startSkew;
}

void SkewTo::update(float time) {
    if (!_target) return;
    _target->setSkewX(_startSkew.x + _deltaSkew.x * time);
    _target->setSkewY(_startSkew.y + _deltaSkew.y * time);
}

// SkewBy.

SkewBy* SkewBy::create(float duration, float deltaSkewX, float deltaSkewY) {
    return createAutoreleased<SkewBy>(
        [&](SkewBy* made) { return made->initWithDuration(duration, deltaSkewX, deltaSkewY); });
}

bool SkewBy::initWithDuration(float duration, float deltaSkewX, float deltaSkewY) {
    // The amounts are stored in the field that SkewTo uses for its end.
    return SkewTo::initWithDuration(duration, deltaSkewX, deltaSkewY);
}

SkewBy* SkewBy::clone() const { return create(_duration, _endSkew.x, _endSkew.y); }

SkewBy* SkewBy::reverse() const { return create(_duration, -_endSkew.x, -_endSkew.y); }

void SkewBy::startWithTarget(Node* target) {
    // Needed for the start skew. From 10 with an amount of 30, its delta would be 20 and end at
    // 30, while the amount itself ends at 40.
    SkewTo::startWithTarget(target);
    if (target) _deltaSkew = _endSkew;  // the amount, not the end
}

}  // namespace cocos2d
