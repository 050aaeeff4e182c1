#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace cocos2d {

// Calls scheduled functions as game time passes; ticked once per frame by
// the director.
class Scheduler : public Ref {
public:
    using Callback = std::function<void(float)>;

    Scheduler() = default;
    ~Scheduler() override = default;

    void update(float dt);

    // Calls `callback` every `interval` seconds (every frame for 0) until it is
    // unscheduled; one schedule per (target, key).
    void schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    void setTimeScale(float timeScale) { _timeScale = timeScale; }
    float getTimeScale() const { return _timeScale; }

private:
    struct Timer {
        Callback callback;
        void* target;
        std::string key;
        float interval;
        float elapsed;
        bool paused;
        bool removed;
    };
    std::vector<Timer> _timers;
    std::vector<void*> _pausedTargets;
    float _timeScale = 1.0f;
    bool _updating = false;
};

} // namespace cocos2d
