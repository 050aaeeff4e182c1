#pragma once

#include "2d/Transition.h"

namespace cocos2d {

class ProgressTimer;

// Transitions that reveal the incoming scene through a progress timer over a
// picture of the outgoing scene (or, growing, of the incoming one). The base
// class has no timer of its own and only waits.
class TransitionProgress : public TransitionScene {
public:
    static TransitionProgress* create(float duration, Scene* scene);
    ~TransitionProgress() override;
    // The timer while the transition runs, else null.
    ProgressTimer* getProgressTimer() const { return _timer; }

protected:
    void startActions() override;
    void stopActions() override;
    void drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    // The class's timer over `texture`'s picture, or null.
    virtual ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture);
    // Whether the picture is of the incoming scene, which the timer then
    // grows from 0 to 100 %; else the outgoing one's shrinks from 100 to 0.
    virtual bool picturesInScene() const { return false; }

private:
    ProgressTimer* _timer = nullptr;
    RenderTexture* _texture = nullptr;
};

#define QUILLOMAR_PROGRESS_TRANSITION(Class)                                                   \
    class Class : public TransitionProgress {                                                  \
    public:                                                                                    \
        static Class* create(float duration, Scene* scene);                                    \
                                                                                               \
    protected:                                                                                 \
        ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;    \
    };
QUILLOMAR_PROGRESS_TRANSITION(TransitionProgressRadialCCW)
QUILLOMAR_PROGRESS_TRANSITION(TransitionProgressRadialCW)
QUILLOMAR_PROGRESS_TRANSITION(TransitionProgressHorizontal)
QUILLOMAR_PROGRESS_TRANSITION(TransitionProgressVertical)
#undef QUILLOMAR_PROGRESS_TRANSITION

// A rectangle growing from the centre shows the incoming scene.
class TransitionProgressInOut : public TransitionProgress {
public:
    static TransitionProgressInOut* create(float duration, Scene* scene);

protected:
    void sceneOrder() override { _isInSceneOnTop = false; }
    bool picturesInScene() const override { return true; }
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;
};

// A rectangle of the outgoing scene shrinks to the centre.
class TransitionProgressOutIn : public TransitionProgress {
public:
    static TransitionProgressOutIn* create(float duration, Scene* scene);

protected:
    ProgressTimer* progressTimerNodeWithRenderTexture(RenderTexture* texture) override;
};

} // namespace cocos2d
