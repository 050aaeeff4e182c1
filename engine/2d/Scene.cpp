/*
 * Draws a scene's node tree once for each of its cameras and steps its 3D physics and navigation
 * mesh. Initialisation adds a default camera as a child, and further cameras join a shared list
 * that getCameras sorts when it is marked dirty. The render method walks a held copy of that list,
 * setting the visiting camera for the nodes it visits. The scene holds its own references to the
 * default camera, worlds and debug cameras until it is destroyed.
 */
#include "2d/Scene.h"

#include <GL/glew.h>

#include <algorithm>

#include "2d/Director.h"
#include "3d/Camera.h"
#include "navmesh/NavMesh.h"
#include "physics/PhysicsWorld.h"
#include "physics3d/Physics3DWorld.h"

namespace cocos2d {

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

Scene* Scene::createWithSize(const Size& size) {
    auto* scene = new Scene();
    if (!scene->initWithSize(size)) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// The position then places the scene's lower left corner, while scaling and rotation still turn
// about the middle.
Scene::Scene() {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

// Retained apart from the children: a script may remove the camera node.
Scene::~Scene() {
    // The list does not own its cameras, and one may outlive the scene, so the pointers back to it
    // are cut first.
    for (Camera* camera : _cameras) camera->_scene = nullptr;
    _cameras.clear();
    safeRelease(_defaultCamera);
    safeRelease(_physicsWorld);
    safeRelease(_physics3DWorld);
    safeRelease(_physics3DDebugCamera);
    safeRelease(_navMesh);
    safeRelease(_navMeshDebugCamera);
}

bool Scene::init() { return initWithSize(Director::getInstance()->getWinSize()); }

// May run again: a later call changes the size but keeps the default camera made by the first.
bool Scene::initWithSize(const Size& size) {
    setContentSize(size);
    if (!_defaultCamera) {
        _defaultCamera = new Camera();
        _defaultCamera->initDefault();
        addChild(_defaultCamera);
    }
    return true;
}

// Worlds that already exist are kept, so a second call does not discard a running simulation.
bool Scene::initWithPhysics() {
    if (!init()) return false;
    if (!_physicsWorld) retainAssign(_physicsWorld, PhysicsWorld::construct(this));
    if (!_physics3DWorld) retainAssign(_physics3DWorld, Physics3DWorld::create(nullptr));
    return true;
}

void Scene::setPhysics3DDebugCamera(Camera* camera) { retainAssign(_physics3DDebugCamera, camera); }
void Scene::setNavMesh(NavMesh* navMesh) { retainAssign(_navMesh, navMesh); }
void Scene::setNavMeshDebugCamera(Camera* camera) { retainAssign(_navMeshDebugCamera, camera); }

std::string Scene::getDescription() const { return "<Scene | tag = " + std::to_string(_tag) + ">"; }

const std::vector<Camera*>& Scene::getCameras() {
    if (_cameraOrderDirty) {
        // A stable sort keeps cameras of equal order as they were: orders 1, -1, 1 become -1
        // followed by the two 1s in their former sequence.
        std::stable_sort(_cameras.begin(), _cameras.end(),
                         [](const Camera* a, const Camera* b) { return a->getRenderOrder() < b->getRenderOrder(); });
        _cameraOrderDirty = false;
    }
    return _cameras;
}

void Scene::render(Renderer* renderer) {
    // Put back on both ways out, so a render nested in another leaves the outer one's camera in
    // place.
    const Camera* previous = Camera::_visitingCamera;
    // Held: a visit may remove a camera, or the scene's last hold on one.
    Vector<Camera*> cameras;
    for (Camera* camera : getCameras()) cameras.pushBack(camera);
    // No camera in it (a scene never entered, or made without init): the
    // tree is visited as the default camera (if any) would.
    if (cameras.empty() || (cameras.size() == 1 && cameras.at(0) == _defaultCamera)) {
        // This path does not flush the renderer; what the visit queued is left to the caller.
        Camera::_visitingCamera = _defaultCamera;
        visit(renderer, Mat4::IDENTITY, 0);
        Camera::_visitingCamera = previous;
        return;
    }
    Director* director = Director::getInstanceIfAlive();
    bool first = true;
    for (Camera* camera : cameras) {
        Camera::_visitingCamera = camera;
        // The default camera draws with the projection already on the director's stack; the others
        // push their own.
        const bool own = director && camera != _defaultCamera;
        if (own) {
            director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
            director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, camera->getViewProjectionMatrix());
        }
        // What one camera drew hides nothing the next one draws.
        if (!first && director && director->glReady()) {
            // glClear leaves the depth buffer untouched while depth writes are off, so they are
            // turned on first.
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        visit(renderer, Mat4::IDENTITY, 0);
        // Flushed for each camera, before its projection is popped and the next camera clears the
        // depth buffer.
        if (renderer) renderer->render();
        if (own) director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
        first = false;
    }
    Camera::_visitingCamera = previous;
}

void Scene::stepPhysicsAndNavigation(float deltaTime) {
    if (Physics3DWorld* world = _physics3DWorld) {
        // Held: a collision callback may replace the scene's world.
        world->retain();
        world->stepSimulate(deltaTime);
        if (world->needCollisionChecking()) world->collisionChecking();
        world->release();
    }
    if (_navMesh) _navMesh->update(deltaTime);
}

// Only the default camera is set up again for the new projection; other cameras keep their
// settings.
void Scene::onProjectionChanged(EventCustom* event) {
    (void)event;
    if (_defaultCamera) _defaultCamera->initDefault();
}

} // namespace cocos2d
