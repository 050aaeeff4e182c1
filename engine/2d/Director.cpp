#include "2d/Director.h"

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "2d/AnimationCache.h"
#include "2d/EventDispatcher.h"
#include "2d/Label.h"
#include "2d/Scene.h"
#include "2d/SpriteFrameCache.h"
#include "2d/Transition.h"
#include "3d/Animation3D.h"
#include "3d/Sprite3D.h"
#include "actions/ActionManager.h"
#include "base/AutoreleasePool.h"
#include "base/Console.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"
#include "network/Downloader.h"
#include "network/HttpClient.h"
#include "platform/Application.h"
#include "platform/GLView.h"
#include "platform/Image.h"
#include "renderer/Configuration.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLProgramState.h"
#include "renderer/GLStateCache.h"
#include "renderer/Renderer.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

static Director* s_director = nullptr;

Director* Director::getInstance() {
    if (!s_director) {
        s_director = new Director();
        setCurrent(s_director);
    }
    return s_director;
}

Director* Director::getInstanceIfAlive() { return s_director; }

Director::Director()
    : _scheduler(new Scheduler()), _actionManager(new ActionManager()), _eventDispatcher(new EventDispatcher()),
      _textureCache(new TextureCache()), _renderer(new Renderer()) {
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
    init();
}

Director::~Director() {
    // While the view's context, which holds its buffers, is still there.
    delete _renderer;
    _renderer = nullptr;
    safeRelease(_notificationNode);
    safeRelease(_statsLabel);
    safeRelease(_runningScene);
    _nextScene = nullptr;
    _scenesStack.clear();
    safeRelease(_textureCache);
    safeRelease(_eventDispatcher);
    // Someone else may keep the scheduler.
    _scheduler->unscheduleUpdate(_actionManager);
    safeRelease(_actionManager);
    safeRelease(_scheduler);
    safeRelease(_openGLView);
    if (s_director == this) {
        s_director = nullptr;
        setCurrent(nullptr);
    }
}

bool Director::init() {
    setDefaultValues();
    resetMatrixStack();
    return true;
}

void Director::setOpenGLView(GLView* view) {
    if (view == _openGLView) return;
    if (view) view->retain();
    safeRelease(_openGLView);
    _openGLView = view;
    if (!_openGLView) return;
    _winSizeInPoints = _openGLView->getDesignResolutionSize();
    Configuration::getInstance()->gatherGPUInfo();
    setGLDefaultValues();
    startAnimation();
}

void Director::viewResized() {
    if (!_openGLView) return;
    _winSizeInPoints = _openGLView->getDesignResolutionSize();
    setGLDefaultValues();
}

void Director::setAnimationInterval(float interval) {
    _animationInterval = interval;
    if (!_invalid) {
        stopAnimation();
        startAnimation();
    }
}

void Director::startAnimation() {
    _lastUpdate = -1.0;
    _invalid = false;
    if (Application* app = Application::getInstance()) app->setAnimationInterval(_animationInterval);
}

void Director::stopAnimation() { _invalid = true; }

void Director::pause() {
    if (_paused) return;
    _oldAnimationInterval = _animationInterval;
    // Nothing moves while paused: draw less often.
    setAnimationInterval(1.0f / 4.0f);
    _paused = true;
}

void Director::resume() {
    if (!_paused) return;
    setAnimationInterval(_oldAnimationInterval);
    _paused = false;
    _deltaTime = 0.0f;
    // The time spent paused is no frame's delta.
    _nextDeltaTimeZero = true;
}

void Director::end() { _purgeDirectorInNextLoop = true; }

void Director::restart() { _restartDirectorInNextLoop = true; }

// A frame asked for from inside a frame (a script calling mainLoop or
// drawScene from a callback) is ignored: it would draw, drain the pool or
// purge the director under the frame that is running.
void Director::mainLoop() {
    if (_inFrame) return;
    _inFrame = true;
    if (_purgeDirectorInNextLoop) {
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
    } else {
        drawFrame();
    }
    // Input handlers autorelease too, so the pool drains on stopped frames.
    PoolManager::getInstance()->getCurrentPool()->clear();
    _inFrame = false;
}

static double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Director::calculateDeltaTime() {
    double now = nowSeconds();
    if (_nextDeltaTimeZero || _lastUpdate < 0) {
        _deltaTime = 0.0f;
        _nextDeltaTimeZero = false;
    } else {
        _deltaTime = static_cast<float>(now - _lastUpdate);
        if (_deltaTime < 0) _deltaTime = 0;
    }
    _lastUpdate = now;
}

void Director::measureFrame(double frameStart) {
    _secondsPerFrame = static_cast<float>(nowSeconds() - frameStart);
    ++_framesInRate;
    _rateInterval += _deltaTime;
    if (_rateInterval >= 0.1f) {
        _frameRate = static_cast<float>(_framesInRate) / _rateInterval;
        _framesInRate = 0;
        _rateInterval = 0.0f;
        _rateMeasured = true;
    }
}

void Director::drawStats() {
    if (!glReady()) return;
    if (!_statsLabel) {
        _statsLabel = Label::createWithSystemFont("", "DejaVu Sans Mono", 14);
        if (!_statsLabel) return;
        _statsLabel->retain();
        _statsLabel->setAnchorPoint(Vec2::ZERO);
        _statsLabel->enableShadow(Color4B::BLACK, Size(1, -1));
        _rateMeasured = true;
    }
    // New text ten times a second, as the rate is measured: a label's text is
    // drawn into a texture anew at each change.
    if (_rateMeasured) {
        _rateMeasured = false;
        char text[128];
        std::snprintf(text, sizeof text, "GL verts: %7zu\nGL calls: %7u\n%.1f fps / %.3f s", _drawnVertices,
                      _drawnBatches, _frameRate, _secondsPerFrame);
        _statsLabel->setString(text);
    }
    Vec2 origin = getVisibleOrigin();
    _statsLabel->setPosition(origin.x + 4, origin.y + 4);
    _statsLabel->visit(_renderer, Mat4::IDENTITY, 0);
    _renderer->render();
}

void Director::saveFrame() {
    std::string path;
    path.swap(_framePath);
    if (!glReady()) {
        log("Director: no GL context, so no frame is saved to %s", path.c_str());
        return;
    }
    const float zoom = _openGLView->getFrameZoomFactor();
    const int wide = static_cast<int>(_openGLView->getFrameSize().width * zoom);
    const int high = static_cast<int>(_openGLView->getFrameSize().height * zoom);
    if (wide <= 0 || high <= 0) return;
    const auto rowBytes = static_cast<std::size_t>(wide) * 4;
    std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(high));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, wide, high, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows run bottom-up, an image's top-down.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < high; ++y)
        std::copy_n(pixels.data() + static_cast<std::size_t>(high - 1 - y) * rowBytes, rowBytes,
                    flipped.data() + static_cast<std::size_t>(y) * rowBytes);
    Image image;
    bool saved = image.initWithRawData(flipped.data(), static_cast<ssize_t>(flipped.size()), wide, high, 8) &&
                 image.saveToFile(path, true);
    if (saved)
        log("Director: saved the frame to %s", path.c_str());
    else
        log("Director: could not save the frame to %s", path.c_str());
}

bool Director::glReady() const { return _openGLView && _openGLView->isOpenGLReady(); }

void Director::drawScene() {
    if (_inFrame) return;
    _inFrame = true;
    drawFrame();
    _inFrame = false;
}

void Director::drawFrame() {
    double frameStart = nowSeconds();
    calculateDeltaTime();
    if (!_paused) _scheduler->update(_deltaTime);
    if (_openGLView) _openGLView->pollEvents();
    if (glReady()) {
        // A frame goes to the window (or the offscreen view's framebuffer),
        // whatever code run since the last one left bound.
        GL::bindFramebuffer(0);
        glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    if (_nextScene) setNextScene();
    pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    // The scene renders once per camera, and what is left renders below: the
    // figures are the sums of those renders.
    _renderer->resetDrawnTotals();
    if (Scene* scene = _runningScene) {
        scene->retain();
        scene->stepPhysicsAndNavigation(_deltaTime);
        scene->render(_renderer);
        scene->release();
    }
    if (Node* node = _notificationNode) {
        node->retain();
        node->visit(_renderer, Mat4::IDENTITY, 0);
        node->release();
    }
    _renderer->render();
    _drawnBatches = _renderer->getTotalDrawnBatches();
    _drawnVertices = _renderer->getTotalDrawnVertices();
    if (_displayStats) drawStats();
    popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    if (!_framePath.empty()) saveFrame();
    if (glReady()) _openGLView->swapBuffers();
    ++_totalFrames;
    measureFrame(frameStart);
}

// The scene stack.

void Director::runWithScene(Scene* scene) {
    if (!scene || _runningScene) return;
    pushScene(scene);
    startAnimation();
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    _sendCleanupToScene = false;
    _scenesStack.pushBack(scene);
    _nextScene = scene;
}

void Director::popScene() {
    if (_scenesStack.empty()) return;
    _scenesStack.popBack();
    if (_scenesStack.empty()) {
        _nextScene = nullptr;
        end();
        return;
    }
    _sendCleanupToScene = true;
    _nextScene = _scenesStack.back();
}

void Director::popToRootScene() { popToSceneStackLevel(1); }

void Director::popToSceneStackLevel(int level) {
    if (level < 0) return;
    if (level == 0) {
        end();
        return;
    }
    if (level >= _scenesStack.size()) return;
    // The running scene leaves at the next scene change, like any replaced one.
    if (_scenesStack.back() == _runningScene) _scenesStack.popBack();
    while (_scenesStack.size() > level) {
        Scene* current = _scenesStack.back();
        current->retain();
        _scenesStack.popBack();
        if (current == _nextScene) _nextScene = nullptr;
        if (current->isRunning()) current->onExit();
        current->cleanup();
        current->release();
    }
    if (_scenesStack.empty()) {
        _nextScene = nullptr;
        end();
        return;
    }
    _nextScene = _scenesStack.back();
    _sendCleanupToScene = true;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    // Before the first frame a scene may be set to run already: it is the
    // one replaced, and never runs.
    if (!_runningScene && _scenesStack.empty()) {
        runWithScene(scene);
        return;
    }
    if (scene == _nextScene) return;
    if (Scene* pending = _nextScene) {
        // The scene that never came on: it goes without having run.
        _nextScene = nullptr;
        pending->retain();
        if (pending->isRunning()) pending->onExit();
        pending->cleanup();
        pending->release();
    }
    _sendCleanupToScene = true;
    if (_scenesStack.empty())
        _scenesStack.pushBack(scene);
    else
        _scenesStack.replace(_scenesStack.size() - 1, scene);
    _nextScene = scene;
}

void Director::setNextScene() {
    Scene* next = _nextScene;
    _nextScene = nullptr;
    // Held through the calls below, which may change the stack.
    next->retain();
    Scene* previous = _runningScene;
    bool cleanupPrevious = _sendCleanupToScene;
    // A transition coming on exits the scene it replaces itself, when it
    // ends; a finished one has entered its incoming scene already. Any other
    // scene that follows a transition (one replacing it early) is entered.
    auto* leaving = dynamic_cast<TransitionScene*>(previous);
    auto* arriving = dynamic_cast<TransitionScene*>(next);
    const bool entered = leaving && leaving->hasEntered(next);
    if (arriving) arriving->takeOutScene(previous, cleanupPrevious);
    if (previous && !arriving) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        if (cleanupPrevious) previous->cleanup();
    }
    _runningScene = next;
    if (previous) previous->release();
    if (!entered) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

bool Director::isOnSceneStack(const Scene* scene) const {
    return scene && _scenesStack.contains(const_cast<Scene*>(scene));
}

void Director::setNotificationNode(Node* node) {
    if (node == _notificationNode) return;
    if (Node* old = _notificationNode) {
        _notificationNode = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    if (!node) return;
    node->retain();
    _notificationNode = node;
    node->onEnter();
    node->onEnterTransitionDidFinish();
}

// Sizes and coordinates.

Size Director::getWinSizeInPixels() const {
    return Size(_winSizeInPoints.width * _contentScaleFactor, _winSizeInPoints.height * _contentScaleFactor);
}

Size Director::getVisibleSize() const { return _openGLView ? _openGLView->getVisibleSize() : Size::ZERO; }

Vec2 Director::getVisibleOrigin() const { return _openGLView ? _openGLView->getVisibleOrigin() : Vec2::ZERO; }

void Director::setContentScaleFactor(float scaleFactor) { _contentScaleFactor = scaleFactor; }

// Whether the stacks hold the projection setProjection made for the window,
// which shows the z = 0 plane one to one.
bool Director::isWindowProjection() const {
    return _windowProjection && getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) == _windowProjectionMatrix &&
           getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW).isIdentity();
}

Vec2 Director::convertToGL(const Vec2& uiPoint) {
    const Size& size = _winSizeInPoints;
    Vec2 flipped(uiPoint.x, size.height - uiPoint.y);
    // Exact where it is known, rather than through a float inverse.
    if (size.width <= 0 || size.height <= 0 || isWindowProjection()) return flipped;
    Mat4 glToClip = getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) *
                    getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    Mat4 clipToGL = glToClip;
    if (glToClip.m[15] == 0.0f || !clipToGL.inverse()) return flipped;
    // The window point at the depth of the GL origin, back through the
    // projection.
    Vec4 clip(2.0f * uiPoint.x / size.width - 1.0f, 1.0f - 2.0f * uiPoint.y / size.height,
              glToClip.m[14] / glToClip.m[15], 1.0f);
    Vec4 gl;
    clipToGL.transformVector(clip, &gl);
    if (gl.w == 0.0f) return flipped;
    return Vec2(gl.x / gl.w, gl.y / gl.w);
}

Vec2 Director::convertToUI(const Vec2& glPoint) {
    const Size& size = _winSizeInPoints;
    Vec2 flipped(glPoint.x, size.height - glPoint.y);
    if (size.width <= 0 || size.height <= 0 || isWindowProjection()) return flipped;
    Mat4 glToClip = getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION) *
                    getMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    Vec4 clip;
    glToClip.transformVector(Vec4(glPoint.x, glPoint.y, 0.0f, 1.0f), &clip);
    if (clip.w == 0.0f) return flipped;
    float x = clip.x / clip.w, y = clip.y / clip.w;
    return Vec2(size.width * (x * 0.5f + 0.5f), size.height * (-y * 0.5f + 0.5f));
}

// Matrix stacks.

std::vector<Mat4>* Director::stackOf(MATRIX_STACK_TYPE type) {
    switch (type) {
    case MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW: return &_modelViewStack;
    case MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION: return &_projectionStack;
    case MATRIX_STACK_TYPE::MATRIX_STACK_TEXTURE: return &_textureStack;
    }
    return nullptr;
}

void Director::pushMatrix(MATRIX_STACK_TYPE type) {
    if (std::vector<Mat4>* stack = stackOf(type)) stack->push_back(stack->back());
}

void Director::popMatrix(MATRIX_STACK_TYPE type) {
    std::vector<Mat4>* stack = stackOf(type);
    if (stack && stack->size() > 1) stack->pop_back();
}

void Director::loadIdentityMatrix(MATRIX_STACK_TYPE type) {
    if (std::vector<Mat4>* stack = stackOf(type)) stack->back() = Mat4::IDENTITY;
}

void Director::loadMatrix(MATRIX_STACK_TYPE type, const Mat4& matrix) {
    if (std::vector<Mat4>* stack = stackOf(type)) stack->back() = matrix;
}

void Director::multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& matrix) {
    if (std::vector<Mat4>* stack = stackOf(type)) stack->back() = stack->back() * matrix;
}

const Mat4& Director::getMatrix(MATRIX_STACK_TYPE type) const {
    std::vector<Mat4>* stack = const_cast<Director*>(this)->stackOf(type);
    return stack ? stack->back() : Mat4::IDENTITY;
}

void Director::resetMatrixStack() {
    for (std::vector<Mat4>* stack : {&_modelViewStack, &_projectionStack, &_textureStack}) {
        stack->clear();
        stack->push_back(Mat4::IDENTITY);
    }
}

// Projection and GL state.

// The distance at which a 60 degree field of view spans the window height.
float Director::getZEye() const { return _winSizeInPoints.height / 1.154700538379252f; }

void Director::setProjection(Projection projection) {
    if (projection != Projection::_2D && projection != Projection::_3D && projection != Projection::CUSTOM) return;
    const Size& size = _winSizeInPoints;
    setViewport();
    if (size.width > 0 && size.height > 0) {
        switch (projection) {
        case Projection::_2D: {
            Mat4 orthographic;
            Mat4::createOrthographicOffCenter(0, size.width, 0, size.height, -1024, 1024, &orthographic);
            loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, orthographic);
            loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
            _windowProjectionMatrix = orthographic;
            _windowProjection = true;
            break;
        }
        case Projection::_3D: {
            float zeye = getZEye();
            Mat4 perspective, lookAt;
            Mat4::createPerspective(60, size.width / size.height, 10, zeye + size.height / 2, &perspective);
            Vec3 eye(size.width / 2, size.height / 2, zeye), center(size.width / 2, size.height / 2, 0.0f),
                up(0.0f, 1.0f, 0.0f);
            Mat4::createLookAt(eye, center, up, &lookAt);
            _windowProjectionMatrix = perspective * lookAt;
            loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, _windowProjectionMatrix);
            loadIdentityMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
            _windowProjection = true;
            break;
        }
        case Projection::CUSTOM:
            // The game loads its own matrices.
            break;
        }
    }
    _projection = projection;
    // The running scene's default camera follows the window's projection.
    if (_runningScene) _runningScene->onProjectionChanged(nullptr);
}

void Director::setViewport() {
    if (_openGLView) _openGLView->setViewPortInPoints(0, 0, _winSizeInPoints.width, _winSizeInPoints.height);
}

void Director::setAlphaBlending(bool on) {
    if (!glReady()) return;
    if (on) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED.src, BlendFunc::ALPHA_PREMULTIPLIED.dst);
    } else {
        glDisable(GL_BLEND);
    }
}

void Director::setDepthTest(bool on) {
    if (!glReady()) return;
    if (on) {
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
}

void Director::setGLDefaultValues() {
    setAlphaBlending(true);
    setDepthTest(false);
    setProjection(_projection);
}

void Director::setDefaultValues() {
    setAnimationInterval(1.0f / 60.0f);
    _oldAnimationInterval = _animationInterval;
    _displayStats = false;
    _projection = Projection::DEFAULT;
}

// The other caches it would empty (fonts, file paths) hold nothing in this
// engine yet.
void Director::purgeCachedData() {
    // Frames first: the textures only unused frames hold go with them.
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    _textureCache->removeUnusedTextures();
}

// Services.

// The scheduler updates the action manager every frame: each change of
// either moves that schedule.

void Director::setScheduler(Scheduler* scheduler) {
    if (!scheduler || scheduler == _scheduler) return;
    scheduler->retain();
    _scheduler->unscheduleUpdate(_actionManager);
    safeRelease(_scheduler);
    _scheduler = scheduler;
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
}

void Director::setActionManager(ActionManager* actionManager) {
    if (!actionManager || actionManager == _actionManager) return;
    actionManager->retain();
    _scheduler->unscheduleUpdate(_actionManager);
    safeRelease(_actionManager);
    _actionManager = actionManager;
    _scheduler->scheduleUpdate(_actionManager, Scheduler::PRIORITY_SYSTEM, false);
}

void Director::setEventDispatcher(EventDispatcher* dispatcher) {
    if (!dispatcher || dispatcher == _eventDispatcher) return;
    dispatcher->retain();
    safeRelease(_eventDispatcher);
    _eventDispatcher = dispatcher;
}

// Reset, restart, purge.

void Director::reset() {
    if (Scene* running = _runningScene) {
        running->onExit();
        running->cleanup();
        _runningScene = nullptr;
        running->release();
    }
    _nextScene = nullptr;
    _scenesStack.clear();
    safeRelease(_notificationNode);
    safeRelease(_statsLabel);
    // Drawing queued outside a frame refers to the nodes just let go.
    _renderer->clear();
    // Actions outside the scene stop too; the manager stays scheduled.
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    // Image loads in flight answer callbacks of what is being reset.
    _textureCache->waitForQuit();
    // So do HTTP requests in flight: cancelled, their worker joined.
    network::HttpClient::destroyInstance();
    // And downloads: cancelled, their callbacks dropped.
    network::Downloader::cancelAll();
    // Work queued from other threads belongs to what is being reset.
    _scheduler->removeAllFunctionsToBePerformedInCocosThread();
    _eventDispatcher->removeAllEventListeners();
    _scheduler->setTimeScale(1.0f);
    AnimationCache::destroyInstance();
    SpriteFrameCache::destroyInstance();
    // Models keep GL buffers: let go while their context is there.
    Sprite3DCache::destroyInstance();
    Animation3DCache::destroyInstance();
}

void Director::purgeDirector() {
    reset();
    stopAnimation();
    // While the view's GL context is there to delete the programs in.
    GLProgramStateCache::destroyInstance();
    GLProgramCache::destroyInstance();
    if (_openGLView) _openGLView->end();
    PoolManager::getInstance()->getCurrentPool()->clear();
    _inFrame = false;
    release();
}

void Director::restartDirector() {
    reset();
    PoolManager::getInstance()->getCurrentPool()->clear();
    startAnimation();
    if (ScriptEngineProtocol* engine = ScriptEngineManager::currentEngine()) {
        EngineScriptEvent event{kRestartGame, nullptr};
        engine->dispatchScriptEvent(&event);
    }
}

} // namespace cocos2d
