#include "2d/Scene.h"

#include "3d/Camera.h"
#include "base/Director.h"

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

Scene::Scene() {
    _ignoreAnchorPointForPosition = true;
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

// Retained apart from the children: a script may remove the camera node.
Scene::~Scene() { safeRelease(_defaultCamera); }

bool Scene::init() { return initWithSize(Director::getInstance()->getWinSize()); }

bool Scene::initWithSize(const Size& size) {
    setContentSize(size);
    if (!_defaultCamera) {
        _defaultCamera = new Camera();
        addChild(_defaultCamera);
    }
    return true;
}

std::string Scene::getDescription() const { return "<Scene | tag = " + std::to_string(_tag) + ">"; }

void Scene::render(Renderer* renderer) { visit(renderer, Mat4::IDENTITY, 0); }

void Scene::stepPhysicsAndNavigation(float deltaTime) { (void)deltaTime; }

void Scene::onProjectionChanged(EventCustom* event) { (void)event; }

} // namespace cocos2d
