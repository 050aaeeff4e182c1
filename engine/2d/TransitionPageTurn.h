#pragma once

#include "2d/Transition.h"

namespace cocos2d {

// A transition that turns the outgoing scene like a page; turned back, the
// incoming scene turns in over it.
class TransitionPageTurn : public TransitionScene {
public:
    static TransitionPageTurn* create(float duration, Scene* scene, bool backwards);
    using TransitionScene::initWithDuration;
    virtual bool initWithDuration(float duration, Scene* scene, bool backwards);
    bool isBackwards() const { return _back; }
    // The page turn over a grid of `size`, reversed when turning back.
    ActionInterval* actionWithSize(const Size& size);
    // The grid node the turned scene draws through while the page turns.
    NodeGrid* getGridProxy() const { return _grid.node(); }

protected:
    void sceneOrder() override { _isInSceneOnTop = _back; }
    void startActions() override;
    void stopActions() override;
    void drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    bool _back = false;
    SceneThroughGrid _grid;
};

} // namespace cocos2d
