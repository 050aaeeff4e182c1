#pragma once

#include <string>

#include "2d/Component.h"
#include "3d/Sprite3D.h"
#include "math/Mat4.h"
#include "math/Quaternion.h"
#include "math/Vec3.h"

namespace cocos2d {

class Physics3DObject;
class Physics3DRigidBody;
class Physics3DWorld;
struct Physics3DRigidBodyDes;

// Ties a physics object to the node it is attached to. While the node is in
// a scene with a 3D physics world, the object is in that world, and each step
// of the world first brings the body to the node and then the node to the
// body, as the sync flag says. The body sits at the node's transform (without
// its scale) moved by the component's translation and rotation. A node whose
// transform is not finite as 32-bit floats leaves its body where it is (one
// log line while it stays so); a translation or rotation that is not is
// refused (one log line: `create` gives null, the setter changes nothing).
class Physics3DComponent : public Component {
public:
    enum class PhysicsSyncFlag { NONE = 0, NODE_TO_PHYSICS = 1, PHYSICS_TO_NODE = 2, NODE_AND_NODE = 3 };

    static Physics3DComponent* create();
    // A zero rotation counts as none.
    static Physics3DComponent* create(Physics3DObject* physicsObj, const Vec3& translateInPhysics = Vec3::ZERO,
                                      const Quaternion& rotInPhsyics = Quaternion::ZERO);
    static const std::string& getPhysics3DComponentName();

    Physics3DComponent();
    ~Physics3DComponent() override;

    bool init() override;

    // Adds the object to the world (leaving the one it was in); null takes it
    // out of its world.
    void addToPhysicsWorld(Physics3DWorld* world);
    Physics3DObject* getPhysics3DObject() const { return _physics3DObj; }
    void setPhysics3DObject(Physics3DObject* physicsObj);
    void setTransformInPhysics(const Vec3& translateInPhysics, const Quaternion& rotInPhsyics);
    // Values outside the enumeration sync nothing.
    void setSyncFlag(PhysicsSyncFlag syncFlag) { _syncFlag = syncFlag; }
    PhysicsSyncFlag getSyncFlag() const { return _syncFlag; }
    // Body to node and node to body; nothing without an owner or a rigid body.
    void syncNodeToPhysics();
    void syncPhysicsToNode();

    void onEnter() override;
    void onExit() override;
    void setOwner(Node* owner) override;

private:
    friend class Physics3DWorld;
    void preSimulate();
    void postSimulate();
    void leaveWorld();

    Physics3DObject* _physics3DObj = nullptr;
    // The world the component stepped with, not held: it forgets the
    // component as either goes.
    Physics3DWorld* _world = nullptr;
    Mat4 _transformInPhysics;
    Mat4 _invTransformInPhysics;
    PhysicsSyncFlag _syncFlag = PhysicsSyncFlag::NODE_AND_NODE;
    bool _nodeRefused = false;  // its node's transform is not finite: said once
};

// A 3D sprite that carries a physics component with its rigid body.
class PhysicsSprite3D : public Sprite3D {
public:
    // Null when the model does not load or the description makes no body.
    static PhysicsSprite3D* create(const std::string& modelPath, Physics3DRigidBodyDes* rigidDes,
                                   const Vec3& translateInPhysics = Vec3::ZERO,
                                   const Quaternion& rotInPhsyics = Quaternion::ZERO);

    PhysicsSprite3D();
    ~PhysicsSprite3D() override;

    // Null for a sprite made by the default constructor.
    Physics3DObject* getPhysicsObj() const;
    Physics3DComponent* getPhysicsComponent() const { return _physicsComponent; }
    void setSyncFlag(Physics3DComponent::PhysicsSyncFlag syncFlag);
    void syncNodeToPhysics();
    void syncPhysicsToNode();

private:
    Physics3DComponent* _physicsComponent = nullptr;
};

}  // namespace cocos2d
