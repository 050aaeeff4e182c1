#include "base/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

Scheduler::~Scheduler() {
    // Moved out before they are dropped, so that a callback whose destructor
    // calls back in finds empty tables.
    std::vector<TimerPtr> timers = std::move(_timers);
    std::vector<UpdatePtr> updates = std::move(_updates);
    _targets.clear();
    removeAllFunctionsToBePerformedInCocosThread();
}

// --- target state ---

void Scheduler::noteScheduleAdded(void* target, bool paused) {
    auto [it, inserted] = _targets.try_emplace(target);
    if (inserted) it->second.paused = paused;
    ++it->second.schedules;
}

void Scheduler::noteScheduleRemoved(void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    if (it->second.schedules > 0) --it->second.schedules;
    if (it->second.schedules == 0) _targets.erase(it);
}

bool Scheduler::targetPaused(const void* target) const {
    auto it = _targets.find(target);
    return it != _targets.end() && it->second.paused;
}

// --- custom schedules ---

Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string* key, SEL_SCHEDULE selector) const {
    for (const TimerPtr& timer : _timers) {
        if (timer->target != target) continue;
        if (key ? (!timer->selector && timer->key == *key) : timer->selector == selector) return timer.get();
    }
    return nullptr;
}

void Scheduler::addTimer(ccSchedulerFunc callback, void* target, const std::string& key, SEL_SCHEDULE selector,
                         float interval, unsigned int repeat, float delay, bool paused) {
    auto timer = std::make_shared<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->selector = selector;
    timer->interval = interval;
    timer->delay = delay;
    timer->repeat = repeat;
    timer->useDelay = delay > 0.0f;
    timer->runForever = repeat == CC_REPEAT_FOREVER;
    _timers.push_back(std::move(timer));
    noteScheduleAdded(target, paused);
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback) return;
    if (Timer* existing = findTimer(target, &key, nullptr)) {
        existing->interval = interval;
        return;
    }
    addTimer(callback, target, key, nullptr, interval, repeat, delay, paused);
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, CC_REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    if (!selector || !target) return;
    if (Timer* existing = findTimer(target, nullptr, selector)) {
        existing->interval = interval;
        return;
    }
    ccSchedulerFunc call = [target, selector](float dt) {
        // The call may drop the last reference to its own target.
        target->retain();
        (target->*selector)(dt);
        target->release();
    };
    addTimer(std::move(call), target, std::string(), selector, interval, repeat, delay, paused);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, CC_REPEAT_FOREVER, 0.0f, paused);
}

std::vector<Scheduler::TimerPtr> Scheduler::takeTimers(const std::function<bool(const Timer&)>& match) {
    std::vector<TimerPtr> taken;
    auto keep = std::stable_partition(_timers.begin(), _timers.end(), [&](const TimerPtr& t) { return !match(*t); });
    std::move(keep, _timers.end(), std::back_inserter(taken));
    _timers.erase(keep, _timers.end());
    for (const TimerPtr& timer : taken) {
        timer->removed = true;
        noteScheduleRemoved(timer->target);
    }
    return taken;
}

void Scheduler::unschedule(const std::string& key, void* target) {
    takeTimers([&](const Timer& t) { return t.target == target && !t.selector && t.key == key; });
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    if (!selector) return;
    takeTimers([&](const Timer& t) { return t.target == target && t.selector == selector; });
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(target, &key, nullptr) != nullptr;
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    return selector && findTimer(target, nullptr, selector) != nullptr;
}

// --- update schedules ---

void Scheduler::schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused) {
    if (!callback) return;
    auto existing = std::find_if(_updates.begin(), _updates.end(), [&](const UpdatePtr& u) { return u->target == target; });
    if (existing != _updates.end()) {
        if ((*existing)->priority == priority) return;
        // A new priority means a new place in the order; the target's pause
        // state carries over through the schedule made below.
        paused = paused || targetPaused(target);
        unscheduleUpdate(target);
    }
    auto entry = std::make_shared<UpdateEntry>();
    entry->callback = callback;
    entry->target = target;
    entry->priority = priority;
    auto place = std::upper_bound(_updates.begin(), _updates.end(), priority,
                                  [](int p, const UpdatePtr& u) { return p < u->priority; });
    _updates.insert(place, std::move(entry));
    noteScheduleAdded(target, paused);
}

std::vector<Scheduler::UpdatePtr> Scheduler::takeUpdates(const std::function<bool(const UpdateEntry&)>& match) {
    std::vector<UpdatePtr> taken;
    auto keep =
        std::stable_partition(_updates.begin(), _updates.end(), [&](const UpdatePtr& u) { return !match(*u); });
    std::move(keep, _updates.end(), std::back_inserter(taken));
    _updates.erase(keep, _updates.end());
    for (const UpdatePtr& entry : taken) {
        entry->removed = true;
        noteScheduleRemoved(entry->target);
    }
    return taken;
}

void Scheduler::unscheduleUpdate(void* target) {
    takeUpdates([&](const UpdateEntry& u) { return u.target == target; });
}

// --- wholesale removal ---

void Scheduler::unscheduleAllForTarget(void* target) {
    auto timers = takeTimers([&](const Timer& t) { return t.target == target; });
    auto updates = takeUpdates([&](const UpdateEntry& u) { return u.target == target; });
    // Cleaning a target up forgets it, even a pause it got before any schedule.
    _targets.erase(target);
}

void Scheduler::unscheduleAll() {
    auto timers = takeTimers([](const Timer&) { return true; });
    auto updates = takeUpdates([](const UpdateEntry& u) { return u.priority >= PRIORITY_NON_SYSTEM_MIN; });
    // Pause states go with the schedules, those of targets not scheduled yet too.
    std::erase_if(_targets, [](const auto& entry) { return entry.second.schedules == 0; });
}

void Scheduler::unscheduleAllWithMinPriority(int minPriority) {
    auto timers = takeTimers([](const Timer&) { return true; });
    auto updates = takeUpdates([&](const UpdateEntry& u) { return u.priority >= minPriority; });
}

void Scheduler::unscheduleScriptEntry(unsigned int) {}

// --- pausing ---

void Scheduler::pauseTarget(void* target) { _targets[target].paused = true; }

void Scheduler::resumeTarget(void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    it->second.paused = false;
    if (it->second.schedules == 0) _targets.erase(it);
}

bool Scheduler::isTargetPaused(void* target) const { return targetPaused(target); }

std::set<void*> Scheduler::pauseAllTargets() { return pauseAllTargetsWithMinPriority(INT_MIN); }

std::set<void*> Scheduler::pauseAllTargetsWithMinPriority(int minPriority) {
    std::set<void*> paused;
    auto pause = [&](void* target) {
        auto it = _targets.find(target);
        if (it != _targets.end() && !it->second.paused) {
            it->second.paused = true;
            paused.insert(target);
        }
    };
    for (const TimerPtr& timer : _timers) pause(timer->target);
    for (const UpdatePtr& entry : _updates)
        if (entry->priority >= minPriority) pause(entry->target);
    return paused;
}

void Scheduler::resumeTargets(const std::set<void*>& targetsToResume) {
    for (void* target : targetsToResume) resumeTarget(target);
}

// --- functions from other threads ---

void Scheduler::performFunctionInCocosThread(std::function<void()> function) {
    if (!function) return;
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queuedFunctions.push_back(std::move(function));
}

void Scheduler::removeAllFunctionsToBePerformedInCocosThread() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        dropped.swap(_queuedFunctions);
    }
}

void Scheduler::runQueuedFunctions() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        functions.swap(_queuedFunctions);
    }
    // Run outside the lock: a function may queue more (they run next tick).
    for (auto& function : functions) function();
}

// --- the tick ---

void Scheduler::tickTimer(const TimerPtr& timer, float dt) {
    Timer& t = *timer;
    auto fire = [&](float elapsed) {
        ++t.timesExecuted;
        t.running = true;
        t.callback(elapsed);
        t.running = false;
    };
    auto exhausted = [&] { return !t.runForever && t.timesExecuted > t.repeat; };
    auto finish = [&] { takeTimers([&](const Timer& other) { return &other == &t; }); };

    t.elapsed += dt;
    if (std::isnan(t.elapsed)) t.elapsed = 0.0f;
    if (t.useDelay) {
        if (t.elapsed < t.delay) return;
        fire(t.delay);
        if (t.removed) return;
        t.elapsed -= t.delay;
        t.useDelay = false;
        if (exhausted()) return finish();
        // An every-frame schedule makes its next call on the next tick.
        if (t.interval <= 0.0f) return;
    }
    // Interval 0 fires once per tick with the time since the last call; a
    // longer tick than the interval catches up with several calls.
    const float interval = t.interval > 0.0f ? t.interval : t.elapsed;
    while (t.elapsed >= interval && !t.removed && !targetPaused(t.target)) {
        fire(interval);
        if (t.removed) return;
        if (exhausted()) return finish();
        const float before = t.elapsed;
        t.elapsed -= interval;
        if (t.elapsed <= 0.0f) break;
        // Too small an interval to make a dent in a huge elapsed time.
        if (!(t.elapsed < before)) {
            t.elapsed = 0.0f;
            break;
        }
    }
}

void Scheduler::update(float dt) {
    // A callback may drop the last outside reference to this scheduler: it
    // goes only once the tick, and all it holds, is over.
    retain();
    tick(dt);
    release();
}

void Scheduler::tick(float dt) {
    dt *= _timeScale;
    if (std::isnan(dt)) dt = 0.0f;

    // What this tick visits is fixed here; the copies also keep a callback
    // alive while it runs, even when it unschedules itself.
    const std::vector<UpdatePtr> updates = _updates;
    for (const UpdatePtr& entry : updates) {
        // A nested tick (a callback ticking this scheduler) skips what runs.
        if (entry->removed || entry->running || targetPaused(entry->target)) continue;
        entry->running = true;
        entry->callback(dt);
        entry->running = false;
    }

    const std::vector<TimerPtr> timers = _timers;
    for (const TimerPtr& timer : timers) {
        if (timer->removed || timer->running || targetPaused(timer->target)) continue;
        tickTimer(timer, dt);
    }

    runQueuedFunctions();
}

} // namespace cocos2d
