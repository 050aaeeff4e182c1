#pragma once

#include "2d/Scene.h"
#include "base/Types.h"

namespace cocos2d {

class ActionInterval;
class LayerColor;
class NodeGrid;
class RenderTexture;

// Scene transitions: scenes that replace one scene by another over a duration.
//
// Given to the director, a transition becomes the running scene and holds the
// outgoing scene (the one the director was running) and the incoming one,
// both running while it lasts; it draws them itself. Entering, it starts the
// outgoing scene's exit and enters the incoming one; its actions then move,
// scale, fade or wipe the two, and after its duration it finishes: the
// director runs the incoming scene, and leaving, the transition exits the
// outgoing one and ends the incoming one's entry. Input is off meanwhile.

// The interface of the transitions that ease their own action. Not reference
// counted on its own: it is always a second base, after the transition's
// scene, so it never starts at the object's address.
class TransitionEaseScene {
public:
    virtual ~TransitionEaseScene() = default;
    // The class's easing around `action` (null gives null).
    virtual ActionInterval* easeActionWithAction(ActionInterval* action) = 0;
};

// A scene drawn through a grid node while a transition runs: the grid
// effects run on the node, which draws the scene inside its grid.
class SceneThroughGrid {
public:
    SceneThroughGrid() = default;
    SceneThroughGrid(const SceneThroughGrid&) = delete;
    SceneThroughGrid& operator=(const SceneThroughGrid&) = delete;
    ~SceneThroughGrid();

    // Draws `scene` through a new running grid node that runs `action`,
    // then lets its grid go.
    void start(Scene* scene, ActionInterval* action);
    // Another scene through the same node and grid.
    void setScene(Scene* scene);
    // Stops the node's actions and lets it go.
    void stop();
    NodeGrid* node() const { return _node; }
    bool draws(const Node* scene) const;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    // Draws `scene` through the node when that draws it, else plainly.
    void drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags);

private:
    NodeGrid* _node = nullptr;
};

// Defines the usual `Class::create(duration, scene)`.
#define QUILLOMAR_TRANSITION_CREATE(Class) \
    Class* Class::create(float duration, Scene* scene) { return makeTransition<Class>(duration, scene); }

class TransitionScene : public Scene {
public:
    // Which way a flip turns. The values travel as plain ints: any int is
    // kept, and those other than 1 turn the first way.
    enum class Orientation {
        LEFT_OVER = 0,
        RIGHT_OVER = 1,
        UP_OVER = 0,
        DOWN_OVER = 1,
    };

    static TransitionScene* create(float duration, Scene* scene);

    TransitionScene() = default;
    ~TransitionScene() override;

    // Keeps the duration and the incoming scene (retained; null is kept as
    // none), and takes the director's running scene as the outgoing one, or
    // an empty scene. A transition cannot bring itself in.
    virtual bool initWithDuration(float duration, Scene* scene);

    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }
    float getDuration() const { return _duration; }

    // Ends a running transition: both scenes get back their places and
    // sizes, and at the next tick the director runs the incoming scene.
    // Without an incoming scene the running scene stays.
    void finish();
    // Shows the incoming scene and hides the outgoing one.
    void hideOutShowIn();
    bool isFinished() const { return _finished; }

    // Called by the director as the transition comes on: the scene it
    // replaces is the outgoing one, cleaned up at the end when `cleanup`.
    void takeOutScene(Scene* leaving, bool cleanup);
    // Whether `scene` is the incoming scene that the finished transition has
    // already entered: the director must not enter it again.
    bool hasEntered(const Scene* scene) const;

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    using Node::draw;

    // The tag of the actions a transition runs on its two scenes.
    static constexpr int kSceneActionTag = 0x7a5e;
    // The tag of the transition's own clock, which finishes it.
    static constexpr int kClockTag = 0x7a5f;

protected:
    // A new autoreleased T that `initWithDuration(args...)` accepted, or null.
    template <class T, class... Args>
    static T* makeTransition(Args... args) {
        return createAutoreleased<T>([&](T* made) { return made->initWithDuration(args...); });
    }

    // Which scene draws on top; the incoming one unless a class says so.
    virtual void sceneOrder() { _isInSceneOnTop = true; }
    // Starts the class's actions, once entered; the base class only waits.
    virtual void startActions() {}
    // Lets go of what startActions made, as the transition leaves.
    virtual void stopActions() {}
    // Runs `action` on `scene`, tagged so that leaving stops it.
    static void runOn(Node* node, ActionInterval* action);
    // Draws one of the two scenes; a class that draws it otherwise says how.
    virtual void drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags);

    Scene* _inScene = nullptr;
    Scene* _outScene = nullptr;
    float _duration = 0.0f;
    bool _isInSceneOnTop = true;
    bool _isSendCleanupToScene = false;

private:
    void setNewScene();
    void restoreScenes();

    bool _finished = false;
    // Whether entering, the transition entered the incoming scene.
    bool _enteredIn = false;
    // Each scene's anchor point as the transition found it.
    Vec2 _inAnchor;
    Vec2 _outAnchor;
};

// The base of the flips: a transition with a direction.
class TransitionSceneOriented : public TransitionScene {
public:
    static TransitionSceneOriented* create(float duration, Scene* scene, Orientation orientation);
    using TransitionScene::initWithDuration;
    virtual bool initWithDuration(float duration, Scene* scene, Orientation orientation);
    Orientation getOrientation() const { return _orientation; }

protected:
    Orientation _orientation = Orientation::LEFT_OVER;
};

// Rotates and zooms the outgoing scene out, then the incoming one in.
class TransitionRotoZoom : public TransitionScene {
public:
    static TransitionRotoZoom* create(float duration, Scene* scene);

protected:
    void startActions() override;
};

// The outgoing scene shrinks and jumps away; the incoming one jumps in and grows.
class TransitionJumpZoom : public TransitionScene {
public:
    static TransitionJumpZoom* create(float duration, Scene* scene);

protected:
    void startActions() override;
};

// The incoming scene moves in over the outgoing one, from the left, right,
// top or bottom.
class TransitionMoveInL : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionMoveInL* create(float duration, Scene* scene);
    // The incoming scene's move to its place.
    virtual ActionInterval* action();
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    void startActions() override;
    // The incoming scene's starting place.
    virtual Vec2 startOffset(const Size& size) const;
};
class TransitionMoveInR : public TransitionMoveInL {
public:
    static TransitionMoveInR* create(float duration, Scene* scene);

protected:
    Vec2 startOffset(const Size& size) const override;
};
class TransitionMoveInT : public TransitionMoveInL {
public:
    static TransitionMoveInT* create(float duration, Scene* scene);

protected:
    Vec2 startOffset(const Size& size) const override;
};
class TransitionMoveInB : public TransitionMoveInL {
public:
    static TransitionMoveInB* create(float duration, Scene* scene);

protected:
    Vec2 startOffset(const Size& size) const override;
};

// Both scenes slide together: the incoming one pushes the outgoing one out.
class TransitionSlideInL : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSlideInL* create(float duration, Scene* scene);
    // The move both scenes make.
    virtual ActionInterval* action();
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    void sceneOrder() override { _isInSceneOnTop = false; }
    void startActions() override;
    // The incoming scene's starting place; the move is its opposite.
    virtual Vec2 startOffset(const Size& size) const;
};
class TransitionSlideInR : public TransitionSlideInL {
public:
    static TransitionSlideInR* create(float duration, Scene* scene);

protected:
    void sceneOrder() override { _isInSceneOnTop = true; }
    Vec2 startOffset(const Size& size) const override;
};
class TransitionSlideInB : public TransitionSlideInL {
public:
    static TransitionSlideInB* create(float duration, Scene* scene);

protected:
    void sceneOrder() override { _isInSceneOnTop = true; }
    Vec2 startOffset(const Size& size) const override;
};
class TransitionSlideInT : public TransitionSlideInL {
public:
    static TransitionSlideInT* create(float duration, Scene* scene);

protected:
    Vec2 startOffset(const Size& size) const override;
};

// The outgoing scene shrinks while the incoming one grows.
class TransitionShrinkGrow : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionShrinkGrow* create(float duration, Scene* scene);
    ActionInterval* easeActionWithAction(ActionInterval* action) override;

protected:
    void startActions() override;
};

// The flips: the outgoing scene turns away over half the duration, then the
// incoming one, shown at the half, turns in; the zoom flips also shrink and
// grow them. Horizontal, vertical or on the diagonal.
class TransitionFlipX : public TransitionSceneOriented {
public:
    static TransitionFlipX* create(float duration, Scene* scene);
    static TransitionFlipX* create(float duration, Scene* scene, Orientation orientation);

protected:
    void startActions() override;
    // Orbit angles: the x angle of the turn, and whether the flip zooms.
    virtual float angleX() const { return 0.0f; }
    virtual bool zooms() const { return false; }
};
class TransitionFlipY : public TransitionFlipX {
public:
    static TransitionFlipY* create(float duration, Scene* scene);
    static TransitionFlipY* create(float duration, Scene* scene, Orientation orientation);

protected:
    float angleX() const override { return 90.0f; }
};
class TransitionFlipAngular : public TransitionFlipX {
public:
    static TransitionFlipAngular* create(float duration, Scene* scene);
    static TransitionFlipAngular* create(float duration, Scene* scene, Orientation orientation);

protected:
    float angleX() const override { return -45.0f; }
};
class TransitionZoomFlipX : public TransitionFlipX {
public:
    static TransitionZoomFlipX* create(float duration, Scene* scene);
    static TransitionZoomFlipX* create(float duration, Scene* scene, Orientation orientation);

protected:
    bool zooms() const override { return true; }
};
class TransitionZoomFlipY : public TransitionFlipX {
public:
    static TransitionZoomFlipY* create(float duration, Scene* scene);
    static TransitionZoomFlipY* create(float duration, Scene* scene, Orientation orientation);

protected:
    float angleX() const override { return 90.0f; }
    bool zooms() const override { return true; }
};
class TransitionZoomFlipAngular : public TransitionFlipX {
public:
    static TransitionZoomFlipAngular* create(float duration, Scene* scene);
    static TransitionZoomFlipAngular* create(float duration, Scene* scene, Orientation orientation);

protected:
    float angleX() const override { return -45.0f; }
    bool zooms() const override { return true; }
};

// Fades the outgoing scene into a colour (black unless given) and the colour
// into the incoming scene, through a colour layer over both.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool initWithDuration(float duration, Scene* scene) override;
    virtual bool initWithDuration(float duration, Scene* scene, const Color3B& color);
    ~TransitionFade() override;
    // The colour layer while the fade runs, else null.
    LayerColor* getLayer() const { return _layer; }

protected:
    void startActions() override;
    void stopActions() override;

private:
    Color4B _color{0, 0, 0, 0};
    LayerColor* _layer = nullptr;
};

// Cross-fades: pictures of both scenes in render textures, the outgoing
// one's fading out over the incoming one's.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);
    ~TransitionCrossFade() override;
    RenderTexture* getInTexture() const { return _inTexture; }
    RenderTexture* getOutTexture() const { return _outTexture; }

protected:
    void startActions() override;
    void stopActions() override;
    void drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    RenderTexture* _inTexture = nullptr;
    RenderTexture* _outTexture = nullptr;
};

// Turns off the outgoing scene's tiles in random order.
class TransitionTurnOffTiles : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionTurnOffTiles* create(float duration, Scene* scene);
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    // The grid node the outgoing (then incoming) scene draws through while
    // the transition runs, else null.
    NodeGrid* getGridProxy() const { return _grid.node(); }

protected:
    void sceneOrder() override { _isInSceneOnTop = false; }
    void startActions() override;
    void stopActions() override;
    void drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    SceneThroughGrid _grid;
};

// Splits the outgoing scene into columns (rows) that leave, then brings the
// incoming one in the same way.
class TransitionSplitCols : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionSplitCols* create(float duration, Scene* scene);
    // One half of the split.
    virtual ActionInterval* action();
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    // The grid node the outgoing (then incoming) scene draws through while
    // the transition runs, else null.
    NodeGrid* getGridProxy() const { return _grid.node(); }

protected:
    void startActions() override;
    void stopActions() override;
    void drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    SceneThroughGrid _grid;
};
class TransitionSplitRows : public TransitionSplitCols {
public:
    static TransitionSplitRows* create(float duration, Scene* scene);
    ActionInterval* action() override;
};

// Fades the outgoing scene's tiles out from the bottom-left to the top-right
// (and, in the subclasses, the other ways).
class TransitionFadeTR : public TransitionScene, public TransitionEaseScene {
public:
    static TransitionFadeTR* create(float duration, Scene* scene);
    // The tile fade over a grid of `size`.
    virtual ActionInterval* actionWithSize(const Size& size);
    ActionInterval* easeActionWithAction(ActionInterval* action) override;
    // The grid node the outgoing (then incoming) scene draws through while
    // the transition runs, else null.
    NodeGrid* getGridProxy() const { return _grid.node(); }

protected:
    void sceneOrder() override { _isInSceneOnTop = false; }
    void startActions() override;
    void stopActions() override;
    void drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    SceneThroughGrid _grid;
};
class TransitionFadeBL : public TransitionFadeTR {
public:
    static TransitionFadeBL* create(float duration, Scene* scene);
    ActionInterval* actionWithSize(const Size& size) override;
};
class TransitionFadeUp : public TransitionFadeTR {
public:
    static TransitionFadeUp* create(float duration, Scene* scene);
    ActionInterval* actionWithSize(const Size& size) override;
};
class TransitionFadeDown : public TransitionFadeTR {
public:
    static TransitionFadeDown* create(float duration, Scene* scene);
    ActionInterval* actionWithSize(const Size& size) override;
};

} // namespace cocos2d
