/*
 * Keeps a node and its rigid body at matching places around a step of the 3D physics world. On
 * entering a scene the component joins that scene's world, which then reaches it through its
 * component list: preSimulate carries the node's transform to the body and postSimulate carries
 * the body's back. The two directions use one stored offset and its inverse, which must be set
 * together. Exit, loss of the owner, destruction and a change of world all go through leaveWorld,
 * which takes out the component and its object together.
 */
#include "physics3d/Physics3DComponent.h"

#include <algorithm>

#include "2d/Scene.h"
#include "physics3d/Physics3DConvert.h"
#include "physics3d/Physics3DObject.h"
#include "physics3d/Physics3DWorld.h"

namespace cocos2d {

using physics3d::accepted;
using physics3d::toBt;
using physics3d::toMat4;
using physics3d::toQuaternion;

namespace {

constexpr char kComponent[] = "Physics3DComponent";

Physics3DRigidBody* rigidBodyOf(Physics3DObject* obj) {
    return obj && obj->getObjType() == Physics3DObject::PhysicsObjType::RIGID_BODY
               ? static_cast<Physics3DRigidBody*>(obj)
               : nullptr;
}

bool syncs(Physics3DComponent::PhysicsSyncFlag flags, Physics3DComponent::PhysicsSyncFlag one) {
    // The enumeration is a bit set: 3 is 1 and 2 together. The range tests keep out stray values
    // that share a bit: 5 would pass the bit test for 1 but is above 3, and -1 has both bits set
    // but is negative.
    return (static_cast<int>(flags) & static_cast<int>(one)) != 0 &&
           static_cast<int>(flags) <= static_cast<int>(Physics3DComponent::PhysicsSyncFlag::NODE_AND_NODE) &&
           static_cast<int>(flags) >= 0;
}

}  // namespace

Physics3DComponent* Physics3DComponent::create() {
    return createAutoreleased<Physics3DComponent>([](Physics3DComponent* c) { return c->init(); });
}

Physics3DComponent* Physics3DComponent::create(Physics3DObject* physicsObj, const Vec3& translateInPhysics,
                                               const Quaternion& rotInPhsyics) {
    return createAutoreleased<Physics3DComponent>([&](Physics3DComponent* c) {
        // The offset is tested here as well as in setTransformInPhysics, because the setter
        // returns nothing and could not make create fail. The name is spelt out since __func__
        // inside a lambda would not say create.
        if (!c->init() || !accepted(kComponent, "create", translateInPhysics, rotInPhsyics)) return false;
        c->setPhysics3DObject(physicsObj);
        c->setTransformInPhysics(translateInPhysics, rotInPhsyics);
        return true;
    });
}

const std::string& Physics3DComponent::getPhysics3DComponentName() {
    static const std::string name = "___Physics3DComponent___";
    return name;
}

Physics3DComponent::Physics3DComponent() = default;

Physics3DComponent::~Physics3DComponent() {
    // The world is left first, while the object is still held, as leaveWorld passes it to the
    // world.
    leaveWorld();
    safeRelease(_physics3DObj);
}

bool Physics3DComponent::init() {
    setName(getPhysics3DComponentName());
    return Component::init();
}

void Physics3DComponent::leaveWorld() {
    if (!_world) return;
    Physics3DWorld* world = _world;
    // Cleared before the world is called, so a nested call ends at the test above.
    _world = nullptr;
    auto& list = world->_components;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (_physics3DObj) world->removePhysics3DObject(_physics3DObj);
}

void Physics3DComponent::addToPhysicsWorld(Physics3DWorld* world) {
    if (world == _world) {
        if (world && _physics3DObj) world->addPhysics3DObject(_physics3DObj);
        return;
    }
    leaveWorld();
    if (!world) return;
    _world = world;
    world->_components.push_back(this);
    if (_physics3DObj) world->addPhysics3DObject(_physics3DObj);
}

void Physics3DComponent::setPhysics3DObject(Physics3DObject* physicsObj) {
    if (physicsObj == _physics3DObj) return;
    // The old object leaves the world before retainAssign gives up the hold on it, which may be
    // the last.
    if (_world && _physics3DObj) _world->removePhysics3DObject(_physics3DObj);
    retainAssign(_physics3DObj, physicsObj);
    if (_world && _physics3DObj) _world->addPhysics3DObject(_physics3DObj);
}

void Physics3DComponent::setTransformInPhysics(const Vec3& translateInPhysics, const Quaternion& rotInPhsyics) {
    if (!accepted(kComponent, __func__, translateInPhysics, rotInPhsyics)) return;
    Quaternion rotation = rotInPhsyics;
    if (rotation.isZero()) rotation = Quaternion();
    rotation.normalize();
    btTransform t(toBt(rotation), toBt(translateInPhysics));
    // Both directions are worked out once here. With an offset of (0, 1, 0) and no turn, an
    // unturned node at (5, 0, 0) puts its body at (5, 1, 0), and the inverse leads back to (5, 0,
    // 0).
    _transformInPhysics = toMat4(t);
    _invTransformInPhysics = toMat4(t.inverse());
}

void Physics3DComponent::syncNodeToPhysics() {
    Physics3DRigidBody* body = rigidBodyOf(_physics3DObj);
    if (!_owner || !body) return;
    const Mat4 nodeWorld = _owner->getNodeToWorldTransform();
    // A node at no finite place (1e39 is infinite as a float) leaves its body
    // where it is, said once while it stays there: Bullet would take the body
    // out of the simulation for good.
    const bool finite = finiteFloats(nodeWorld);
    if (!finite && !_nodeRefused)
        log("Physics3DComponent: the node's transform is not finite as 32-bit floats: its body stays where it is "
            "until the node moves back");
    _nodeRefused = !finite;
    if (finite) body->setWorldTransform(toMat4(toBt(nodeWorld)) * _transformInPhysics);
}

void Physics3DComponent::syncPhysicsToNode() {
    Physics3DRigidBody* body = rigidBodyOf(_physics3DObj);
    if (!_owner || !body || !body->getRigidBody()) return;
    Mat4 nodeWorld = body->getWorldTransform() * _invTransformInPhysics;
    Mat4 local = nodeWorld;
    // The node's setters take values in its parent's space: a node due at world x = 12 under an
    // unturned, unscaled parent at x = 10 gets 2.
    if (Node* parent = _owner->getParent()) local = parent->getWorldToNodeTransform() * nodeWorld;
    const btTransform t = toBt(local);
    _owner->setPosition3D(Vec3(local.m[12], local.m[13], local.m[14]));
    _owner->setRotationQuat(toQuaternion(t.getRotation()));
}

void Physics3DComponent::preSimulate() {
    if (syncs(_syncFlag, PhysicsSyncFlag::NODE_TO_PHYSICS)) syncNodeToPhysics();
}

void Physics3DComponent::postSimulate() {
    if (syncs(_syncFlag, PhysicsSyncFlag::PHYSICS_TO_NODE)) syncPhysicsToNode();
}

void Physics3DComponent::onEnter() {
    Component::onEnter();
    Scene* scene = _owner ? _owner->getScene() : nullptr;
    if (Physics3DWorld* world = scene ? scene->getPhysics3DWorld() : nullptr) addToPhysicsWorld(world);
}

void Physics3DComponent::onExit() {
    leaveWorld();
    Component::onExit();
}

void Physics3DComponent::setOwner(Node* owner) {
    // Without an owner both syncs do nothing, yet the world would go on simulating the object, so
    // it is taken out.
    if (!owner) leaveWorld();
    Component::setOwner(owner);
}

PhysicsSprite3D* PhysicsSprite3D::create(const std::string& modelPath, Physics3DRigidBodyDes* rigidDes,
                                         const Vec3& translateInPhysics, const Quaternion& rotInPhsyics) {
    return createAutoreleased<PhysicsSprite3D>([&](PhysicsSprite3D* sprite) {
        if (!sprite->initWithFile(modelPath)) return false;
        Physics3DRigidBody* body = Physics3DRigidBody::create(rigidDes);
        if (!body) return false;
        retainAssign(sprite->_physicsComponent, Physics3DComponent::create(body, translateInPhysics, rotInPhsyics));
        if (!sprite->_physicsComponent) return false;
        // The component needs its owner before the sync that follows, which is called directly and
        // so does not depend on the sync flag.
        sprite->addComponent(sprite->_physicsComponent);
        // The node starts where the description puts the body.
        sprite->_physicsComponent->syncPhysicsToNode();
        return true;
    });
}

PhysicsSprite3D::PhysicsSprite3D() = default;
PhysicsSprite3D::~PhysicsSprite3D() { safeRelease(_physicsComponent); }

Physics3DObject* PhysicsSprite3D::getPhysicsObj() const {
    return _physicsComponent ? _physicsComponent->getPhysics3DObject() : nullptr;
}

void PhysicsSprite3D::setSyncFlag(Physics3DComponent::PhysicsSyncFlag syncFlag) {
    if (_physicsComponent) _physicsComponent->setSyncFlag(syncFlag);
}

void PhysicsSprite3D::syncNodeToPhysics() {
    if (_physicsComponent) _physicsComponent->syncNodeToPhysics();
}

void PhysicsSprite3D::syncPhysicsToNode() {
    if (_physicsComponent) _physicsComponent->syncPhysicsToNode();
}

}  // namespace cocos2d
