#pragma once

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Ref.h"
#include "base/Vector.h"
#include "math/Mat4.h"
#include "math/Vec3.h"

class btCollisionObject;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btGhostPairCallback;

namespace cocos2d {

class Physics3DComponent;
class Physics3DConstraint;
class Physics3DObject;
class Physics3DShape;
class Renderer;

struct Physics3DWorldDes {
    Vec3 gravity{0.0f, -9.8f, 0.0f};
    bool isDebugDrawEnabled = false;
};

// A Bullet discrete dynamics world. It holds (retains) the objects and
// constraints added to it. A world made by the default constructor and never
// initialised has no Bullet world: every operation does nothing and every
// query finds nothing. A gravity, point or transform that is not finite as a
// 32-bit float (Bullet's scalar) is refused with one log line: the call
// changes nothing, finds nothing, or (init) fails.
class Physics3DWorld : public Ref {
public:
    struct HitResult {
        Vec3 hitPosition;
        Vec3 hitNormal;
        Physics3DObject* hitObj = nullptr;
    };

    // A null description gives the defaults.
    static Physics3DWorld* create(Physics3DWorldDes* info);

    Physics3DWorld();
    ~Physics3DWorld() override;

    // Refused for a world already made.
    bool init(Physics3DWorldDes* info);

    void setGravity(const Vec3& gravity);
    Vec3 getGravity() const;

    // Brings the components' bodies to their nodes, advances Bullet (at most
    // one fixed step of 1/60 s per call; shorter times accumulate, longer
    // ones are dropped) and brings the components' nodes to their bodies, as
    // their sync flags say. A time that is not finite, or is negative, is
    // refused with one log line: the step does nothing.
    void stepSimulate(float dt);

    // An initialised rigid body, once; one in another world leaves it first.
    // The world's constraints that wait for it act again once all their
    // bodies are in the world.
    void addPhysics3DObject(Physics3DObject* physicsObj);
    // The world's constraints that join the body stop acting (they stay the
    // world's, and wait for it to come back).
    void removePhysics3DObject(Physics3DObject* physicsObj);
    void removeAllPhysics3DObjects();
    // Collisions between the bodies it joins are off unless the flag is false.
    // The world holds the constraint; it acts only while all its bodies are
    // in this world, and waits while they are not (one log line when a body
    // is in another world).
    void addPhysics3DConstraint(Physics3DConstraint* constraint, bool disableCollisionsBetweenLinkedObjs = true);
    void removePhysics3DConstraint(Physics3DConstraint* constraint);
    void removeAllPhysics3DConstraints();

    // Whether an object of the world has a collision callback.
    bool needCollisionChecking() const;
    // Calls the collision callback of each object in a contact manifold of
    // the last step, once per manifold with contact points. The callbacks may
    // change the world: each runs with both objects held, and an object no
    // longer in this world gets no more calls.
    void collisionChecking();

    // The closest object the segment from `startPos` to `endPos` meets.
    bool rayCast(const Vec3& startPos, const Vec3& endPos, HitResult* result);
    // The closest object a convex shape meets moving between the two
    // transforms; false for a shape that is not convex.
    bool sweepShape(Physics3DShape* shape, const Mat4& startTransform, const Mat4& endTransform, HitResult* result);

    // The flag is kept; nothing is drawn.
    void setDebugDrawEnable(bool enableDebugDraw) { _debugDrawEnabled = enableDebugDraw; }
    bool isDebugDrawEnabled() const { return _debugDrawEnabled; }
    void debugDraw(Renderer* renderer);

    // Lets ghost objects in the world see their overlapping pairs.
    void setGhostPairCallback();

    // The object of the world whose Bullet object that is, or null. The
    // pointer is only compared, never read.
    Physics3DObject* getPhysicsObject(const btCollisionObject* btObj) const;

    const Vector<Physics3DObject*>& getPhysicsObjects() const { return _objects; }
    // Acting and waiting alike.
    const Vector<Physics3DConstraint*>& getPhysicsConstraints() const { return _constraints; }
    btDiscreteDynamicsWorld* getbtWorld() const { return _btWorld.get(); }

private:
    friend class Physics3DObject;
    friend class Physics3DComponent;

    // A Bullet object of the world to its object (through its user pointer).
    static Physics3DObject* objectOf(const btCollisionObject* btObj);
    // Whether Bullet has the object in this world (an object of a manifold,
    // a constraint's body).
    bool holds(const Physics3DObject* obj) const;
    void removeFromBullet(Physics3DObject* obj);
    // Whether all the constraint's bodies are in this world.
    bool holdsBodiesOf(const Physics3DConstraint* constraint) const;
    // A constraint of the world into Bullet once its bodies are all here, and
    // out of it.
    void act(Physics3DConstraint* constraint);
    void wait(Physics3DConstraint* constraint);

    std::unique_ptr<btDefaultCollisionConfiguration> _collisionConfiguration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _btWorld;
    std::unique_ptr<btGhostPairCallback> _ghostPairCallback;
    Vector<Physics3DObject*> _objects;
    Vector<Physics3DConstraint*> _constraints;
    // Of each constraint in _constraints: its collision flag, and whether
    // Bullet has it. Bullet's island building reads every body a constraint
    // in its world joins, so a constraint whose body has left must leave too.
    struct Joint {
        bool disableCollisions = true;
        bool acting = false;
    };
    std::unordered_map<const Physics3DConstraint*, Joint> _joints;
    // Not held: each leaves as it goes (see Physics3DObject::setPhysicsWorld
    // and Physics3DComponent).
    std::unordered_set<Physics3DObject*> _pointingObjects;
    std::vector<Physics3DComponent*> _components;
    bool _debugDrawEnabled = false;
};

}  // namespace cocos2d
