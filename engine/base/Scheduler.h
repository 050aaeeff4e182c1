#pragma once

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"

namespace cocos2d {

// A scheduled function; its argument is the game time since its last call.
using ccSchedulerFunc = std::function<void(float)>;
// A scheduled member function of a Ref.
using SEL_SCHEDULE = void (Ref::*)(float);

#define CC_SCHEDULE_SELECTOR(_SELECTOR) static_cast<cocos2d::SEL_SCHEDULE>(&_SELECTOR)

// The repeat count meaning "until unscheduled". Repeat n means n + 1 calls.
#define CC_REPEAT_FOREVER (UINT_MAX - 1)

// Calls scheduled functions as game time passes; ticked once per frame by the
// director.
//
// Two kinds of schedule:
//  - per-frame update schedules, one per target, ordered by priority (lower
//    first; equal priorities in the order they were made);
//  - custom schedules, keyed by (target, key) or (target, selector), with an
//    interval (0: every frame), a repeat count and a delay before the first
//    call.
// A tick runs the update schedules, then the custom ones, then the functions
// queued by performFunctionInCocosThread.
//
// Pausing is per target and covers all of a target's schedules: a paused
// target's schedules are not called and gather no time. The paused flag of a
// schedule call sets the target's state only when the target has no schedule
// yet; a target paused before it has any schedule stays paused when it gets
// them. A target that loses its last schedule is forgotten, pause included.
//
// Targets are not retained. Callbacks may schedule, unschedule, pause and
// resume anything during a tick: what a tick visits is fixed when it starts,
// so schedules made during a tick start at the next one, and schedules
// removed or paused during a tick are not called after that point.
class Scheduler : public Ref {
public:
    using Callback = ccSchedulerFunc;

    // The priority of the engine's own per-frame work (the director's action
    // manager): it runs first and survives unscheduleAll.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;
    static constexpr int PRIORITY_NON_SYSTEM_MIN = PRIORITY_SYSTEM + 1;

    Scheduler() = default;
    ~Scheduler() override;

    // One tick of `dt` seconds of real time (scaled by the time scale).
    void update(float dt);

    // Custom schedules. Scheduling an existing (target, key) or
    // (target, selector) again only changes its interval.
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const ccSchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay, bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);

    // Per-frame schedules: `target->update(dt)` every tick. A target has at
    // most one; scheduling it again with another priority moves it.
    template <class T>
    void scheduleUpdate(T* target, int priority, bool paused);
    void schedulePerFrame(const ccSchedulerFunc& callback, void* target, int priority, bool paused);

    void unschedule(const std::string& key, void* target);
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    void unscheduleUpdate(void* target);
    void unscheduleAllForTarget(void* target);
    // Everything but the system's update schedules.
    void unscheduleAll();
    // Every custom schedule, and the update schedules of priority >= minPriority.
    void unscheduleAllWithMinPriority(int minPriority);
    // This engine keeps no script-handler entries (scripts schedule through
    // their own targets), so no id names one and there is nothing to remove.
    void unscheduleScriptEntry(unsigned int scheduleScriptEntryID);

    bool isScheduled(const std::string& key, const void* target) const;
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;
    // Both return the targets this call paused (not those paused already), so
    // that resumeTargets undoes exactly this call.
    std::set<void*> pauseAllTargets();
    // Pauses every target with a custom schedule and every target whose update
    // priority is >= minPriority.
    std::set<void*> pauseAllTargetsWithMinPriority(int minPriority);
    void resumeTargets(const std::set<void*>& targetsToResume);

    // How many schedules, custom and per-frame, it holds.
    std::size_t scheduleCount() const { return _timers.size() - _removedTimers + _updateOf.size(); }

    void setTimeScale(float timeScale) { _timeScale = timeScale; }
    float getTimeScale() const { return _timeScale; }

    // Queues `function` to run on the main thread at its next tick; any thread
    // may call this. An empty function is not queued.
    void performFunctionInCocosThread(std::function<void()> function);
    // Drops the queued functions that have not run yet.
    void removeAllFunctionsToBePerformedInCocosThread();

private:
    struct Timer {
        ccSchedulerFunc callback;
        void* target;
        std::string key;
        SEL_SCHEDULE selector;  // null for keyed schedules
        float interval;
        float delay;
        unsigned int repeat;
        unsigned int timesExecuted = 0;
        float elapsed = 0.0f;
        bool useDelay;
        bool runForever;
        bool removed = false;
        bool running = false;
        std::size_t slot = 0;  // in _timers
    };
    struct UpdateEntry {
        ccSchedulerFunc callback;
        void* target;
        int priority;
        bool removed = false;
        bool running = false;
        std::size_t slot = 0;  // in its priority's list
    };
    struct TargetState {
        bool paused = false;
        std::size_t schedules = 0;
    };
    using TimerPtr = std::shared_ptr<Timer>;
    using UpdatePtr = std::shared_ptr<UpdateEntry>;

    void addTimer(ccSchedulerFunc callback, void* target, const std::string& key, SEL_SCHEDULE selector,
                  float interval, unsigned int repeat, float delay, bool paused);
    Timer* findTimer(const void* target, const std::string* key, SEL_SCHEDULE selector) const;
    // Take the matching schedules (of one target, or of all) out of the
    // tables; the caller drops them once the tables are consistent again
    // (their callbacks may call back in).
    std::vector<TimerPtr> takeTimersOf(const void* target, const std::function<bool(const Timer&)>& match);
    std::vector<TimerPtr> takeAllTimers(const std::function<bool(const Timer&)>& match);
    UpdatePtr takeUpdateOf(const void* target);
    std::vector<UpdatePtr> takeAllUpdates(const std::function<bool(const UpdateEntry&)>& match);
    void removeTimer(TimerPtr timer);
    void removeUpdate(UpdatePtr entry);
    // Closes the gaps removed schedules left in the ordered lists once they
    // are the majority.
    void compact();
    void noteScheduleAdded(void* target, bool paused);
    void noteScheduleRemoved(void* target);
    bool targetPaused(const void* target) const;
    void tick(float dt);
    void tickTimer(const TimerPtr& timer, float dt);
    void runQueuedFunctions();

    // Every schedule is listed in order and indexed by target, so that the
    // schedules of one target are found, made and removed without a walk
    // over all of them. A removed one leaves a gap (null) in its ordered
    // list, closed later.
    std::vector<TimerPtr> _timers;  // in the order they were made
    std::size_t _removedTimers = 0;
    std::unordered_map<const void*, std::vector<TimerPtr>> _timersOf;
    std::map<int, std::vector<UpdatePtr>> _updates;  // by priority, each in age order
    std::size_t _removedUpdates = 0;
    std::unordered_map<const void*, UpdatePtr> _updateOf;
    std::unordered_map<const void*, TargetState> _targets;
    float _timeScale = 1.0f;

    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queuedFunctions;
};

template <class T>
void Scheduler::scheduleUpdate(T* target, int priority, bool paused) {
    if (!target) return;
    schedulePerFrame(
        [target](float dt) {
            if constexpr (std::is_base_of_v<Ref, T>) {
                // The update may drop the last reference to its own target.
                target->retain();
                target->update(dt);
                target->release();
            } else {
                target->update(dt);
            }
        },
        target, priority, paused);
}

} // namespace cocos2d
