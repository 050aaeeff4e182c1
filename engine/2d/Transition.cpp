/*
 * Replaces one scene by another while acting as the running scene itself. initWithDuration chooses
 * the two scenes; onEnter enters the incoming one, calls the class's startActions and starts a
 * clock on the transition. When the clock runs out, finish tidies both scenes and schedules
 * setNewScene, which hands the incoming scene to the director; onExit then stops what was started
 * and settles each scene's lifecycle calls. Concrete transitions mostly differ in startActions,
 * and those that make helper nodes undo them in stopActions. The tile and split transitions share
 * SceneThroughGrid, which draws a scene through a node outside the tree.
 */
#include "2d/Transition.h"

#include <cmath>

#include "2d/Director.h"
#include "2d/EventDispatcher.h"
#include "2d/Layer.h"
#include "2d/NodeGrid.h"
#include "2d/RenderTexture.h"
#include "2d/Sprite.h"
#include "actions/ActionAppearance.h"
#include "actions/ActionCamera.h"
#include "actions/ActionEase.h"
#include "actions/ActionGrid.h"
#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "actions/ActionManager.h"
#include "actions/ActionRetimed.h"
#include "actions/ActionTiledGrid.h"

namespace cocos2d {

namespace {

ActionInterval* sequence(std::initializer_list<FiniteTimeAction*> actions) {
    return Sequence::create(Vector<FiniteTimeAction*>(actions));
}

Size winSize() { return Director::getInstance()->getWinSize(); }

// A grid of square cells, 12 rows high, over the window.
Size tileGridSize() {
    // The column count is rounded down, so cells are exactly square only when 12 times the aspect
    // is whole. A 480x320 window gives 1.5 and 18x12 cells; 568x320 gives 21.3, so 21 columns
    // slightly wider than they are high. A window of no height counts as square: 12x12.
    const Size size = winSize();
    const float aspect = size.height > 0 ? size.width / size.height : 1.0f;
    return Size(std::floor(12.0f * aspect), 12.0f);
}

// Draws its target where its children would be: inside its grid while one
// is active. Scenes have no parent, so the target stays apart from the tree.
class TargetGridNode : public NodeGrid {
public:
    static TargetGridNode* create() {
        return createAutoreleased<TargetGridNode>([](TargetGridNode* node) { return node->init(); });
    }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override {
        // The target is visited with the transform given to this node, not as a child. With no
        // target, nothing is drawn.
        if (Node* target = getTarget()) target->visit(renderer, transform, flags);
    }
    using Node::draw;
};

} // namespace

// --- a scene through a grid ---

SceneThroughGrid::~SceneThroughGrid() { stop(); }

// The node has no parent to enter it, so start calls onEnter itself, and does so before runAction
// because an action added to a node that is not running starts paused. The retain is needed
// because create returns an autoreleased node; stop gives it back. Without an action the node
// still draws the scene.
void SceneThroughGrid::start(Scene* scene, ActionInterval* action) {
    stop();
    _node = TargetGridNode::create();
    _node->retain();
    _node->setTarget(scene);
    _node->onEnter();
    if (action) _node->runAction(Sequence::createWithTwoActions(action, StopGrid::create()));
}

// Only the target changes: an action already running on the node carries on, now over the other
// scene. Without a node this does nothing.
void SceneThroughGrid::setScene(Scene* scene) {
    if (_node) _node->setTarget(scene);
}

void SceneThroughGrid::stop() {
    // The member is cleared first, so anything that asks during the teardown finds no node, and a
    // second stop returns at once. onExit and cleanup are called by hand because no parent will do
    // it, and the release comes last since the lines before it still use the node.
    NodeGrid* node = _node;
    if (!node) return;
    _node = nullptr;
    node->onExit();
    node->cleanup();
    node->setGrid(nullptr);
    node->setTarget(nullptr);
    node->release();
}

// A null scene never matches, not even when the node's own target is null.
bool SceneThroughGrid::draws(const Node* scene) const { return _node && scene && _node->getTarget() == scene; }

void SceneThroughGrid::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_node) _node->visit(renderer, transform, flags);
}

void SceneThroughGrid::drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (draws(scene))
        draw(renderer, transform, flags);
    else
        scene->visit(renderer, transform, flags);
}

// --- TransitionScene ---

QUILLOMAR_TRANSITION_CREATE(TransitionScene)

TransitionScene::~TransitionScene() {
    // These balance the references taken through retainAssign in initWithDuration and
    // takeOutScene.
    safeRelease(_inScene);
    safeRelease(_outScene);
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    // Bringing itself in would make the transition hold a reference to itself, which would keep
    // its count from reaching zero. The test comes before anything is retained.
    if (scene == this || !Scene::init()) return false;
    _duration = duration;
    _finished = false;
    retainAssign(_inScene, scene);
    Scene* running = Director::getInstance()->getRunningScene();
    // With no usable running scene an empty one stands in, so later steps have an outgoing scene
    // to work on. It was never entered, and the isRunning tests in onEnter and onExit keep it from
    // being exited.
    if (!running || running == this) running = Scene::create();
    retainAssign(_outScene, running);
    sceneOrder();
    return true;
}

void TransitionScene::takeOutScene(Scene* leaving, bool cleanup) {
    // The director may have changed scenes since initWithDuration noted the running one, so the
    // scene that really leaves takes its place. Null, or the transition itself, keeps the earlier
    // choice.
    if (leaving && leaving != this) retainAssign(_outScene, leaving);
    _isSendCleanupToScene = cleanup;
}

bool TransitionScene::hasEntered(const Scene* scene) const {
    // _finished is set just before setNewScene hands over the incoming scene and is reset by
    // onEnter, so a transition cut short answers false here.
    return _finished && _enteredIn && scene && scene == _inScene && _inScene->isRunning();
}

void TransitionScene::runOn(Node* node, ActionInterval* action) {
    // A null node or action is skipped, so callers may pass on what an action's create gave them.
    // The tag lets onExit stop these actions and leave the scene's own running.
    if (!node || !action) return;
    action->setTag(kSceneActionTag);
    node->runAction(action);
}

void TransitionScene::onEnter() {
    // The order matters from here on: the transition must be running before its actions start, the
    // anchors must be read before startActions can change them, and the incoming scene must be
    // entered before actions are run on it.
    Scene::onEnter();
    _finished = false;
    // Stays off until onExit turns it on again.
    getEventDispatcher()->setEnabled(false);
    // The anchors as found: given back when the transition ends.
    if (_outScene) {
        _outAnchor = _outScene->getAnchorPoint();
        // The outgoing scene is only told that its exit begins. It keeps running under the
        // transition, and its onExit waits for the transition's own.
        if (_outScene->isRunning()) _outScene->onExitTransitionDidStart();
    }
    // An incoming scene already running (held by the transition this one
    // replaces) is that one's to exit.
    _enteredIn = _inScene && !_inScene->isRunning();
    if (_inScene) _inAnchor = _inScene->getAnchorPoint();
    if (_enteredIn) _inScene->onEnter();
    startActions();
    // The transition's own clock, stopped with it when it leaves.
    ActionInterval* clock = sequence({DelayTime::create(_duration), CallFunc::create([this] { finish(); })});
    clock->setTag(kClockTag);
    runAction(clock);
}

void TransitionScene::onExit() {
    Scene::onExit();
    getEventDispatcher()->setEnabled(true);
    stopAllActionsByTag(kClockTag);
    // stopActions comes before the scenes are restored, so no helper node or action moves or hides
    // them afterwards.
    stopActions();
    for (Scene* scene : {_outScene, _inScene})
        if (scene) scene->stopAllActionsByTag(kSceneActionTag);
    // Restoring before the calls below means the scenes get their exit and entry callbacks with
    // their places and visibility already reset. After a normal finish this repeats the reset, and
    // also shows the outgoing scene again.
    restoreScenes();
    if (_outScene && _outScene->isRunning()) _outScene->onExit();
    // _enteredIn is true only when there is an incoming scene, so no null test is needed here.
    if (_enteredIn && _inScene->isRunning()) {
        // A finished transition leaves the incoming scene running and just completes its entry;
        // the director learns through hasEntered not to enter it a second time.
        if (_finished) {
            _inScene->onEnterTransitionDidFinish();
        } else {
            // Left before it finished: the incoming scene never comes on.
            _inScene->onExitTransitionDidStart();
            _inScene->onExit();
        }
    }
}

// A scene the director still holds (one that replaced the transition, say)
// is not cleaned up.
void TransitionScene::cleanup() {
    Scene::cleanup();
    Director* director = Director::getInstance();
    // A scene counts as left behind when it exists, is not running and is not on the director's
    // stack.
    auto leftBehind = [&](Scene* scene) {
        return scene && !scene->isRunning() && !director->isOnSceneStack(scene);
    };
    // The outgoing scene is cleaned up only if takeOutScene asked for it. When both scenes are the
    // same one, it is the scene coming on, so it is passed over.
    if (_isSendCleanupToScene && _outScene != _inScene && leftBehind(_outScene)) _outScene->cleanup();
    // After a finished transition the incoming scene belongs to the director. If the transition
    // was cut short, nothing else will bring the scene on, so its actions and timers are cleared
    // here.
    if (!_finished && leftBehind(_inScene)) _inScene->cleanup();
}

void TransitionScene::restoreScenes() {
    // Only the anchor returns to the value found on entering. Position, scale, rotation and
    // visibility take fixed values, so a scene that had others before the transition does not get
    // them back.
    auto restore = [](Scene* scene, const Vec2& anchor) {
        scene->setVisible(true);
        scene->setPosition(Vec2::ZERO);
        scene->setScale(1.0f);
        scene->setRotation(0.0f);
        scene->setAnchorPoint(anchor);
        scene->setAdditionalTransform(nullptr);
    };
    if (_inScene) restore(_inScene, _inAnchor);
    if (_outScene && _outScene != _inScene) restore(_outScene, _outAnchor);
}

// Only a running transition has anything to end.
void TransitionScene::finish() {
    // finish can be called from outside as well as by the clock, possibly before the transition
    // has entered or after it has left.
    if (!isRunning()) return;
    restoreScenes();
    // Must follow restoreScenes, which makes both scenes visible; the other way round the outgoing
    // scene would show again until the hand-over.
    hideOutShowIn();
    if (!_inScene) return;
    // At the next tick, outside the action that called: the director's
    // scene change lets this transition go.
    scheduleOnce([this](float) { setNewScene(); }, 0.0f, "TransitionScene::setNewScene");
}

void TransitionScene::setNewScene() {
    Director* director = Director::getInstance();
    // A tick has passed since finish, and another scene may have taken over in the meantime; in
    // that case this transition must not replace it.
    if (director->getRunningScene() != this || !_inScene) return;
    // Set before replaceScene, because onExit, cleanup and hasEntered all read it while the
    // director changes scenes.
    _finished = true;
    // finish hid the outgoing scene. It is shown again in case it is used later, for example when
    // it is still on the director's stack.
    if (_outScene) _outScene->setVisible(true);
    director->replaceScene(_inScene);
}

void TransitionScene::hideOutShowIn() {
    if (_inScene) _inScene->setVisible(true);
    // When both are the same scene, hiding it would undo the line above.
    if (_outScene && _outScene != _inScene) _outScene->setVisible(false);
}

void TransitionScene::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    Scene::draw(renderer, transform, flags);
    // The scene drawn first lies underneath. Neither scene is a child of the transition, so
    // without this method they would not be drawn at all.
    Scene* first = _isInSceneOnTop ? _outScene : _inScene;
    Scene* second = _isInSceneOnTop ? _inScene : _outScene;
    for (Scene* scene : {first, second})
        if (scene && scene != this) drawScene(scene, renderer, transform, flags);
}

void TransitionScene::drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags) {
    scene->visit(renderer, transform, flags);
}

// --- oriented ---

TransitionSceneOriented* TransitionSceneOriented::create(float duration, Scene* scene, Orientation orientation) {
    return makeTransition<TransitionSceneOriented>(duration, scene, orientation);
}

bool TransitionSceneOriented::initWithDuration(float duration, Scene* scene, Orientation orientation) {
    // The base class refuses a transition as its own incoming scene, and then the orientation is
    // left as it was.
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    _orientation = orientation;
    return true;
}

// --- rotate and zoom, jump and zoom ---

QUILLOMAR_TRANSITION_CREATE(TransitionRotoZoom)

void TransitionRotoZoom::startActions() {
    // The halves do not overlap. With a duration of 2, the outgoing scene shrinks to 0.001 while
    // making two full turns (720 degrees) in the first second; the incoming one waits that second,
    // then grows to 1 with the same two turns.
    const float half = _duration / 2;
    if (_inScene) {
        _inScene->setScale(0.001f);
        runOn(_inScene, sequence({DelayTime::create(half),
                                  Spawn::createWithTwoActions(ScaleTo::create(half, 1.0f), RotateBy::create(half, 720))}));
    }
    if (_outScene)
        runOn(_outScene, Spawn::createWithTwoActions(ScaleTo::create(half, 0.001f), RotateBy::create(half, 720)));
}

QUILLOMAR_TRANSITION_CREATE(TransitionJumpZoom)

void TransitionJumpZoom::startActions() {
    const Size size = winSize();
    // The steps take turns. With a duration of 4, the outgoing scene shrinks to half size in
    // second 1 and leaves to the left in two hops in second 2; the incoming one, waiting at half
    // size one window to the right, hops in during second 3 and grows to full size in second 4. On
    // a 480 wide window each hop is 120 high.
    const float quarter = _duration / 4;
    if (_inScene) {
        _inScene->setScale(0.5f);
        _inScene->setPosition(size.width, 0);
        runOn(_inScene, sequence({DelayTime::create(2 * quarter),
                                  JumpBy::create(quarter, Vec2(-size.width, 0), size.width / 4, 2),
                                  ScaleTo::create(quarter, 1.0f)}));
    }
    if (_outScene)
        runOn(_outScene, sequence({ScaleTo::create(quarter, 0.5f),
                                   JumpBy::create(quarter, Vec2(-size.width, 0), size.width / 4, 2)}));
}

// --- move in ---

QUILLOMAR_TRANSITION_CREATE(TransitionMoveInL)
QUILLOMAR_TRANSITION_CREATE(TransitionMoveInR)
QUILLOMAR_TRANSITION_CREATE(TransitionMoveInT)
QUILLOMAR_TRANSITION_CREATE(TransitionMoveInB)

ActionInterval* TransitionMoveInL::action() { return MoveTo::create(_duration, Vec2::ZERO); }

// A rate of 2 makes the move fast at first and slow at the end: after a quarter of the time, half
// the way is done (the square root of 0.25).
ActionInterval* TransitionMoveInL::easeActionWithAction(ActionInterval* action) { return EaseOut::create(action, 2.0f); }

// Each offset puts the scene exactly one window away, just out of sight. On a 480x320 window the
// scene starts at (-480, 0) here, and the top variant at (0, 320).
Vec2 TransitionMoveInL::startOffset(const Size& size) const { return Vec2(-size.width, 0); }
Vec2 TransitionMoveInR::startOffset(const Size& size) const { return Vec2(size.width, 0); }
Vec2 TransitionMoveInT::startOffset(const Size& size) const { return Vec2(0, size.height); }
Vec2 TransitionMoveInB::startOffset(const Size& size) const { return Vec2(0, -size.height); }

void TransitionMoveInL::startActions() {
    if (!_inScene) return;
    // The place must be set before the action starts, because MoveTo goes from wherever the scene
    // is then to the origin. That is why the subclasses need to change only startOffset.
    _inScene->setPosition(startOffset(winSize()));
    runOn(_inScene, easeActionWithAction(action()));
}

// --- slide in ---

QUILLOMAR_TRANSITION_CREATE(TransitionSlideInL)
QUILLOMAR_TRANSITION_CREATE(TransitionSlideInR)
QUILLOMAR_TRANSITION_CREATE(TransitionSlideInB)
QUILLOMAR_TRANSITION_CREATE(TransitionSlideInT)

Vec2 TransitionSlideInL::startOffset(const Size& size) const { return Vec2(-size.width, 0); }
Vec2 TransitionSlideInR::startOffset(const Size& size) const { return Vec2(size.width, 0); }
Vec2 TransitionSlideInB::startOffset(const Size& size) const { return Vec2(0, -size.height); }
Vec2 TransitionSlideInT::startOffset(const Size& size) const { return Vec2(0, size.height); }

// The move is relative, so the same one suits both scenes. On a 480 wide window the incoming scene
// goes from -480 to 0 and the outgoing one from 0 to 480, edge to edge throughout.
ActionInterval* TransitionSlideInL::action() { return MoveBy::create(_duration, -startOffset(winSize())); }

ActionInterval* TransitionSlideInL::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

void TransitionSlideInL::startActions() {
    if (_inScene) {
        _inScene->setPosition(startOffset(winSize()));
        runOn(_inScene, easeActionWithAction(action()));
    }
    // action() is called again because an action instance serves one target at a time. When both
    // are the same scene, a second move would carry it past its place, so it is left out.
    if (_outScene && _outScene != _inScene) runOn(_outScene, easeActionWithAction(action()));
}

// --- shrink and grow ---

QUILLOMAR_TRANSITION_CREATE(TransitionShrinkGrow)

ActionInterval* TransitionShrinkGrow::easeActionWithAction(ActionInterval* action) {
    return EaseOut::create(action, 2.0f);
}

void TransitionShrinkGrow::startActions() {
    if (_inScene) {
        _inScene->setScale(0.001f);
        // Scaling works about the anchor, so the incoming scene grows from a point two thirds
        // across the window and the outgoing one shrinks towards a point one third across: 320 and
        // 160 on a 480 wide window. restoreScenes gives the old anchors back.
        _inScene->setAnchorPoint(Vec2(2 / 3.0f, 0.5f));
        runOn(_inScene, easeActionWithAction(ScaleTo::create(_duration, 1.0f)));
    }
    if (_outScene && _outScene != _inScene) {
        _outScene->setAnchorPoint(Vec2(1 / 3.0f, 0.5f));
        runOn(_outScene, easeActionWithAction(ScaleTo::create(_duration, 0.01f)));
    }
}

// --- flips ---

#define QUILLOMAR_FLIP_CREATE(Class, defaultOrientation)                                         \
    Class* Class::create(float duration, Scene* scene) {                                         \
        return makeTransition<Class>(duration, scene, Orientation::defaultOrientation);            \
    }                                                                                            \
    Class* Class::create(float duration, Scene* scene, Orientation orientation) {                \
        return makeTransition<Class>(duration, scene, orientation);                                \
    }
// LEFT_OVER and UP_OVER are both 0, RIGHT_OVER and DOWN_OVER both 1, so one startActions serves
// every axis. By default the horizontal and angular flips therefore turn the second way, and the
// vertical ones the first.
QUILLOMAR_FLIP_CREATE(TransitionFlipX, RIGHT_OVER)
QUILLOMAR_FLIP_CREATE(TransitionFlipY, UP_OVER)
QUILLOMAR_FLIP_CREATE(TransitionFlipAngular, RIGHT_OVER)
QUILLOMAR_FLIP_CREATE(TransitionZoomFlipX, RIGHT_OVER)
QUILLOMAR_FLIP_CREATE(TransitionZoomFlipY, UP_OVER)
QUILLOMAR_FLIP_CREATE(TransitionZoomFlipAngular, RIGHT_OVER)
#undef QUILLOMAR_FLIP_CREATE

void TransitionFlipX::startActions() {
    const float half = _duration / 2;
    // The second way (1) turns the other way round.
    const bool other = static_cast<int>(_orientation) == 1;
    const float inAngleZ = other ? 90 : 270;
    const float inDeltaZ = other ? 90 : -90;
    const float outDeltaZ = other ? -90 : 90;
    // Makes a fresh half-length turn on each call, since the two scenes need separate actions.
    // toScale counts only in the zoom flips, where the scale runs alongside the orbit.
    auto turn = [&](float angleZ, float deltaZ, float toScale) -> FiniteTimeAction* {
        ActionInterval* orbit = OrbitCamera::create(half, 1, 0, angleZ, deltaZ, angleX(), 0);
        if (!zooms()) return orbit;
        return Spawn::createWithTwoActions(orbit, ScaleTo::create(half, toScale));
    };
    if (_inScene) {
        // Hidden until Show at the half. With a duration of 2 the incoming scene waits out the
        // first second unseen, then turns in during the next, just as the outgoing one has been
        // hidden.
        _inScene->setVisible(false);
        if (zooms()) _inScene->setScale(0.5f);
        runOn(_inScene, sequence({DelayTime::create(half), Show::create(), turn(inAngleZ, inDeltaZ, 1.0f)}));
    }
    if (_outScene && _outScene != _inScene)
        runOn(_outScene, sequence({turn(0, outDeltaZ, 0.5f), Hide::create(), DelayTime::create(half)}));
}

// --- fade through a colour ---

QUILLOMAR_TRANSITION_CREATE(TransitionFade)

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return makeTransition<TransitionFade>(duration, scene, color);
}

TransitionFade::~TransitionFade() { safeRelease(_layer); }

bool TransitionFade::initWithDuration(float duration, Scene* scene) {
    return initWithDuration(duration, scene, Color3B::BLACK);
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    // Alpha starts at 0, so the layer is invisible when it is added and covers nothing until
    // FadeIn raises it.
    _color = Color4B(color.r, color.g, color.b, 0);
    return true;
}

void TransitionFade::startActions() {
    // Lets go of a layer left from an earlier start, which the assignment below would otherwise
    // leak.
    stopActions();
    _layer = LayerColor::create(_color);
    _layer->retain();
    if (_inScene) _inScene->setVisible(false);
    // The scenes are drawn in the transition's own draw, and children with a positive order are
    // visited after that, so the layer covers both.
    addChild(_layer, 2);
    const float half = _duration / 2;
    // The scenes are swapped between the two fades, when the colour is fully opaque, so the change
    // itself is not seen.
    _layer->runAction(sequence({FadeIn::create(half), CallFunc::create([this] { hideOutShowIn(); }),
                                FadeOut::create(half)}));
}

void TransitionFade::stopActions() {
    LayerColor* layer = _layer;
    if (!layer) return;
    // Clearing the member first makes getLayer answer null at once and a repeated call harmless;
    // the destructor then has nothing left to release.
    _layer = nullptr;
    layer->stopAllActions();
    layer->removeFromParentAndCleanup(true);
    layer->release();
}

// --- cross-fade ---

QUILLOMAR_TRANSITION_CREATE(TransitionCrossFade)

TransitionCrossFade::~TransitionCrossFade() {
    safeRelease(_inTexture);
    safeRelease(_outTexture);
}

void TransitionCrossFade::startActions() {
    stopActions();
    const Size size = winSize();
    // Draws a scene once into a texture and returns it retained, or null when no texture could be
    // made. Being a still, it does not show what the scene does later in the fade. A null scene
    // gives a plain black picture.
    auto picture = [&](Scene* scene) {
        RenderTexture* texture = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
        if (!texture) return texture;
        texture->retain();
        // Its picture is centred on it.
        texture->setPosition(size.width / 2, size.height / 2);
        texture->beginWithClear(0, 0, 0, 1);
        if (scene) scene->visit();
        texture->end();
        return texture;
    };
    _inTexture = picture(_inScene);
    _outTexture = picture(_outScene);
    // Added before the outgoing picture, with the same order, so it lies underneath and shows
    // through as the other fades.
    if (_inTexture) addChild(_inTexture);
    if (_outTexture) {
        addChild(_outTexture);
        // The picture is no node of the tree, so never running: its fade is
        // added unpaused.
        if (Sprite* sprite = _outTexture->getSprite()) {
            sprite->setOpacity(255);
            if (ActionInterval* fade = FadeTo::create(_duration, 0)) getActionManager()->addAction(fade, sprite, false);
        }
    }
}

void TransitionCrossFade::stopActions() {
    for (RenderTexture** slot : {&_inTexture, &_outTexture}) {
        RenderTexture* texture = *slot;
        if (!texture) continue;
        *slot = nullptr;
        // The fade was given straight to the action manager for this sprite, so removing the
        // texture node from the tree would not end it. It must go before the texture is released.
        if (Sprite* sprite = texture->getSprite()) getActionManager()->removeAllActionsFromTarget(sprite);
        texture->removeFromParentAndCleanup(true);
        texture->release();
    }
}

// The pictures are children; the scenes themselves are not drawn.
void TransitionCrossFade::drawScene(Scene*, Renderer*, const Mat4&, uint32_t) {}

// --- tiles off ---

QUILLOMAR_TRANSITION_CREATE(TransitionTurnOffTiles)

ActionInterval* TransitionTurnOffTiles::easeActionWithAction(ActionInterval* action) { return action; }

void TransitionTurnOffTiles::startActions() {
    // The outgoing scene is on top here (see sceneOrder), so each tile that goes out uncovers the
    // incoming scene, which is drawn plainly beneath. Without an outgoing scene no grid is made
    // and the clock alone ends the transition.
    if (_outScene) _grid.start(_outScene, easeActionWithAction(TurnOffTiles::create(_duration, tileGridSize())));
}

void TransitionTurnOffTiles::stopActions() { _grid.stop(); }

void TransitionTurnOffTiles::drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags) {
    _grid.drawScene(scene, renderer, transform, flags);
}

// --- split columns and rows ---

QUILLOMAR_TRANSITION_CREATE(TransitionSplitCols)
QUILLOMAR_TRANSITION_CREATE(TransitionSplitRows)

ActionInterval* TransitionSplitCols::action() { return SplitCols::create(_duration / 2, 3); }
// Each half of the transition uses one such action, hence half the duration; 3 is the number of
// rows.
ActionInterval* TransitionSplitRows::action() { return SplitRows::create(_duration / 2, 3); }

ActionInterval* TransitionSplitCols::easeActionWithAction(ActionInterval* action) {
    // The easing wraps the whole sequence, not each half. It is symmetric, passing through one
    // half at half time, so the swap of scenes still falls in the middle.
    return EaseInOut::create(action, 3.0f);
}

void TransitionSplitCols::startActions() {
    if (_inScene) _inScene->setVisible(false);
    ActionInterval* split = action();
    // action() is called a second time because the reversed half needs an instance of its own; the
    // first is already a step of the sequence.
    ActionInterval* back = split ? ReverseTime::create(action()) : nullptr;
    if (!split || !back) return;
    // The outgoing scene splits away, then the incoming one closes in.
    _grid.start(_outScene ? _outScene : _inScene,
                easeActionWithAction(sequence({split, CallFunc::create([this] {
                                                   // Both lines are needed: one changes which scene is
                                                   // visible, the other which scene the grid node
                                                   // draws. The incoming scene was hidden at the start
                                                   // and would otherwise stay so until finish.
                                                   hideOutShowIn();
                                                   _grid.setScene(_inScene);
                                               }),
                                               back})));
}

void TransitionSplitCols::stopActions() { _grid.stop(); }

void TransitionSplitCols::drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // While the grid node exists, only its target is drawn and the other scene is left out, so the
    // gaps between the strips do not show it. Once the node is gone, both are drawn plainly. The
    // tile transitions differ: they draw the other scene as well.
    if (_grid.draws(scene))
        _grid.draw(renderer, transform, flags);
    else if (!_grid.node())
        scene->visit(renderer, transform, flags);
}

// --- tile fades ---

QUILLOMAR_TRANSITION_CREATE(TransitionFadeTR)
QUILLOMAR_TRANSITION_CREATE(TransitionFadeBL)
QUILLOMAR_TRANSITION_CREATE(TransitionFadeUp)
QUILLOMAR_TRANSITION_CREATE(TransitionFadeDown)

ActionInterval* TransitionFadeTR::actionWithSize(const Size& size) { return FadeOutTRTiles::create(_duration, size); }
// The subclasses replace only the tile action; the grid size, the easing and the drawing stay
// those of TransitionFadeTR.
ActionInterval* TransitionFadeBL::actionWithSize(const Size& size) { return FadeOutBLTiles::create(_duration, size); }
ActionInterval* TransitionFadeUp::actionWithSize(const Size& size) { return FadeOutUpTiles::create(_duration, size); }
ActionInterval* TransitionFadeDown::actionWithSize(const Size& size) {
    return FadeOutDownTiles::create(_duration, size);
}

ActionInterval* TransitionFadeTR::easeActionWithAction(ActionInterval* action) { return action; }

void TransitionFadeTR::startActions() {
    // The tiles fade over the full duration and uncover the incoming scene beneath, since
    // sceneOrder puts the outgoing one on top.
    if (_outScene) _grid.start(_outScene, easeActionWithAction(actionWithSize(tileGridSize())));
}

void TransitionFadeTR::stopActions() { _grid.stop(); }

void TransitionFadeTR::drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags) {
    _grid.drawScene(scene, renderer, transform, flags);
}

} // namespace cocos2d
