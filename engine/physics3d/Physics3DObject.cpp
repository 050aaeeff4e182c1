/*
 * Carries a game object's rigid body onto a Bullet body and keeps the two in step. A body starts
 * empty; init checks its description, builds the motion state and then the Bullet body, and keeps
 * the shape alive. After that, setters check their numbers, convert them and pass them to Bullet,
 * while getters read Bullet's present value back, so Bullet's copy is the one that counts. Objects
 * also enter themselves in a set kept by the world they point to, and bodies keep a plain list of
 * the constraints that join them.
 */
#include "physics3d/Physics3DObject.h"

#include <algorithm>
#include <cmath>

#include "physics3d/Physics3DConstraint.h"
#include "physics3d/Physics3DConvert.h"
#include "physics3d/Physics3DShape.h"
#include "physics3d/Physics3DWorld.h"

namespace cocos2d {

using physics3d::accepted;
using physics3d::toBt;
using physics3d::toMat4;
using physics3d::toVec3;

namespace {

constexpr char kBody[] = "Physics3DRigidBody";

// A mass Bullet can take: 0 (a static body) or one whose inverse is a finite
// float too (1e-40 has none). Bullet takes any other as it is, and the
// body's position turns NaN; otherwise false, with one log line.
bool massAccepted(const char* call, float mass) {
    // A NaN mass fails both tests, as it equals nothing. The inverse is tested because Bullet
    // works with it: 1e-38 gives 1e38, which fits, while 1e-40 gives 1e40, above the float maximum
    // of about 3.4e38, so infinity.
    if (mass == 0.0f || (fitsFloat(mass, FloatRange::Positive) && std::isfinite(1.0f / mass))) return true;
    log("Physics3DRigidBody::%s: refused: the mass %g is not 0, or above 0 with an inverse finite as a 32-bit float",
        call, mass);
    return false;
}

}  // namespace

// Leaves the world's set, which would otherwise keep a pointer to a destroyed object.
Physics3DObject::~Physics3DObject() {
    if (_physicsWorld) _physicsWorld->_pointingObjects.erase(this);
}

// Keeps one rule: the object is in the set of the world it points to, and in no other through this
// call. So the old world's entry goes before the pointer changes. Null just detaches.
void Physics3DObject::setPhysicsWorld(Physics3DWorld* world) {
    if (world == _physicsWorld) return;
    if (_physicsWorld) _physicsWorld->_pointingObjects.erase(this);
    _physicsWorld = world;
    if (world) world->_pointingObjects.insert(this);
}

Physics3DRigidBody* Physics3DRigidBody::create(Physics3DRigidBodyDes* info) {
    return createAutoreleased<Physics3DRigidBody>([&](Physics3DRigidBody* body) { return body->init(info); });
}

Physics3DRigidBody::Physics3DRigidBody() = default;

Physics3DRigidBody::~Physics3DRigidBody() {
    // Each constraint in the list holds this body, so none is left by now.
    _btRigidBody.reset();
    // The Bullet body uses the motion state and the shape through plain pointers, so it goes first
    // and they follow.
    _motionState.reset();
    safeRelease(_shape);
}

// All checks come before the first change, so a refused call leaves the body empty and init can be
// tried again.
bool Physics3DRigidBody::init(Physics3DRigidBodyDes* info) {
    if (_btRigidBody || !info || !info->shape || !info->shape->getbtShape()) return false;
    // A refused mass ends the test here, so a bad description logs one line, not two.
    if (!massAccepted(__func__, info->mass) || !accepted(kBody, __func__, info->localInertia, info->originalTransform))
        return false;
    btCollisionShape* shape = info->shape->getbtShape();
    btVector3 inertia = toBt(info->localInertia);
    // Works on a local copy; the description keeps its zero. For example, a 2 x 2 x 2 box of mass
    // 6 gets 6 / 12 * (4 + 4) = 4 about each axis. A shape that is not convex keeps zero inertia,
    // which Bullet takes as no turning under torque.
    if (info->mass != 0.0f && inertia.isZero() && shape->isConvex()) shape->calculateLocalInertia(info->mass, inertia);
    _motionState = std::make_unique<btDefaultMotionState>(toBt(info->originalTransform));
    // Bullet reads the starting transform from the motion state while constructing, so the motion
    // state must exist by now.
    btRigidBody::btRigidBodyConstructionInfo construction(info->mass, _motionState.get(), shape, inertia);
    _btRigidBody = std::make_unique<btRigidBody>(construction);
    // Gives a way back from the Bullet body to this object.
    _btRigidBody->setUserPointer(this);
    if (info->disableSleep) _btRigidBody->setActivationState(DISABLE_DEACTIVATION);
    // Matches the release in the destructor.
    retainAssign(_shape, info->shape);
    return true;
}

Mat4 Physics3DRigidBody::getWorldTransform() const {
    return _btRigidBody ? toMat4(_btRigidBody->getWorldTransform()) : Mat4();
}

// The mask is stored first, so it is kept even with no Bullet body. The broadphase handle exists
// only while the body is in a Bullet world. The cast keeps the bits: 0xFFFFFFFF becomes -1, still
// every group.
void Physics3DRigidBody::setMask(unsigned int mask) {
    Physics3DObject::setMask(mask);
    if (_btRigidBody && _btRigidBody->getBroadphaseHandle())
        _btRigidBody->getBroadphaseHandle()->m_collisionFilterMask = static_cast<int>(mask);
}

// Bullet keeps the pose in three places. With a stale interpolation transform, the next sync would
// write the old pose back to the motion state; with a stale motion state, a kinematic body would
// return to it, as Bullet reads its pose there at each step. This does not wake a sleeping body.
void Physics3DRigidBody::setWorldTransform(const Mat4& transform) {
    if (!_btRigidBody || !accepted(kBody, __func__, transform)) return;
    const btTransform t = toBt(transform);
    _btRigidBody->setWorldTransform(t);
    _btRigidBody->setInterpolationWorldTransform(t);
    _motionState->setWorldTransform(t);
}

// A getter's value, or zero for a body without a Bullet body.
#define BODY_GET(expr, none) \
    if (!_btRigidBody) return none; \
    return expr
// Whether a setter reaches Bullet: the body has a Bullet body and the values
// are finite (one log line when not).
#define BODY_TAKES(...) (_btRigidBody && accepted(kBody, __func__, __VA_ARGS__))

// relPos is the offset from the centre of mass along world axes. A force (0, 10, 0) at (2, 0, 0)
// also adds the torque (0, 0, 20).
void Physics3DRigidBody::applyForce(const Vec3& force, const Vec3& relPos) {
    if (!BODY_TAKES(force, relPos)) return;
    _btRigidBody->activate();
    _btRigidBody->applyForce(toBt(force), toBt(relPos));
}
void Physics3DRigidBody::applyCentralForce(const Vec3& force) {
    if (!BODY_TAKES(force)) return;
    _btRigidBody->activate();
    _btRigidBody->applyCentralForce(toBt(force));
}
// An impulse changes the velocity at once, where a force adds up until the step: (6, 0, 0) on a
// mass of 2 adds a speed of 3 along X.
void Physics3DRigidBody::applyCentralImpulse(const Vec3& impulse) {
    if (!BODY_TAKES(impulse)) return;
    _btRigidBody->activate();
    _btRigidBody->applyCentralImpulse(toBt(impulse));
}
void Physics3DRigidBody::applyTorque(const Vec3& torque) {
    if (!BODY_TAKES(torque)) return;
    _btRigidBody->activate();
    _btRigidBody->applyTorque(toBt(torque));
}
void Physics3DRigidBody::applyTorqueImpulse(const Vec3& torque) {
    if (!BODY_TAKES(torque)) return;
    _btRigidBody->activate();
    _btRigidBody->applyTorqueImpulse(toBt(torque));
}
void Physics3DRigidBody::applyImpulse(const Vec3& impulse, const Vec3& relPos) {
    if (!BODY_TAKES(impulse, relPos)) return;
    _btRigidBody->activate();
    _btRigidBody->applyImpulse(toBt(impulse), toBt(relPos));
}
// Scales velocities by (1 - damping) to the power timeStep: damping 0.5 over 2 seconds leaves a
// quarter. Bullet damps in its own step too, so this comes on top.
void Physics3DRigidBody::applyDamping(float timeStep) {
    if (BODY_TAKES(timeStep)) _btRigidBody->applyDamping(timeStep);
}

void Physics3DRigidBody::setLinearVelocity(const Vec3& linVel) {
    if (!BODY_TAKES(linVel)) return;
    _btRigidBody->activate();
    _btRigidBody->setLinearVelocity(toBt(linVel));
}
Vec3 Physics3DRigidBody::getLinearVelocity() const { BODY_GET(toVec3(_btRigidBody->getLinearVelocity()), Vec3()); }
void Physics3DRigidBody::setLinearFactor(const Vec3& linearFactor) {
    if (BODY_TAKES(linearFactor)) _btRigidBody->setLinearFactor(toBt(linearFactor));
}
Vec3 Physics3DRigidBody::getLinearFactor() const { BODY_GET(toVec3(_btRigidBody->getLinearFactor()), Vec3()); }
void Physics3DRigidBody::setAngularFactor(const Vec3& angFac) {
    if (BODY_TAKES(angFac)) _btRigidBody->setAngularFactor(toBt(angFac));
}
void Physics3DRigidBody::setAngularFactor(float angFac) {
    if (BODY_TAKES(angFac)) _btRigidBody->setAngularFactor(angFac);
}
Vec3 Physics3DRigidBody::getAngularFactor() const { BODY_GET(toVec3(_btRigidBody->getAngularFactor()), Vec3()); }
void Physics3DRigidBody::setAngularVelocity(const Vec3& angVel) {
    if (!BODY_TAKES(angVel)) return;
    _btRigidBody->activate();
    _btRigidBody->setAngularVelocity(toBt(angVel));
}
Vec3 Physics3DRigidBody::getAngularVelocity() const { BODY_GET(toVec3(_btRigidBody->getAngularVelocity()), Vec3()); }
// Bullet's call updates the interpolation transform itself, so only the motion state is left to
// write.
void Physics3DRigidBody::setCenterOfMassTransform(const Mat4& xform) {
    if (!BODY_TAKES(xform)) return;
    _btRigidBody->setCenterOfMassTransform(toBt(xform));
    _motionState->setWorldTransform(_btRigidBody->getWorldTransform());
}
Mat4 Physics3DRigidBody::getCenterOfMassTransform() const {
    BODY_GET(toMat4(_btRigidBody->getCenterOfMassTransform()), Mat4());
}
// Bullet clamps both to the range 0 to 1, so 1.5 reads back as 1.
void Physics3DRigidBody::setDamping(float linDamping, float angDamping) {
    if (BODY_TAKES(linDamping, angDamping)) _btRigidBody->setDamping(linDamping, angDamping);
}
float Physics3DRigidBody::getLinearDamping() const { BODY_GET(_btRigidBody->getLinearDamping(), 0.0f); }
float Physics3DRigidBody::getAngularDamping() const { BODY_GET(_btRigidBody->getAngularDamping(), 0.0f); }
void Physics3DRigidBody::setGravity(const Vec3& acceleration) {
    if (!BODY_TAKES(acceleration)) return;
    // Without this flag, Bullet would overwrite the value with the world's gravity when the body
    // is added or the world's gravity changes.
    _btRigidBody->setFlags(_btRigidBody->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    _btRigidBody->setGravity(toBt(acceleration));
}
Vec3 Physics3DRigidBody::getGravity() const { BODY_GET(toVec3(_btRigidBody->getGravity()), Vec3()); }
void Physics3DRigidBody::setInvInertiaDiagLocal(const Vec3& diagInvInertia) {
    if (BODY_TAKES(diagInvInertia)) _btRigidBody->setInvInertiaDiagLocal(toBt(diagInvInertia));
}
Vec3 Physics3DRigidBody::getInvInertiaDiagLocal() const {
    BODY_GET(toVec3(_btRigidBody->getInvInertiaDiagLocal()), Vec3());
}
// Unlike init, this works out no inertia from the shape: a zero component stops turning about that
// axis.
void Physics3DRigidBody::setMassProps(float mass, const Vec3& inertia) {
    // As a description's.
    if (_btRigidBody && massAccepted(__func__, mass) && accepted(kBody, __func__, inertia))
        _btRigidBody->setMassProps(mass, toBt(inertia));
}
float Physics3DRigidBody::getInvMass() const { BODY_GET(_btRigidBody->getInvMass(), 0.0f); }
Vec3 Physics3DRigidBody::getTotalForce() const { BODY_GET(toVec3(_btRigidBody->getTotalForce()), Vec3()); }
Vec3 Physics3DRigidBody::getTotalTorque() const { BODY_GET(toVec3(_btRigidBody->getTotalTorque()), Vec3()); }
void Physics3DRigidBody::setRestitution(float rest) {
    if (BODY_TAKES(rest)) _btRigidBody->setRestitution(rest);
}
float Physics3DRigidBody::getRestitution() const { BODY_GET(_btRigidBody->getRestitution(), 0.0f); }
void Physics3DRigidBody::setFriction(float frict) {
    if (BODY_TAKES(frict)) _btRigidBody->setFriction(frict);
}
float Physics3DRigidBody::getFriction() const { BODY_GET(_btRigidBody->getFriction(), 0.0f); }
void Physics3DRigidBody::setRollingFriction(float frict) {
    if (BODY_TAKES(frict)) _btRigidBody->setRollingFriction(frict);
}
float Physics3DRigidBody::getRollingFriction() const { BODY_GET(_btRigidBody->getRollingFriction(), 0.0f); }
void Physics3DRigidBody::setHitFraction(float hitFraction) {
    if (BODY_TAKES(hitFraction)) _btRigidBody->setHitFraction(hitFraction);
}
float Physics3DRigidBody::getHitFraction() const { BODY_GET(_btRigidBody->getHitFraction(), 0.0f); }
// Bullet's continuous check runs when one step moves the body further than this; 0 turns it off.
// With 0.5 and steps of 1/60 second, it starts above a speed of 30.
void Physics3DRigidBody::setCcdMotionThreshold(float ccdMotionThreshold) {
    if (BODY_TAKES(ccdMotionThreshold)) _btRigidBody->setCcdMotionThreshold(ccdMotionThreshold);
}
float Physics3DRigidBody::getCcdMotionThreshold() const { BODY_GET(_btRigidBody->getCcdMotionThreshold(), 0.0f); }
void Physics3DRigidBody::setCcdSweptSphereRadius(float radius) {
    if (BODY_TAKES(radius)) _btRigidBody->setCcdSweptSphereRadius(radius);
}
float Physics3DRigidBody::getCcdSweptSphereRadius() const { BODY_GET(_btRigidBody->getCcdSweptSphereRadius(), 0.0f); }

void Physics3DRigidBody::setKinematic(bool kinematic) {
    if (!_btRigidBody) return;
    int flags = _btRigidBody->getCollisionFlags();
    if (kinematic) {
        _btRigidBody->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        _btRigidBody->setActivationState(DISABLE_DEACTIVATION);
    } else {
        _btRigidBody->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Must be forced: the plain setter does not leave DISABLE_DEACTIVATION, which the
        // kinematic branch set.
        _btRigidBody->forceActivationState(ACTIVE_TAG);
    }
}
bool Physics3DRigidBody::isKinematic() const { BODY_GET(_btRigidBody->isKinematicObject(), false); }

// Both ways are forced: waking reaches static and kinematic bodies too, and sleep applies even to
// a body set never to deactivate.
void Physics3DRigidBody::setActive(bool active) {
    if (!_btRigidBody) return;
    if (active)
        _btRigidBody->activate(true);
    else
        _btRigidBody->forceActivationState(ISLAND_SLEEPING);
}

#undef BODY_TAKES
#undef BODY_GET

// Adding one twice keeps a single entry, so one removal is enough.
void Physics3DRigidBody::addConstraint(Physics3DConstraint* constraint) {
    if (!constraint || (constraint->getBodyA() != this && constraint->getBodyB() != this)) return;
    if (std::find(_constraintList.begin(), _constraintList.end(), constraint) == _constraintList.end())
        _constraintList.push_back(constraint);
}

void Physics3DRigidBody::removeConstraint(Physics3DConstraint* constraint) {
    _constraintList.erase(std::remove(_constraintList.begin(), _constraintList.end(), constraint),
                          _constraintList.end());
}

// Later entries move down by one: after removing 0, the former 1 is at 0. A loop that removes by
// index should run from the end.
void Physics3DRigidBody::removeConstraint(unsigned int idx) {
    if (idx < _constraintList.size()) _constraintList.erase(_constraintList.begin() + idx);
}

// A -1 passed in turns into the largest unsigned value, so it gives null too.
Physics3DConstraint* Physics3DRigidBody::getConstraint(unsigned int idx) const {
    return idx < _constraintList.size() ? _constraintList[idx] : nullptr;
}

}  // namespace cocos2d
