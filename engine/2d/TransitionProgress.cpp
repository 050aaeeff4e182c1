#include "2d/TransitionProgress.h"

#include "2d/ProgressTimer.h"
#include "2d/RenderTexture.h"
#include "actions/ActionProgressTimer.h"
#include "base/Director.h"

namespace cocos2d {

namespace {

template <class T>
T* makeProgress(float duration, Scene* scene) {
    return createAutoreleased<T>([&](T* made) { return made->initWithDuration(duration, scene); });
}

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

TransitionProgress* TransitionProgress::create(float duration, Scene* scene) {
    return makeProgress<TransitionProgress>(duration, scene);
}

TransitionProgress::~TransitionProgress() {
    safeRelease(_timer);
    safeRelease(_texture);
}

ProgressTimer* TransitionProgress::progressTimerNodeWithRenderTexture(RenderTexture*) { return nullptr; }

void TransitionProgress::startActions() {
    stopActions();
    const Size size = Director::getInstance()->getWinSize();
    Scene* pictured = picturesInScene() ? _inScene : _outScene;
    _texture = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!_texture) return;
    _texture->retain();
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
    _timer->setPercentage(grows ? 0.0f : 100.0f);
    addChild(_timer, 2);
    _timer->runAction(ProgressFromTo::create(_duration, grows ? 0.0f : 100.0f, grows ? 100.0f : 0.0f));
}

void TransitionProgress::stopActions() {
    if (ProgressTimer* timer = _timer) {
        _timer = nullptr;
        timer->stopAllActions();
        timer->removeFromParentAndCleanup(true);
        timer->release();
    }
    safeRelease(_texture);
    _texture = nullptr;
}

// While the timer runs, the pictured scene shows only through it.
void TransitionProgress::drawScene(Scene* scene, Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_timer && scene == (picturesInScene() ? _inScene : _outScene)) return;
    scene->visit(renderer, transform, flags);
}

TransitionProgressRadialCCW* TransitionProgressRadialCCW::create(float duration, Scene* scene) {
    return makeProgress<TransitionProgressRadialCCW>(duration, scene);
}
ProgressTimer* TransitionProgressRadialCCW::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    ProgressTimer* timer = timerOver(texture, ProgressTimer::Type::RADIAL);
    if (timer) timer->setReverseDirection(false);
    return timer;
}

TransitionProgressRadialCW* TransitionProgressRadialCW::create(float duration, Scene* scene) {
    return makeProgress<TransitionProgressRadialCW>(duration, scene);
}
ProgressTimer* TransitionProgressRadialCW::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    ProgressTimer* timer = timerOver(texture, ProgressTimer::Type::RADIAL);
    if (timer) timer->setReverseDirection(true);
    return timer;
}

TransitionProgressHorizontal* TransitionProgressHorizontal::create(float duration, Scene* scene) {
    return makeProgress<TransitionProgressHorizontal>(duration, scene);
}
ProgressTimer* TransitionProgressHorizontal::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return barTimer(texture, Vec2(1, 0), Vec2(1, 0));
}

TransitionProgressVertical* TransitionProgressVertical::create(float duration, Scene* scene) {
    return makeProgress<TransitionProgressVertical>(duration, scene);
}
ProgressTimer* TransitionProgressVertical::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return barTimer(texture, Vec2(0, 0), Vec2(0, 1));
}

TransitionProgressInOut* TransitionProgressInOut::create(float duration, Scene* scene) {
    return makeProgress<TransitionProgressInOut>(duration, scene);
}
ProgressTimer* TransitionProgressInOut::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return barTimer(texture, Vec2(0.5f, 0.5f), Vec2(1, 1));
}

TransitionProgressOutIn* TransitionProgressOutIn::create(float duration, Scene* scene) {
    return makeProgress<TransitionProgressOutIn>(duration, scene);
}
ProgressTimer* TransitionProgressOutIn::progressTimerNodeWithRenderTexture(RenderTexture* texture) {
    return barTimer(texture, Vec2(0.5f, 0.5f), Vec2(1, 1));
}

} // namespace cocos2d
