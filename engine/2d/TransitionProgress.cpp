/*
 * Reveals one scene over another by drawing one of them into a texture and running a progress
 * timer over that picture. startActions takes the picture, asks the subclass for its timer and
 * animates the percentage; picturesInScene decides which scene is pictured and whether the timer
 * grows. While the timer exists, drawScene leaves out the pictured scene, and stopActions gives up
 * both timer and texture.
 */
#include "2d/TransitionProgress.h"

#include "2d/Director.h"
#include "2d/ProgressTimer.h"
#include "2d/RenderTexture.h"
#include "actions/ActionProgressTimer.h"

namespace cocos2d {

namespace {

// A timer over the texture's picture, over the whole window.
ProgressTimer* timerOver(RenderTexture* texture, ProgressTimer::Type type) {
    ProgressTimer* timer = ProgressTimer::create(texture ? texture->getSprite() : nullptr);
    if (!timer) return nullptr;
    timer->setType(type);
    const Size size = Director::getInstance()->getWinSize();
    timer->setPosition(size.width / 2, size.height / 2);
    timer->setAnchorPoint(Vec2(0.5f, 0.5f));
    return timer;
}

ProgressTimer* barTimer(RenderTexture* texture, const Vec2& midpoint, const Vec2& rate) {
    ProgressTimer* timer = timerOver(texture, ProgressTimer::Type::BAR);
    if (!timer) return nullptr;
    timer->setMidpoint(midpoint);
    timer->setBarChangeRate(rate);
    return timer;
}

} // namespace

QUILLOMAR_TRANSITION_CREATE(TransitionProgress)

TransitionProgress::~TransitionProgress() {
    safeRelease(_timer);
    safeRelease(_texture);
}

// Without a timer startActions returns early, and drawScene then draws whichever scene it is
// given.
ProgressTimer* TransitionProgress::progressTimerNodeWithRenderTexture(RenderTexture*) { return nullptr; }

void TransitionProgress::startActions() {
    // A second start first drops the timer and texture of the one before, whose pointers are
    // overwritten below.
    stopActions();
    const Size size = Director::getInstance()->getWinSize();
    Scene* pictured = picturesInScene() ? _inScene : _outScene;
    _texture = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!_texture) return;
    _texture->retain();
    // The visit must fall between begin and end to land in the texture; the opaque black shows
    // wherever the scene draws nothing.
    _texture->beginWithClear(0, 0, 0, 1);
    if (pictured) pictured->visit();
    _texture->end();
    // The picture stands for the outgoing scene, so the incoming one shows
    // around it.
    if (pictured == _outScene) hideOutShowIn();
    _timer = progressTimerNodeWithRenderTexture(_texture);
    if (!_timer) return;
    _timer->retain();
    const bool grows = picturesInScene();
    // Set before the timer joins the tree, so that it already has the action's starting value: 0
    // when growing, 100 when shrinking.
    _timer->setPercentage(grows ? 0.0f : 100.0f);
    addChild(_timer, 2);
    _timer->runAction(ProgressFromTo::create(_duration, grows ? 0.0f : 100.0f, grows ? 100.0f : 0.0f));
}

void TransitionProgress::stopActions() {
    if (ProgressTimer* timer = _timer) {
        // Cleared first, so that drawScene and getProgressTimer no longer see a timer that is
        // being taken down. The reference taken in startActions keeps it alive through the removal
        // and is given back last.
        _timer = nullptr;
        timer->stopAllActions();
        timer->removeFromParentAndCleanup(true);
        timer->release();
    }
    safeRelease(_texture);
}

// While the timer runs, the pictured scene shows only through it.
void TransitionProgress::drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_timer && scene == (picturesInScene() ? _inScene : _outScene)) return;
    scene->visit(renderer, transform, flags);
}

QUILLOMAR_TRANSITION_CREATE(TransitionProgressRadialCCW)
ProgressTimer* TransitionProgressRadialCCW::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    ProgressTimer* timer = timerOver(texture, ProgressTimer::Type::RADIAL);
    if (timer) timer->setReverseDirection(false);
    return timer;
}

QUILLOMAR_TRANSITION_CREATE(TransitionProgressRadialCW)
ProgressTimer* TransitionProgressRadialCW::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    ProgressTimer* timer = timerOver(texture, ProgressTimer::Type::RADIAL);
    if (timer) timer->setReverseDirection(true);
    return timer;
}

QUILLOMAR_TRANSITION_CREATE(TransitionProgressHorizontal)
ProgressTimer* TransitionProgressHorizontal::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    // Only the width changes, and it does so towards the right edge: at 25 % the right quarter of
    // the outgoing picture is left.
    return barTimer(texture, Vec2(1, 0), Vec2(1, 0));
}

QUILLOMAR_TRANSITION_CREATE(TransitionProgressVertical)
ProgressTimer* TransitionProgressVertical::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    // Only the height changes, and the outgoing picture sinks towards the bottom edge.
    return barTimer(texture, Vec2(0, 0), Vec2(0, 1));
}

QUILLOMAR_TRANSITION_CREATE(TransitionProgressInOut)
ProgressTimer* TransitionProgressInOut::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    // The same timer as TransitionProgressOutIn's; picturesInScene makes this one grow with the
    // incoming scene instead of shrinking.
    return barTimer(texture, Vec2(0.5f, 0.5f), Vec2(1, 1));
}

QUILLOMAR_TRANSITION_CREATE(TransitionProgressOutIn)
ProgressTimer* TransitionProgressOutIn::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return barTimer(texture, Vec2(0.5f, 0.5f), Vec2(1, 1));
}

} // namespace cocos2d
