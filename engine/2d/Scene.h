#pragma once

#include <vector>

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
    // With a 2D physics world (a placeholder) and a 3D one (on Bullet).
    bool initWithPhysics();
    std::string getDescription() const override;

    Camera* getDefaultCamera() const { return _defaultCamera; }
    void setCameraOrderDirty() { _cameraOrderDirty = true; }
    // The cameras in the scene (entered), in the order they draw.
    const std::vector<Camera*>& getCameras();
    // Draws the scene once per camera, in the cameras' order (render order:
    // frame buffer, then depth; ties in the order they entered): each camera
    // visits the tree, drawing the nodes whose camera mask holds its flag,
    // with its view-projection (the default camera with the director's
    // projection), on a cleared depth buffer. A scene seen by its default
    // camera alone is visited only, for the director to draw.
    virtual void render(Renderer* renderer);
    // Steps the 3D physics world, if any, and runs its collision checking.
    void stepPhysicsAndNavigation(float deltaTime);
    // The default camera takes the director's new projection.
    void onProjectionChanged(EventCustom* event);

    // Physics worlds and the navigation mesh, kept as given; the 3D world is
    // stepped (above), the others are not.
    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }
    Physics3DWorld* getPhysics3DWorld() const { return _physics3DWorld; }
    void setPhysics3DDebugCamera(Camera* camera);
    Camera* getPhysics3DDebugCamera() const { return _physics3DDebugCamera; }
    NavMesh* getNavMesh() const { return _navMesh; }
    void setNavMesh(NavMesh* navMesh);
    void setNavMeshDebugCamera(Camera* camera);
    Camera* getNavMeshDebugCamera() const { return _navMeshDebugCamera; }

private:
    friend class Camera;
    Camera* _defaultCamera = nullptr;
    // Not retained: a camera leaves the list as it leaves the scene.
    std::vector<Camera*> _cameras;
    PhysicsWorld* _physicsWorld = nullptr;
    Physics3DWorld* _physics3DWorld = nullptr;
    Camera* _physics3DDebugCamera = nullptr;
    NavMesh* _navMesh = nullptr;
    Camera* _navMeshDebugCamera = nullptr;
    bool _cameraOrderDirty = true;
};

} // namespace cocos2d
