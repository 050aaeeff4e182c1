#pragma once

#include "base/Ref.h"

namespace cocos2d {

class Scene;

// A scene's 2D physics world. A placeholder until the physics world is
// built: it knows its scene and simulates nothing.
class PhysicsWorld : public Ref {
public:
    static PhysicsWorld* construct(Scene* scene) {
        auto* world = new PhysicsWorld(scene);
        world->autorelease();
        return world;
    }
    Scene* getScene() const { return _scene; }

private:
    explicit PhysicsWorld(Scene* scene) : _scene(scene) {}
    Scene* _scene;
};

}  // namespace cocos2d
