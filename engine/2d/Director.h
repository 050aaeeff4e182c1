#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/DirectorProtocol.h"
#include "base/Ref.h"
#include "base/Types.h"
#include "base/Vector.h"
#include "math/Geometry.h"

namespace cocos2d {

class ActionManager;
class EventDispatcher;
class GLView;
class Label;
class Node;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

// Owns the view and the per-frame services, keeps the stack of scenes and
// runs one frame per mainLoop. The floors below the scene graph reach it as
// the DirectorProtocol.
class Director : public Ref, public DirectorProtocol {
public:
    // How the window maps to the scene: orthographic, perspective from the
    // z eye, or as the game loads it itself.
    enum class Projection {
        _2D,
        _3D,
        CUSTOM,
        DEFAULT = _3D,
    };

    static Director* getInstance();
    // The director if one exists; never creates one.
    static Director* getInstanceIfAlive();

    // Default values, fresh matrix stacks; the services stay.
    bool init();

    GLView* getOpenGLView() const { return _openGLView; }
    // Whether there is a view with a GL context to draw into.
    bool glReady() const;
    // Takes the window size from the view's design resolution and sets the
    // GL defaults.
    void setOpenGLView(GLView* view);
    // Called by the view when its design resolution or frame changes: the
    // window size and projection follow.
    void viewResized();

    float getAnimationInterval() const override { return _animationInterval; }
    void setAnimationInterval(float interval);
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return !_invalid; }

    // A paused director still draws, at four frames a second, but does not
    // tick the scheduler.
    void pause();
    void resume();
    bool isPaused() const { return _paused; }

    // Ends the game at the start of the next frame.
    void end();
    // Resets the engine and asks the script engine to restart at the start
    // of the next frame, outside any script call.
    void restart();

    // One frame: scheduler tick, input events, draw, autorelease pool drain.
    // Both are ignored when called from inside a frame.
    void mainLoop();
    // The frame without the pool drain.
    void drawScene();

    // The scene stack. The running scene changes at the start of the next
    // frame's drawing. Null scenes are refused.
    Scene* getRunningScene() const { return _runningScene; }
    // Refused while a scene is running.
    void runWithScene(Scene* scene);
    // Suspends the running scene, which returns when the new one is popped.
    void pushScene(Scene* scene);
    // Ends the game when the stack empties.
    void popScene();
    void popToRootScene();
    // Pops until `level` scenes remain; level 0 ends the game.
    void popToSceneStackLevel(int level);
    // Replaces the running scene, which is cleaned up.
    void replaceScene(Scene* scene);
    // Whether `scene` is on the scene stack: running, coming on or waiting.
    bool isOnSceneStack(const Scene* scene) const;
    // Whether the scene leaving at the next change is cleaned up.
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }

    // Visited after the running scene each frame; retained.
    Node* getNotificationNode() const { return _notificationNode; }
    void setNotificationNode(Node* node);

    // Sizes in points (the view's design resolution) and in pixels (points
    // times the content scale factor); the visible part of the design area,
    // as the view gives it.
    const Size& getWinSize() const { return _winSizeInPoints; }
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getContentScaleFactor() const override { return _contentScaleFactor; }
    void setContentScaleFactor(float scaleFactor);

    // Between window (origin top-left) and GL (origin bottom-left)
    // coordinates of the z = 0 plane, through the current projection.
    Vec2 convertToGL(const Vec2& uiPoint) override;
    Vec2 convertToUI(const Vec2& glPoint) override;

    // The matrix stacks. Each always holds at least one matrix: popping the
    // last one is refused. Unknown stack types are ignored.
    void pushMatrix(MATRIX_STACK_TYPE type);
    void popMatrix(MATRIX_STACK_TYPE type);
    void loadIdentityMatrix(MATRIX_STACK_TYPE type);
    void loadMatrix(MATRIX_STACK_TYPE type, const Mat4& matrix);
    void multiplyMatrix(MATRIX_STACK_TYPE type, const Mat4& matrix);
    // The identity for an unknown type.
    const Mat4& getMatrix(MATRIX_STACK_TYPE type) const override;
    // One identity matrix on each stack.
    void resetMatrixStack();

    Projection getProjection() const { return _projection; }
    // Loads the projection and modelview stacks for the window size.
    void setProjection(Projection projection);
    // The eye's distance from the z = 0 plane under the 3D projection.
    float getZEye() const;
    void setViewport();
    void setAlphaBlending(bool on);
    void setDepthTest(bool on);
    // Alpha blending on, depth test off, the projection again.
    void setGLDefaultValues();
    // The frame interval, statistics display and projection of a new director.
    void setDefaultValues();

    // The statistics display: frames per second, seconds per frame, and the
    // draw calls and vertices of the scene's drawing, in the bottom-left
    // corner over the scene, drawn through the renderer after it.
    bool isDisplayStats() const { return _displayStats; }
    void setDisplayStats(bool displayStats) { _displayStats = displayStats; }
    bool isNextDeltaTimeZero() const { return _nextDeltaTimeZero; }
    // The next frame's delta time is 0, e.g. after a long pause.
    void setNextDeltaTimeZero(bool nextDeltaTimeZero) { _nextDeltaTimeZero = nextDeltaTimeZero; }
    // Frames per second, measured over the last tenth of a second or more.
    float getFrameRate() const { return _frameRate; }
    // How long the last frame's work took.
    float getSecondsPerFrame() const { return _secondsPerFrame; }
    // Lets go of the cached sprite frames and textures nothing else holds.
    void purgeCachedData();

    // The services; the setters refuse null, since the engine relies on them.
    Scheduler* getScheduler() const override { return _scheduler; }
    void setScheduler(Scheduler* scheduler);
    ActionManager* getActionManager() const { return _actionManager; }
    void setActionManager(ActionManager* actionManager);
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    void setEventDispatcher(EventDispatcher* dispatcher);
    TextureCache* getTextureCache() const { return _textureCache; }
    // What the frame draws with; nodes queue their drawing into it.
    Renderer* getRenderer() const { return _renderer; }
    // The draw calls and vertices of the last frame's scene, summed over the
    // renders of all its cameras (the statistics display not counted).
    unsigned int getDrawnBatches() const { return _drawnBatches; }
    std::size_t getDrawnVertices() const { return _drawnVertices; }
    // Saves the next frame drawn, as the window shows it, to a PNG file;
    // logs where it went, or that no frame could be read back.
    void saveNextFrame(const std::string& path) { _framePath = path; }

    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }
    unsigned int getTotalFrames() const override { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }

private:
    Director();
    ~Director() override;
    void purgeDirector();
    void restartDirector();
    // Drops the scene stack (exiting and cleaning up the running scene) and
    // everything scheduled or listening.
    void reset();
    void setNextScene();
    // drawScene's work.
    void drawFrame();
    void calculateDeltaTime();
    void measureFrame(double frameStart);
    // Draws the statistics display, after the scene.
    void drawStats();
    void saveFrame();
    std::vector<Mat4>* stackOf(MATRIX_STACK_TYPE type);
    bool isWindowProjection() const;

    GLView* _openGLView = nullptr;
    Scheduler* _scheduler = nullptr;
    ActionManager* _actionManager = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    TextureCache* _textureCache = nullptr;
    Renderer* _renderer = nullptr;

    Vector<Scene*> _scenesStack;
    Scene* _runningScene = nullptr;
    // The stack holds it.
    Scene* _nextScene = nullptr;
    bool _sendCleanupToScene = false;
    Node* _notificationNode = nullptr;

    std::vector<Mat4> _modelViewStack;
    std::vector<Mat4> _projectionStack;
    std::vector<Mat4> _textureStack;
    Projection _projection = Projection::DEFAULT;
    // The last projection setProjection loaded for the window.
    Mat4 _windowProjectionMatrix;
    bool _windowProjection = false;

    Size _winSizeInPoints;
    float _contentScaleFactor = 1.0f;

    float _animationInterval = 1.0f / 60.0f;
    float _oldAnimationInterval = 1.0f / 60.0f;
    float _deltaTime = 0.0f;
    double _lastUpdate = -1.0;
    bool _invalid = true;
    bool _paused = false;
    bool _nextDeltaTimeZero = false;
    bool _displayStats = false;
    bool _purgeDirectorInNextLoop = false;
    bool _restartDirectorInNextLoop = false;
    bool _inFrame = false;
    unsigned int _totalFrames = 0;
    unsigned int _framesInRate = 0;
    float _rateInterval = 0.0f;
    float _frameRate = 0.0f;
    float _secondsPerFrame = 0.0f;
    // Set when the frame rate is measured anew: the statistics' text follows.
    bool _rateMeasured = false;
    unsigned int _drawnBatches = 0;
    std::size_t _drawnVertices = 0;
    // The statistics' text, made when first shown; dropped with the scenes.
    Label* _statsLabel = nullptr;
    Color4F _clearColor{0, 0, 0, 1};
    std::string _framePath;
};

} // namespace cocos2d
