/*
 * Runs the frame loop around one lazily created instance that holds references to a scheduler, an
 * event dispatcher and the view. Each mainLoop call first honours a pending end or restart, then
 * either polls events for a stopped director or draws a frame: measure the time step, run the
 * scheduler, poll events, clear and swap the buffers. The current autorelease pool is emptied
 * after the frame. The end and restart calls only set flags, which keeps the teardown out of the
 * frame that asked for it.
 */
#include "base/Director.h"

#include <GL/glew.h>

#include <chrono>

#include "base/AutoreleasePool.h"
#include "base/EventDispatcher.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"
#include "platform/Application.h"
#include "platform/GLView.h"

namespace cocos2d {

static Director* s_director = nullptr;

Director* Director::getInstance() {
    if (!s_director) s_director = new Director();
    return s_director;
}

Director* Director::getInstanceIfAlive() { return s_director; }

Director::Director() : _scheduler(new Scheduler()), _eventDispatcher(new EventDispatcher()) {}

Director::~Director() {
    safeRelease(_eventDispatcher);
    safeRelease(_scheduler);
    safeRelease(_openGLView);
    if (s_director == this) s_director = nullptr;
}

void Director::setOpenGLView(GLView* view) {
    if (view == _openGLView) return;
    if (view) view->retain();
    safeRelease(_openGLView);
    _openGLView = view;
    if (_openGLView) startAnimation();
}

void Director::setAnimationInterval(float interval) {
    _animationInterval = interval;
    // While stopped, the interval is only stored; the next startAnimation passes it to the
    // application.
    if (!_invalid) {
        stopAnimation();
        startAnimation();
    }
}

void Director::startAnimation() {
    // A negative time means there is no previous frame, so the first step is 0 and the time spent
    // stopped is not counted.
    _lastUpdate = -1.0;
    _invalid = false;
    if (Application* app = Application::getInstance()) app->setAnimationInterval(_animationInterval);
}

void Director::stopAnimation() { _invalid = true; }

void Director::end() { _purgeDirectorInNextLoop = true; }

void Director::restart() { _restartDirectorInNextLoop = true; }

void Director::mainLoop() {
    if (_purgeDirectorInNextLoop) {
        // Cleared before the purge, which may destroy this object; hence also the return straight
        // after. A restart requested as well is not reached in this call.
        _purgeDirectorInNextLoop = false;
        purgeDirector();
        return;
    }
    if (_restartDirectorInNextLoop) {
        _restartDirectorInNextLoop = false;
        restartDirector();
    }
    if (_invalid) {
        // A stopped director still listens, so the window can come back.
        if (_openGLView) _openGLView->pollEvents();
        return;
    }
    drawScene();
    PoolManager::getInstance()->getCurrentPool()->clear();
}

static double nowSeconds() {
    using namespace std::chrono;
    // The steady clock is not moved by changes to the system time.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Director::calculateDeltaTime() {
    double now = nowSeconds();
    _deltaTime = _lastUpdate < 0 ? 0.0f : static_cast<float>(now - _lastUpdate);
    if (_deltaTime < 0) _deltaTime = 0;
    _lastUpdate = now;
}

void Director::drawScene() {
    calculateDeltaTime();
    _scheduler->update(_deltaTime);
    if (_openGLView) _openGLView->pollEvents();
    if (_openGLView && _openGLView->isOpenGLReady()) {
        glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        _openGLView->swapBuffers();
    }
    ++_totalFrames;
}

void Director::reset() {
    _scheduler->unscheduleAll();
    _eventDispatcher->removeAllEventListeners();
    _scheduler->setTimeScale(1.0f);
}

void Director::purgeDirector() {
    reset();
    stopAnimation();
    if (_openGLView) _openGLView->end();
    PoolManager::getInstance()->getCurrentPool()->clear();
    // Must stay last: if this was the final reference, the destructor runs here and resets
    // s_director, so that getInstance builds a new director.
    release();
}

void Director::restartDirector() {
    reset();
    PoolManager::getInstance()->getCurrentPool()->clear();
    startAnimation();
    if (ScriptEngineProtocol* engine = ScriptEngineManager::currentEngine()) {
        // Sent after the reset, which would otherwise wipe the callbacks and listeners that the
        // script registers in response.
        EngineScriptEvent event{kRestartGame, nullptr};
        engine->dispatchScriptEvent(&event);
    }
}

} // namespace cocos2d
