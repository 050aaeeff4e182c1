#include "base/Scheduler.h"

#include <algorithm>

namespace cocos2d {

void Scheduler::schedule(const Callback& callback, void* target, float interval, bool paused, const std::string& key) {
    if (!callback) return;
    for (Timer& timer : _timers) {
        if (!timer.removed && timer.target == target && timer.key == key) {
            timer.interval = interval;
            return;
        }
    }
    bool targetPaused = paused || isTargetPaused(target);
    _timers.push_back(Timer{callback, target, key, interval, 0.0f, targetPaused, false});
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (Timer& timer : _timers)
        if (timer.target == target && timer.key == key) timer.removed = true;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (Timer& timer : _timers)
        if (timer.target == target) timer.removed = true;
}

void Scheduler::unscheduleAll() {
    for (Timer& timer : _timers) timer.removed = true;
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(_timers.begin(), _timers.end(),
                       [&](const Timer& t) { return !t.removed && t.target == target && t.key == key; });
}

void Scheduler::pauseTarget(void* target) {
    if (!isTargetPaused(target)) _pausedTargets.push_back(target);
    for (Timer& timer : _timers)
        if (timer.target == target) timer.paused = true;
}

void Scheduler::resumeTarget(void* target) {
    _pausedTargets.erase(std::remove(_pausedTargets.begin(), _pausedTargets.end(), target), _pausedTargets.end());
    for (Timer& timer : _timers)
        if (timer.target == target) timer.paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    return std::find(_pausedTargets.begin(), _pausedTargets.end(), target) != _pausedTargets.end();
}

void Scheduler::update(float dt) {
    dt *= _timeScale;
    _updating = true;
    // Timers added by a callback start on the next tick.
    const std::size_t count = _timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_timers[i].removed || _timers[i].paused) continue;
        _timers[i].elapsed += dt;
        if (_timers[i].elapsed < _timers[i].interval) continue;
        float elapsed = _timers[i].elapsed;
        _timers[i].elapsed = 0.0f;
        Callback callback = _timers[i].callback;  // the vector may grow during the call
        callback(elapsed);
    }
    _updating = false;
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const Timer& t) { return t.removed; }), _timers.end());
}

} // namespace cocos2d
