#pragma once

#include "2d/Node.h"

namespace cocos2d {

class Camera;
class EventCustom;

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
    std::string getDescription() const override;

    Camera* getDefaultCamera() const { return _defaultCamera; }
    void setCameraOrderDirty() { _cameraOrderDirty = true; }
    // Visits the scene's tree; there is no renderer to draw with yet.
    virtual void render(Renderer* renderer);
    // Neither physics nor navigation exists in this engine: nothing to step.
    void stepPhysicsAndNavigation(float deltaTime);
    // The default camera keeps no projection of its own to update yet.
    void onProjectionChanged(EventCustom* event);

private:
    Camera* _defaultCamera = nullptr;
    bool _cameraOrderDirty = true;
};

} // namespace cocos2d
