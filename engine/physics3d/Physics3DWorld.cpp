/*
 * Runs a Bullet dynamics world for the objects, constraints and components attached to it, and
 * answers ray and sweep queries. A step brings bodies to their nodes, advances Bullet and brings
 * nodes to their bodies; collisionChecking then reports the contacts Bullet holds. Bodies and
 * constraints may arrive in any order: an object's _simulatingWorld names the world whose Bullet
 * has its body, and _joints records whether Bullet has each constraint. act and wait move a
 * constraint in and out of Bullet as its bodies come and go.
 */
#include "physics3d/Physics3DWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <cmath>

#include "base/Console.h"
#include "physics3d/Physics3DComponent.h"
#include "physics3d/Physics3DConstraint.h"
#include "physics3d/Physics3DConvert.h"
#include "physics3d/Physics3DObject.h"
#include "physics3d/Physics3DShape.h"

namespace cocos2d {

using physics3d::accepted;
using physics3d::toBt;
using physics3d::toVec3;

namespace {

// The longest time one step hands Bullet. Bullet simulates at most one fixed
// step a call and drops the whole steps beyond it, but it first adds the time
// to a float sum and counts its steps in an int: a time of about 3.6e7 s
// overflows that count and a sum of 1e6 s loses its fraction, either of
// which stops the world's later steps. Capped, only the dropped steps differ.
constexpr float kLongestStep = 1.0f;

constexpr char kWorld[] = "Physics3DWorld";

bool joins(const Physics3DConstraint* constraint, const Physics3DObject* obj) {
    return constraint->getBodyA() == obj || constraint->getBodyB() == obj;
}

}  // namespace

Physics3DWorld* Physics3DWorld::create(Physics3DWorldDes* info) {
    return createAutoreleased<Physics3DWorld>([&](Physics3DWorld* world) { return world->init(info); });
}

Physics3DWorld::Physics3DWorld() = default;

Physics3DWorld::~Physics3DWorld() {
    // Constraints go first, while the world still holds the bodies whose constraint lists they
    // must leave.
    removeAllPhysics3DConstraints();
    removeAllPhysics3DObjects();
    // These objects may merely point here without being simulated here. The field is written
    // directly because setPhysicsWorld also maintains the set this loop is walking.
    for (Physics3DObject* obj : _pointingObjects) obj->_physicsWorld = nullptr;
    for (Physics3DComponent* component : _components) component->_world = nullptr;
    // The world goes before the parts it points to, in reverse order of construction. Doing it
    // here also lets the world and its pair cache go before _ghostPairCallback, which as a later
    // member would otherwise be destroyed first.
    _btWorld.reset();
    _solver.reset();
    _broadphase.reset();
    _dispatcher.reset();
    _collisionConfiguration.reset();
}

bool Physics3DWorld::init(Physics3DWorldDes* info) {
    if (_btWorld) return false;
    Physics3DWorldDes defaults;
    if (!info) info = &defaults;
    // Checked before anything is built, so a refused init leaves _btWorld null and may be tried
    // again.
    if (!accepted(kWorld, __func__, info->gravity)) return false;
    // The order matters: the dispatcher takes the configuration, and the world takes all four
    // parts, as raw pointers it does not own.
    _collisionConfiguration = std::make_unique<btDefaultCollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_collisionConfiguration.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _btWorld = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                         _collisionConfiguration.get());
    _btWorld->setGravity(toBt(info->gravity));
    _debugDrawEnabled = info->isDebugDrawEnabled;
    return true;
}

void Physics3DWorld::setGravity(const Vec3& gravity) {
    if (_btWorld && accepted(kWorld, __func__, gravity)) _btWorld->setGravity(toBt(gravity));
}

Vec3 Physics3DWorld::getGravity() const { return _btWorld ? toVec3(_btWorld->getGravity()) : Vec3(); }

void Physics3DWorld::stepSimulate(float dt) {
    if (!_btWorld) return;
    // Bullet keeps what it has not simulated yet: a NaN, infinite or negative
    // time would stay in that sum and stop every later step.
    if (!std::isfinite(dt) || dt < 0.0f) {
        log("Physics3DWorld: the time step %g is refused: not a finite number of seconds at least 0", dt);
        return;
    }
    // Held: syncing a node runs no script, but a component may still go with
    // its node while another one is synced.
    Vector<Physics3DComponent*> components;
    for (Physics3DComponent* component : _components) components.pushBack(component);
    // Every body is brought to its node before Bullet advances, so the step sees all of them in
    // their new places.
    for (Physics3DComponent* component : components) component->preSimulate();
    // With Bullet's defaults of one step of 1/60 s per call, a first call of 0.01 s simulates
    // nothing; a second brings the sum to 0.02 s, which runs one step and leaves about 0.0033 s.
    _btWorld->stepSimulation(std::min(dt, kLongestStep));
    // A component may have left the world since the list was gathered. The list keeps it alive,
    // and this test skips it.
    for (Physics3DComponent* component : components)
        if (component->_world == this) component->postSimulate();
}

void Physics3DWorld::addPhysics3DObject(Physics3DObject* physicsObj) {
    if (!_btWorld || !physicsObj || _objects.contains(physicsObj)) return;
    if (physicsObj->getObjType() != Physics3DObject::PhysicsObjType::RIGID_BODY) return;
    btRigidBody* body = static_cast<Physics3DRigidBody*>(physicsObj)->getRigidBody();
    if (!body) return;
    // Leaving the other world drops that world's hold, which may be the last one; this one lasts
    // until _objects has its own.
    physicsObj->retain();
    // The world that has it, whatever its script-set world pointer says: a
    // body in two Bullet worlds corrupts both.
    if (Physics3DWorld* other = physicsObj->_simulatingWorld; other && other != this)
        other->removePhysics3DObject(physicsObj);
    // By default Bullet pairs two bodies only if each one's group is in the other's mask. A moving
    // body with mask 1 can therefore meet bodies in DefaultFilter (1) but passes through those in
    // StaticFilter (2).
    const int group = body->isStaticOrKinematicObject() ? btBroadphaseProxy::StaticFilter
                                                         : btBroadphaseProxy::DefaultFilter;
    _btWorld->addRigidBody(body, group, static_cast<int>(physicsObj->getMask()));
    _objects.pushBack(physicsObj);
    // Set before the constraints are tried, since act asks holds, which compares this field.
    physicsObj->_simulatingWorld = this;
    physicsObj->setPhysicsWorld(this);
    // For a constraint joining A and B, adding A finds B absent and changes nothing; adding B then
    // puts the constraint into Bullet.
    for (Physics3DConstraint* constraint : _constraints)
        if (joins(constraint, physicsObj)) act(constraint);
    physicsObj->release();
}

// Leaves _objects alone, because removeAllPhysics3DObjects calls this while walking that list;
// callers erase the object afterwards.
void Physics3DWorld::removeFromBullet(Physics3DObject* obj) {
    // The constraints leave first, so Bullet never has one whose body is already gone.
    for (Physics3DConstraint* constraint : _constraints)
        if (joins(constraint, obj)) wait(constraint);
    if (obj->getObjType() == Physics3DObject::PhysicsObjType::RIGID_BODY)
        _btWorld->removeRigidBody(static_cast<Physics3DRigidBody*>(obj)->getRigidBody());
    obj->_simulatingWorld = nullptr;
    // The object's world pointer can name a different world from the one simulating it; in that
    // case it stays as it is.
    if (obj->getPhysicsWorld() == this) obj->setPhysicsWorld(nullptr);
}

void Physics3DWorld::removePhysics3DObject(Physics3DObject* physicsObj) {
    if (!physicsObj || !_objects.contains(physicsObj)) return;
    // Bullet lets go before the list does: erasing may release the last hold on the object, whose
    // body is still needed here.
    removeFromBullet(physicsObj);
    _objects.eraseObject(physicsObj);
}

void Physics3DWorld::removeAllPhysics3DObjects() {
    for (Physics3DObject* obj : _objects) removeFromBullet(obj);
    _objects.clear();
}

bool Physics3DWorld::holdsBodiesOf(const Physics3DConstraint* constraint) const {
    // A constraint of one body holds it to Bullet's fixed body, which is in
    // no world and takes no part in islands.
    const Physics3DRigidBody* a = constraint->getBodyA();
    const Physics3DRigidBody* b = constraint->getBodyB();
    // Body A is required and body B is optional, so a constraint without a body A never acts.
    return a && holds(a) && (!b || holds(b));
}

// May be called at any time for a constraint in _constraints: it does nothing if Bullet already
// has it or a body is absent. The lookup would insert a default entry for an unknown constraint,
// so the entry must exist beforehand.
void Physics3DWorld::act(Physics3DConstraint* constraint) {
    Joint& joint = _joints[constraint];
    if (joint.acting || !holdsBodiesOf(constraint)) return;
    // The collision flag is kept in the entry because it has to be given again each time the
    // constraint returns to Bullet.
    _btWorld->addConstraint(constraint->getbtContraint(), joint.disableCollisions);
    joint.acting = true;
}

// The entry survives, so act can bring the constraint back. When the second body of a waiting
// constraint leaves too, this does nothing.
void Physics3DWorld::wait(Physics3DConstraint* constraint) {
    Joint& joint = _joints[constraint];
    if (!joint.acting) return;
    _btWorld->removeConstraint(constraint->getbtContraint());
    joint.acting = false;
}

void Physics3DWorld::addPhysics3DConstraint(Physics3DConstraint* constraint, bool disableCollisionsBetweenLinkedObjs) {
    if (!_btWorld || !constraint || !constraint->getbtContraint() || _constraints.contains(constraint)) return;
    // Stops at the first body found in another world, so two such bodies still give one log line.
    for (const Physics3DRigidBody* body : {constraint->getBodyA(), constraint->getBodyB()}) {
        if (body && body->_simulatingWorld && body->_simulatingWorld != this) {
            log("Physics3DWorld: the constraint joins a body of another world; it waits until its bodies are in "
                "this one");
            break;
        }
    }
    _constraints.pushBack(constraint);
    // Stored before act, which reads the flag from here.
    _joints[constraint] = Joint{disableCollisionsBetweenLinkedObjs, false};
    // The bodies learn of the constraint even while it waits; removePhysics3DConstraint undoes
    // this for both.
    if (Physics3DRigidBody* body = constraint->getBodyA()) body->addConstraint(constraint);
    if (Physics3DRigidBody* body = constraint->getBodyB()) body->addConstraint(constraint);
    act(constraint);
}

void Physics3DWorld::removePhysics3DConstraint(Physics3DConstraint* constraint) {
    if (!constraint || !_constraints.contains(constraint)) return;
    // Must come before the erase: without its entry the constraint would look as if it were
    // waiting, and Bullet would keep it.
    wait(constraint);
    _joints.erase(constraint);
    if (Physics3DRigidBody* body = constraint->getBodyA()) body->removeConstraint(constraint);
    if (Physics3DRigidBody* body = constraint->getBodyB()) body->removeConstraint(constraint);
    // Last, as this may release the final hold on the constraint used above.
    _constraints.eraseObject(constraint);
}

void Physics3DWorld::removeAllPhysics3DConstraints() {
    while (!_constraints.empty()) removePhysics3DConstraint(_constraints.back());
}

bool Physics3DWorld::needCollisionChecking() const {
    return std::any_of(_objects.begin(), _objects.end(),
                       [](const Physics3DObject* obj) { return obj->needCollisionCallback(); });
}

bool Physics3DWorld::holds(const Physics3DObject* obj) const { return obj->_simulatingWorld == this; }

// Gives null for a Bullet object that carries no user pointer, so callers have to test the result.
Physics3DObject* Physics3DWorld::objectOf(const btCollisionObject* btObj) {
    return btObj ? static_cast<Physics3DObject*>(btObj->getUserPointer()) : nullptr;
}

void Physics3DWorld::collisionChecking() {
    if (!_btWorld || !needCollisionChecking()) return;
    // Gathered before any callback runs: a callback may remove objects, and
    // with them Bullet's manifolds.
    std::vector<Physics3DCollisionInfo> pending;
    // Keeps the raw pointers in pending valid until every callback has run, even if one removes an
    // object from the world.
    Vector<Physics3DObject*> held;
    btDispatcher* dispatcher = _btWorld->getDispatcher();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        // Bullet can keep a manifold for two bodies that are near each other without touching.
        if (points == 0) continue;
        Physics3DObject* a = objectOf(manifold->getBody0());
        Physics3DObject* b = objectOf(manifold->getBody1());
        // One callback is enough to report the pair; the object without one is skipped when the
        // calls are made.
        if (!a || !b || (!a->needCollisionCallback() && !b->needCollisionCallback())) continue;
        held.pushBack(a);
        held.pushBack(b);
        // This reference is good only until the next emplace_back, so the entry is filled
        // completely within this pass.
        Physics3DCollisionInfo& info = pending.emplace_back();
        info.objA = a;
        info.objB = b;
        info.collisionPointList.reserve(points);
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& point = manifold->getContactPoint(p);
            info.collisionPointList.push_back({toVec3(point.m_localPointA), toVec3(point.getPositionWorldOnA()),
                                                     toVec3(point.m_localPointB), toVec3(point.getPositionWorldOnB()),
                                               toVec3(point.m_normalWorldOnB)});
        }
    }
    for (const Physics3DCollisionInfo& info : pending) {
        // Both objects get the same info, with objA and objB in the manifold's order, so a
        // callback's own object may be either one.
        for (Physics3DObject* obj : {info.objA, info.objB}) {
            // Tested just before each call, since the callback of the first object may have
            // removed the second.
            if (!holds(obj)) continue;
            // A copy: the callback may replace itself.
            Physics3DObject::CollisionCallbackFunc callback = obj->getCollisionCallback();
            if (callback) callback(info);
        }
    }
}

bool Physics3DWorld::rayCast(const Vec3& startPos, const Vec3& endPos, HitResult* result) {
    if (!_btWorld || !accepted(kWorld, __func__, startPos, endPos)) return false;
    const btVector3 from = toBt(startPos), to = toBt(endPos);
    // Keeps only the nearest hit of all those Bullet reports along the segment.
    btCollisionWorld::ClosestRayResultCallback closest(from, to);
    _btWorld->rayTest(from, to, closest);
    if (!closest.hasHit()) return false;
    // A null result asks only whether something was hit. On a miss the caller's result is left
    // untouched.
    if (result) {
        result->hitPosition = toVec3(closest.m_hitPointWorld);
        result->hitNormal = toVec3(closest.m_hitNormalWorld);
        result->hitObj = objectOf(closest.m_collisionObject);
    }
    return true;
}

bool Physics3DWorld::sweepShape(Physics3DShape* shape, const Mat4& startTransform, const Mat4& endTransform,
                                HitResult* result) {
    // The isConvex test is also what makes the cast to btConvexShape below valid.
    if (!_btWorld || !shape || !shape->getbtShape() || !shape->getbtShape()->isConvex() ||
        !accepted(kWorld, __func__, startTransform, endTransform))
        return false;
    const btTransform from = toBt(startTransform), to = toBt(endTransform);
    // The callback gets just the two origins; the rotations take part through the transforms given
    // to convexSweepTest.
    btCollisionWorld::ClosestConvexResultCallback closest(from.getOrigin(), to.getOrigin());
    _btWorld->convexSweepTest(static_cast<btConvexShape*>(shape->getbtShape()), from, to, closest);
    if (!closest.hasHit()) return false;
    if (result) {
        result->hitPosition = toVec3(closest.m_hitPointWorld);
        result->hitNormal = toVec3(closest.m_hitNormalWorld);
        result->hitObj = objectOf(closest.m_hitCollisionObject);
    }
    return true;
}

void Physics3DWorld::debugDraw(Renderer* renderer) { (void)renderer; }

// Installed once; later calls return early. The pair cache stores a raw pointer, so the member
// keeps the callback alive.
void Physics3DWorld::setGhostPairCallback() {
    if (!_btWorld || _ghostPairCallback) return;
    _ghostPairCallback = std::make_unique<btGhostPairCallback>();
    _btWorld->getPairCache()->setInternalGhostPairCallback(_ghostPairCallback.get());
}

// Compares against each rigid body in turn, so the cost grows with the world. objectOf is direct
// but reads the Bullet object, which must therefore still exist.
Physics3DObject* Physics3DWorld::getPhysicsObject(const btCollisionObject* btObj) const {
    if (!btObj) return nullptr;
    for (Physics3DObject* obj : _objects)
        if (obj->getObjType() == Physics3DObject::PhysicsObjType::RIGID_BODY &&
            static_cast<const btCollisionObject*>(static_cast<Physics3DRigidBody*>(obj)->getRigidBody()) == btObj)
            return obj;
    return nullptr;
}

}  // namespace cocos2d
