#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/Ref.h"
#include "math/Mat4.h"
#include "math/Vec3.h"

class btRigidBody;
class btMotionState;

namespace cocos2d {

class Physics3DConstraint;
class Physics3DObject;
class Physics3DShape;
class Physics3DWorld;

// What a world's collision checking hands each object that wants it: the two
// objects of one Bullet contact manifold and its contact points.
struct Physics3DCollisionInfo {
    struct CollisionPoint {
        Vec3 localPositionOnA;
        Vec3 worldPositionOnA;
        Vec3 localPositionOnB;
        Vec3 worldPositionOnB;
        Vec3 worldNormalOnB;
    };
    Physics3DObject* objA = nullptr;
    Physics3DObject* objB = nullptr;
    std::vector<CollisionPoint> collisionPointList;
};

// A body's description: with mass 0 it is static; a mass that is NaN,
// negative, infinite or so small that its inverse is (as a 32-bit float)
// makes no body, as does an inertia or transform that is not finite. A zero
// local inertia of a body with mass and a convex shape is worked out from
// the shape.
struct Physics3DRigidBodyDes {
    float mass = 0.0f;
    Vec3 localInertia;
    Physics3DShape* shape = nullptr;
    Mat4 originalTransform;
    bool disableSleep = false;
};

// What a physics world holds and reports.
class Physics3DObject : public Ref {
public:
    enum class PhysicsObjType { UNKNOWN = 0, RIGID_BODY, COLLIDER };
    using CollisionCallbackFunc = std::function<void(const Physics3DCollisionInfo&)>;

    ~Physics3DObject() override;

    virtual PhysicsObjType getObjType() const { return PhysicsObjType::UNKNOWN; }
    // Identity for an object without a Bullet body.
    virtual Mat4 getWorldTransform() const = 0;

    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }

    // The world the object says it belongs to. Setting it does not add the
    // object to that world; a world that goes clears the pointers set to it.
    void setPhysicsWorld(Physics3DWorld* world);
    Physics3DWorld* getPhysicsWorld() const { return _physicsWorld; }

    // The collision filter mask: what the object collides with. Applied at
    // once when the object is in a world.
    virtual void setMask(unsigned int mask) { _mask = mask; }
    unsigned int getMask() const { return _mask; }

    // Called with each collision info of the world's collision checking in
    // which this object takes part; an empty function asks for none.
    void setCollisionCallback(const CollisionCallbackFunc& callback) { _collisionCallback = callback; }
    const CollisionCallbackFunc& getCollisionCallback() const { return _collisionCallback; }
    bool needCollisionCallback() const { return _collisionCallback != nullptr; }

protected:
    Physics3DObject() = default;

    Physics3DWorld* _physicsWorld = nullptr;
    unsigned int _mask = 0xFFFFFFFFu;

private:
    friend class Physics3DWorld;
    // The world whose Bullet world has the object: only that world sets it,
    // whatever a script makes of the pointer above.
    Physics3DWorld* _simulatingWorld = nullptr;
    void* _userData = nullptr;
    CollisionCallbackFunc _collisionCallback;
};

// A rigid body on a Bullet body. One made by the default constructor has no
// Bullet body until `init` succeeds: until then every operation does nothing
// and every getter gives zero. Bullet's scalar is a 32-bit float: a call
// given a number that is not finite as one (NaN, infinity, 1e39) changes
// nothing, with one log line; a NaN or infinite number in a body would
// spread to every body it touches.
class Physics3DRigidBody : public Physics3DObject {
public:
    static Physics3DRigidBody* create(Physics3DRigidBodyDes* info);

    Physics3DRigidBody();
    ~Physics3DRigidBody() override;

    // Needs a description with a shape and a mass Bullet takes (see
    // Physics3DRigidBodyDes; one log line for a mass or number refused);
    // refused for a body already made.
    bool init(Physics3DRigidBodyDes* info);

    PhysicsObjType getObjType() const override { return PhysicsObjType::RIGID_BODY; }
    Mat4 getWorldTransform() const override;
    void setMask(unsigned int mask) override;

    btRigidBody* getRigidBody() const { return _btRigidBody.get(); }
    Physics3DShape* getShape() const { return _shape; }

    // Moves the body (its centre of mass) and what its motion state reports.
    void setWorldTransform(const Mat4& transform);

    // Forces, impulses and velocities wake a sleeping body.
    void applyForce(const Vec3& force, const Vec3& relPos);
    void applyCentralForce(const Vec3& force);
    void applyCentralImpulse(const Vec3& impulse);
    void applyTorque(const Vec3& torque);
    void applyTorqueImpulse(const Vec3& torque);
    void applyImpulse(const Vec3& impulse, const Vec3& relPos);
    void applyDamping(float timeStep);

    void setLinearVelocity(const Vec3& linVel);
    Vec3 getLinearVelocity() const;
    void setLinearFactor(const Vec3& linearFactor);
    Vec3 getLinearFactor() const;
    void setAngularFactor(const Vec3& angFac);
    void setAngularFactor(float angFac);
    Vec3 getAngularFactor() const;
    void setAngularVelocity(const Vec3& angVel);
    Vec3 getAngularVelocity() const;
    void setCenterOfMassTransform(const Mat4& xform);
    Mat4 getCenterOfMassTransform() const;
    void setDamping(float linDamping, float angDamping);
    float getLinearDamping() const;
    float getAngularDamping() const;
    // The body's own gravity, kept when the world's gravity changes.
    void setGravity(const Vec3& acceleration);
    Vec3 getGravity() const;
    void setInvInertiaDiagLocal(const Vec3& diagInvInertia);
    Vec3 getInvInertiaDiagLocal() const;
    // A mass a description could not have changes nothing (one log line).
    void setMassProps(float mass, const Vec3& inertia);
    float getInvMass() const;
    Vec3 getTotalForce() const;
    Vec3 getTotalTorque() const;
    void setRestitution(float rest);
    float getRestitution() const;
    void setFriction(float frict);
    float getFriction() const;
    void setRollingFriction(float frict);
    float getRollingFriction() const;
    void setHitFraction(float hitFraction);
    float getHitFraction() const;
    void setCcdMotionThreshold(float ccdMotionThreshold);
    float getCcdMotionThreshold() const;
    void setCcdSweptSphereRadius(float radius);
    float getCcdSweptSphereRadius() const;
    // Kinematic: moved by its owner, not by forces; it never sleeps.
    void setKinematic(bool kinematic);
    bool isKinematic() const;
    // Wakes the body, or puts it to sleep.
    void setActive(bool active);

    // The constraints that join this body, as the world adds them. The list
    // does not hold them: a constraint holds its bodies, and leaves their
    // lists when it goes. A constraint that does not join this body is not
    // taken; an index outside the list gives null or changes nothing.
    void addConstraint(Physics3DConstraint* constraint);
    void removeConstraint(Physics3DConstraint* constraint);
    void removeConstraint(unsigned int idx);
    Physics3DConstraint* getConstraint(unsigned int idx) const;
    unsigned int getConstraintCount() const { return static_cast<unsigned int>(_constraintList.size()); }

private:
    std::unique_ptr<btMotionState> _motionState;
    std::unique_ptr<btRigidBody> _btRigidBody;
    Physics3DShape* _shape = nullptr;
    std::vector<Physics3DConstraint*> _constraintList;
};

}  // namespace cocos2d
