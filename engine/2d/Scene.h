#pragma once

#include "2d/Node.h"

namespace cocos2d {

class Camera;
class EventCustom;
class NavMesh;
class Physics3DWorld;
class PhysicsWorld;

// The root node of what the director shows. Its position places its
// bottom-left corner, and an initialised scene has a default camera among
// its children.
class Scene : public Node {
public:
    static Scene* create();
    static Scene* createWithSize(const Size& size);

    Scene();
    ~Scene() override;

    // The director's window size.
    bool init() override;
    bool initWithSize(const Size& size);
    // With a 2D physics world (a placeholder that simulates nothing).
    bool initWithPhysics();
    std::string getDescription() const override;

    Camera* getDefaultCamera() const { return _defaultCamera; }
    void setCameraOrderDirty() { _cameraOrderDirty = true; }
    // Visits the scene's tree; there is no renderer to draw with yet.
    virtual void render(Renderer* renderer);
    // Neither physics nor navigation exists in this engine: nothing to step.
    void stepPhysicsAndNavigation(float deltaTime);
    // The default camera takes the director's new projection.
    void onProjectionChanged(EventCustom* event);

    // Physics worlds and the navigation mesh, kept as given; nothing steps
    // them yet.
    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }
    Physics3DWorld* getPhysics3DWorld() const { return _physics3DWorld; }
    void setPhysics3DDebugCamera(Camera* camera);
    Camera* getPhysics3DDebugCamera() const { return _physics3DDebugCamera; }
    NavMesh* getNavMesh() const { return _navMesh; }
    void setNavMesh(NavMesh* navMesh);
    void setNavMeshDebugCamera(Camera* camera);
    Camera* getNavMeshDebugCamera() const { return _navMeshDebugCamera; }

private:
    Camera* _defaultCamera = nullptr;
    PhysicsWorld* _physicsWorld = nullptr;
    Physics3DWorld* _physics3DWorld = nullptr;
    Camera* _physics3DDebugCamera = nullptr;
    NavMesh* _navMesh = nullptr;
    Camera* _navMeshDebugCamera = nullptr;
    bool _cameraOrderDirty = true;
};

} // namespace cocos2d
