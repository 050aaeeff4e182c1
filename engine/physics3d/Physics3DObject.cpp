#include "physics3d/Physics3DObject.h"

#include <algorithm>

#include "physics3d/Physics3DConstraint.h"
#include "physics3d/Physics3DConvert.h"
#include "physics3d/Physics3DShape.h"
#include "physics3d/Physics3DWorld.h"

namespace cocos2d {

using physics3d::toBt;
using physics3d::toMat4;
using physics3d::toVec3;

Physics3DObject::~Physics3DObject() {
    if (_physicsWorld) _physicsWorld->_pointingObjects.erase(this);
}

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
    _motionState.reset();
    safeRelease(_shape);
}

bool Physics3DRigidBody::init(Physics3DRigidBodyDes* info) {
    if (_btRigidBody || !info || !info->shape || !info->shape->getbtShape()) return false;
    // Bullet takes such a mass as it is, and the body's position turns NaN.
    if (!(info->mass >= 0.0f)) return false;
    btCollisionShape* shape = info->shape->getbtShape();
    btVector3 inertia = toBt(info->localInertia);
    if (info->mass != 0.0f && inertia.isZero() && shape->isConvex()) shape->calculateLocalInertia(info->mass, inertia);
    _motionState = std::make_unique<btDefaultMotionState>(toBt(info->originalTransform));
    btRigidBody::btRigidBodyConstructionInfo construction(info->mass, _motionState.get(), shape, inertia);
    _btRigidBody = std::make_unique<btRigidBody>(construction);
    _btRigidBody->setUserPointer(this);
    if (info->disableSleep) _btRigidBody->setActivationState(DISABLE_DEACTIVATION);
    retainAssign(_shape, info->shape);
    return true;
}

Mat4 Physics3DRigidBody::getWorldTransform() const {
    return _btRigidBody ? toMat4(_btRigidBody->getWorldTransform()) : Mat4();
}

void Physics3DRigidBody::setMask(unsigned int mask) {
    Physics3DObject::setMask(mask);
    if (_btRigidBody && _btRigidBody->getBroadphaseHandle())
        _btRigidBody->getBroadphaseHandle()->m_collisionFilterMask = static_cast<int>(mask);
}

void Physics3DRigidBody::setWorldTransform(const Mat4& transform) {
    if (!_btRigidBody) return;
    const btTransform t = toBt(transform);
    _btRigidBody->setWorldTransform(t);
    _btRigidBody->setInterpolationWorldTransform(t);
    _motionState->setWorldTransform(t);
}

// A getter's value, or zero for a body without a Bullet body.
#define BODY_GET(expr, none) \
    if (!_btRigidBody) return none; \
    return expr

void Physics3DRigidBody::applyForce(const Vec3& force, const Vec3& relPos) {
    if (!_btRigidBody) return;
    _btRigidBody->activate();
    _btRigidBody->applyForce(toBt(force), toBt(relPos));
}
void Physics3DRigidBody::applyCentralForce(const Vec3& force) {
    if (!_btRigidBody) return;
    _btRigidBody->activate();
    _btRigidBody->applyCentralForce(toBt(force));
}
void Physics3DRigidBody::applyCentralImpulse(const Vec3& impulse) {
    if (!_btRigidBody) return;
    _btRigidBody->activate();
    _btRigidBody->applyCentralImpulse(toBt(impulse));
}
void Physics3DRigidBody::applyTorque(const Vec3& torque) {
    if (!_btRigidBody) return;
    _btRigidBody->activate();
    _btRigidBody->applyTorque(toBt(torque));
}
void Physics3DRigidBody::applyTorqueImpulse(const Vec3& torque) {
    if (!_btRigidBody) return;
    _btRigidBody->activate();
    _btRigidBody->applyTorqueImpulse(toBt(torque));
}
void Physics3DRigidBody::applyImpulse(const Vec3& impulse, const Vec3& relPos) {
    if (!_btRigidBody) return;
    _btRigidBody->activate();
    _btRigidBody->applyImpulse(toBt(impulse), toBt(relPos));
}
void Physics3DRigidBody::applyDamping(float timeStep) {
    if (_btRigidBody) _btRigidBody->applyDamping(timeStep);
}

void Physics3DRigidBody::setLinearVelocity(const Vec3& linVel) {
    if (!_btRigidBody) return;
    _btRigidBody->activate();
    _btRigidBody->setLinearVelocity(toBt(linVel));
}
Vec3 Physics3DRigidBody::getLinearVelocity() const { BODY_GET(toVec3(_btRigidBody->getLinearVelocity()), Vec3()); }
void Physics3DRigidBody::setLinearFactor(const Vec3& linearFactor) {
    if (_btRigidBody) _btRigidBody->setLinearFactor(toBt(linearFactor));
}
Vec3 Physics3DRigidBody::getLinearFactor() const { BODY_GET(toVec3(_btRigidBody->getLinearFactor()), Vec3()); }
void Physics3DRigidBody::setAngularFactor(const Vec3& angFac) {
    if (_btRigidBody) _btRigidBody->setAngularFactor(toBt(angFac));
}
void Physics3DRigidBody::setAngularFactor(float angFac) {
    if (_btRigidBody) _btRigidBody->setAngularFactor(angFac);
}
Vec3 Physics3DRigidBody::getAngularFactor() const { BODY_GET(toVec3(_btRigidBody->getAngularFactor()), Vec3()); }
void Physics3DRigidBody::setAngularVelocity(const Vec3& angVel) {
    if (!_btRigidBody) return;
    _btRigidBody->activate();
    _btRigidBody->setAngularVelocity(toBt(angVel));
}
Vec3 Physics3DRigidBody::getAngularVelocity() const { BODY_GET(toVec3(_btRigidBody->getAngularVelocity()), Vec3()); }
void Physics3DRigidBody::setCenterOfMassTransform(const Mat4& xform) {
    if (!_btRigidBody) return;
    _btRigidBody->setCenterOfMassTransform(toBt(xform));
    _motionState->setWorldTransform(_btRigidBody->getWorldTransform());
}
Mat4 Physics3DRigidBody::getCenterOfMassTransform() const {
    BODY_GET(toMat4(_btRigidBody->getCenterOfMassTransform()), Mat4());
}
void Physics3DRigidBody::setDamping(float linDamping, float angDamping) {
    if (_btRigidBody) _btRigidBody->setDamping(linDamping, angDamping);
}
float Physics3DRigidBody::getLinearDamping() const { BODY_GET(_btRigidBody->getLinearDamping(), 0.0f); }
float Physics3DRigidBody::getAngularDamping() const { BODY_GET(_btRigidBody->getAngularDamping(), 0.0f); }
void Physics3DRigidBody::setGravity(const Vec3& acceleration) {
    if (!_btRigidBody) return;
    _btRigidBody->setFlags(_btRigidBody->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    _btRigidBody->setGravity(toBt(acceleration));
}
Vec3 Physics3DRigidBody::getGravity() const { BODY_GET(toVec3(_btRigidBody->getGravity()), Vec3()); }
void Physics3DRigidBody::setInvInertiaDiagLocal(const Vec3& diagInvInertia) {
    if (_btRigidBody) _btRigidBody->setInvInertiaDiagLocal(toBt(diagInvInertia));
}
Vec3 Physics3DRigidBody::getInvInertiaDiagLocal() const {
    BODY_GET(toVec3(_btRigidBody->getInvInertiaDiagLocal()), Vec3());
}
void Physics3DRigidBody::setMassProps(float mass, const Vec3& inertia) {
    // As a description's: a NaN or negative mass is no mass.
    if (_btRigidBody && mass >= 0.0f) _btRigidBody->setMassProps(mass, toBt(inertia));
}
float Physics3DRigidBody::getInvMass() const { BODY_GET(_btRigidBody->getInvMass(), 0.0f); }
Vec3 Physics3DRigidBody::getTotalForce() const { BODY_GET(toVec3(_btRigidBody->getTotalForce()), Vec3()); }
Vec3 Physics3DRigidBody::getTotalTorque() const { BODY_GET(toVec3(_btRigidBody->getTotalTorque()), Vec3()); }
void Physics3DRigidBody::setRestitution(float rest) {
    if (_btRigidBody) _btRigidBody->setRestitution(rest);
}
float Physics3DRigidBody::getRestitution() const { BODY_GET(_btRigidBody->getRestitution(), 0.0f); }
void Physics3DRigidBody::setFriction(float frict) {
    if (_btRigidBody) _btRigidBody->setFriction(frict);
}
float Physics3DRigidBody::getFriction() const { BODY_GET(_btRigidBody->getFriction(), 0.0f); }
void Physics3DRigidBody::setRollingFriction(float frict) {
    if (_btRigidBody) _btRigidBody->setRollingFriction(frict);
}
float Physics3DRigidBody::getRollingFriction() const { BODY_GET(_btRigidBody->getRollingFriction(), 0.0f); }
void Physics3DRigidBody::setHitFraction(float hitFraction) {
    if (_btRigidBody) _btRigidBody->setHitFraction(hitFraction);
}
float Physics3DRigidBody::getHitFraction() const { BODY_GET(_btRigidBody->getHitFraction(), 0.0f); }
void Physics3DRigidBody::setCcdMotionThreshold(float ccdMotionThreshold) {
    if (_btRigidBody) _btRigidBody->setCcdMotionThreshold(ccdMotionThreshold);
}
float Physics3DRigidBody::getCcdMotionThreshold() const { BODY_GET(_btRigidBody->getCcdMotionThreshold(), 0.0f); }
void Physics3DRigidBody::setCcdSweptSphereRadius(float radius) {
    if (_btRigidBody) _btRigidBody->setCcdSweptSphereRadius(radius);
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
        _btRigidBody->forceActivationState(ACTIVE_TAG);
    }
}
bool Physics3DRigidBody::isKinematic() const { BODY_GET(_btRigidBody->isKinematicObject(), false); }

void Physics3DRigidBody::setActive(bool active) {
    if (!_btRigidBody) return;
    if (active)
        _btRigidBody->activate(true);
    else
        _btRigidBody->forceActivationState(ISLAND_SLEEPING);
}

#undef BODY_GET

void Physics3DRigidBody::addConstraint(Physics3DConstraint* constraint) {
    if (!constraint || (constraint->getBodyA() != this && constraint->getBodyB() != this)) return;
    if (std::find(_constraintList.begin(), _constraintList.end(), constraint) == _constraintList.end())
        _constraintList.push_back(constraint);
}

void Physics3DRigidBody::removeConstraint(Physics3DConstraint* constraint) {
    _constraintList.erase(std::remove(_constraintList.begin(), _constraintList.end(), constraint),
                          _constraintList.end());
}

void Physics3DRigidBody::removeConstraint(unsigned int idx) {
    if (idx < _constraintList.size()) _constraintList.erase(_constraintList.begin() + idx);
}

Physics3DConstraint* Physics3DRigidBody::getConstraint(unsigned int idx) const {
    return idx < _constraintList.size() ? _constraintList[idx] : nullptr;
}

}  // namespace cocos2d
