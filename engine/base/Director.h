#pragma once

#include "base/Ref.h"
#include "math/Geometry.h"

namespace cocos2d {

class EventDispatcher;
class GLView;
class Scheduler;

// Owns the view and the per-frame services and runs one frame per mainLoop.
class Director : public Ref {
public:
    static Director* getInstance();
    // The director if one exists; never creates one.
    static Director* getInstanceIfAlive();

    GLView* getOpenGLView() const { return _openGLView; }
    void setOpenGLView(GLView* view);

    float getAnimationInterval() const { return _animationInterval; }
    void setAnimationInterval(float interval);
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return !_invalid; }

    // Ends the game at the start of the next frame.
    void end();
    // Resets the engine and asks the script engine to restart at the start
    // of the next frame, outside any script call.
    void restart();

    // One frame: scheduler tick, input events, draw, autorelease pool drain.
    void mainLoop();

    Scheduler* getScheduler() const { return _scheduler; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    void setClearColor(const Color4F& color) { _clearColor = color; }
    const Color4F& getClearColor() const { return _clearColor; }
    unsigned int getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }

private:
    Director();
    ~Director() override;
    void purgeDirector();
    void restartDirector();
    void reset();
    void drawScene();
    void calculateDeltaTime();

    GLView* _openGLView = nullptr;
    Scheduler* _scheduler = nullptr;
    EventDispatcher* _eventDispatcher = nullptr;
    float _animationInterval = 1.0f / 60.0f;
    float _deltaTime = 0.0f;
    double _lastUpdate = -1.0;
    bool _invalid = true;
    bool _purgeDirectorInNextLoop = false;
    bool _restartDirectorInNextLoop = false;
    unsigned int _totalFrames = 0;
    Color4F _clearColor{0, 0, 0, 1};
};

} // namespace cocos2d
