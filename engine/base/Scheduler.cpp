/*
 * Holds schedules in ordered lists with an index by target, and walks copies of the lists on each
 * tick, so callbacks can change the tables while a tick runs. Removal flags a schedule, empties
 * its slot and leaves the gap for compact to close; the take methods return what they removed, so
 * that callbacks are destroyed after the tables agree again. Pause state lives in _targets beside
 * a count of the target's schedules. The function queue has its own mutex; the tables have no
 * lock, so everything else belongs on the thread that ticks.
 */
#include "base/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace cocos2d {

Scheduler::~Scheduler() {
    // Moved out before they are dropped, so that a callback whose destructor
    // calls back in finds empty tables.
    std::vector<TimerPtr> timers;
    timers.swap(_timers);
    decltype(_timersOf) timersOf;
    timersOf.swap(_timersOf);
    decltype(_updates) updates;
    updates.swap(_updates);
    decltype(_updateOf) updateOf;
    updateOf.swap(_updateOf);
    _targets.clear();
    // Functions still queued are discarded here without being run.
    removeAllFunctionsToBePerformedInCocosThread();
}

// --- target state ---

void Scheduler::noteScheduleAdded(void* target, bool paused) {
    // An entry made earlier by pauseTarget has a count of 0 and is found here, so its pause wins
    // over the `paused` argument.
    auto [it, inserted] = _targets.try_emplace(target);
    if (inserted) it->second.paused = paused;
    ++it->second.schedules;
}

void Scheduler::noteScheduleRemoved(void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    if (it->second.schedules > 0) --it->second.schedules;
    // Dropping the entry at 0 forgets the pause too, so a later schedule starts from its own
    // `paused` argument.
    if (it->second.schedules == 0) _targets.erase(it);
}

bool Scheduler::targetPaused(const void* target) const {
    auto it = _targets.find(target);
    return it != _targets.end() && it->second.paused;
}

// Drops the gaps of `list` and renumbers the slots.
template <class Ptr>
static void closeGaps(std::vector<Ptr>& list) {
    // Erasing keeps the remaining order, which is the call order, but shifts indexes; removal
    // finds a schedule by its slot, so the slots must be renumbered at once.
    std::erase(list, nullptr);
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->slot = i;
}

void Scheduler::compact() {
    // Waiting for a majority of gaps keeps the cost per removal low. With 65 gaps in 100 slots the
    // list shrinks to 35; with 65 gaps in 200 it is left as it is.
    if (_removedTimers > 64 && _removedTimers * 2 > _timers.size()) {
        closeGaps(_timers);
        _removedTimers = 0;
    }
    // The same majority rule, put differently: _updateOf.size() is the number of live updates, so
    // gaps must outnumber them.
    if (_removedUpdates > 64 && _removedUpdates > _updateOf.size()) {
        for (auto it = _updates.begin(); it != _updates.end();) {
            closeGaps(it->second);
            it = it->second.empty() ? _updates.erase(it) : std::next(it);
        }
        _removedUpdates = 0;
    }
}

// --- custom schedules ---

Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string* key, SEL_SCHEDULE selector) const {
    // A non-null `key` looks for a keyed timer, a null one for a selector timer. The selector test
    // keeps a selector timer's unused key from matching a keyed lookup.
    auto found = _timersOf.find(target);
    if (found == _timersOf.end()) return nullptr;
    for (const TimerPtr& timer : found->second)
        if (key ? (!timer->selector && timer->key == *key) : timer->selector == selector) return timer.get();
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
    // Taken before the push below, so it is the index the timer is about to get.
    timer->slot = _timers.size();
    _timersOf[target].push_back(timer);
    _timers.push_back(std::move(timer));
    noteScheduleAdded(target, paused);
}

void Scheduler::schedule(const ccSchedulerFunc& callback, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback) return;
    if (Timer* existing = findTimer(target, &key, nullptr)) {
        // The new callback, repeat, delay and pause flag are dropped, and elapsed time is kept. A
        // timer 0.8 into an interval of 1 that is changed to 0.5 fires on a tick of 0.1 and
        // carries 0.4 over.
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
        // This may delete the target. Afterwards its address serves only as a table key and is not
        // dereferenced here.
        target->release();
    };
    addTimer(std::move(call), target, std::string(), selector, interval, repeat, delay, paused);
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    schedule(selector, target, interval, CC_REPEAT_FOREVER, 0.0f, paused);
}

// Taken by value, so the timer outlives the table entries that are reset and erased below.
void Scheduler::removeTimer(TimerPtr timer) {
    timer->removed = true;
    // The slot is emptied, not erased, so the slots of the other timers stay right.
    _timers[timer->slot].reset();
    ++_removedTimers;
    auto found = _timersOf.find(timer->target);
    if (found != _timersOf.end()) {
        std::erase(found->second, timer);
        if (found->second.empty()) _timersOf.erase(found);
    }
    noteScheduleRemoved(timer->target);
}

std::vector<Scheduler::TimerPtr> Scheduler::takeTimersOf(const void* target,
                                                         const std::function<bool(const Timer&)>& match) {
    std::vector<TimerPtr> taken;
    auto found = _timersOf.find(target);
    if (found == _timersOf.end()) return taken;
    for (const TimerPtr& timer : found->second)
        if (match(*timer)) taken.push_back(timer);
    // Removal edits the list that was just searched and may erase it from the index, which is why
    // the matches were collected first.
    for (const TimerPtr& timer : taken) removeTimer(timer);
    compact();
    return taken;
}

std::vector<Scheduler::TimerPtr> Scheduler::takeAllTimers(const std::function<bool(const Timer&)>& match) {
    std::vector<TimerPtr> taken;
    for (const TimerPtr& timer : _timers)
        if (timer && match(*timer)) taken.push_back(timer);
    for (const TimerPtr& timer : taken) removeTimer(timer);
    compact();
    return taken;
}

void Scheduler::unschedule(const std::string& key, void* target) {
    takeTimersOf(target, [&](const Timer& t) { return !t.selector && t.key == key; });
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    // Keyed timers store a null selector, so a null argument would match and remove all keyed
    // timers of the target.
    if (!selector) return;
    takeTimersOf(target, [&](const Timer& t) { return t.selector == selector; });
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
    auto existing = _updateOf.find(target);
    if (existing != _updateOf.end()) {
        // Same priority: the schedule already there stays, with its old callback and pause state.
        if (existing->second->priority == priority) return;
        // A new priority means a new place in the order; the target's pause
        // state carries over through the schedule made below.
        paused = paused || targetPaused(target);
        // The pause state had to be read before this call, which forgets the target if this was
        // its last schedule.
        unscheduleUpdate(target);
    }
    auto entry = std::make_shared<UpdateEntry>();
    entry->callback = callback;
    entry->target = target;
    entry->priority = priority;
    std::vector<UpdatePtr>& list = _updates[priority];
    entry->slot = list.size();
    list.push_back(entry);
    _updateOf.emplace(target, std::move(entry));
    noteScheduleAdded(target, paused);
}

void Scheduler::removeUpdate(UpdatePtr entry) {
    entry->removed = true;
    // The list for this priority still exists, since compact erases a list only when no live entry
    // is left in it.
    _updates[entry->priority][entry->slot].reset();
    ++_removedUpdates;
    _updateOf.erase(entry->target);
    noteScheduleRemoved(entry->target);
}

Scheduler::UpdatePtr Scheduler::takeUpdateOf(const void* target) {
    auto found = _updateOf.find(target);
    if (found == _updateOf.end()) return nullptr;
    UpdatePtr entry = found->second;
    removeUpdate(entry);
    compact();
    return entry;
}

std::vector<Scheduler::UpdatePtr> Scheduler::takeAllUpdates(const std::function<bool(const UpdateEntry&)>& match) {
    std::vector<UpdatePtr> taken;
    for (const auto& [priority, entries] : _updates)
        for (const UpdatePtr& entry : entries)
            if (entry && match(*entry)) taken.push_back(entry);
    for (const UpdatePtr& entry : taken) removeUpdate(entry);
    compact();
    return taken;
}

void Scheduler::unscheduleUpdate(void* target) { takeUpdateOf(target); }

// --- wholesale removal ---

void Scheduler::unscheduleAllForTarget(void* target) {
    // Both results are held until the function returns, so the callbacks are destroyed after the
    // target's state is gone.
    auto timers = takeTimersOf(target, [](const Timer&) { return true; });
    auto update = takeUpdateOf(target);
    // Cleaning a target up forgets it, even a pause it got before any schedule.
    _targets.erase(target);
}

void Scheduler::unscheduleAll() {
    auto timers = takeAllTimers([](const Timer&) { return true; });
    // The lower bound is INT_MIN + 1, so only updates at INT_MIN itself survive.
    auto updates = takeAllUpdates([](const UpdateEntry& u) { return u.priority >= PRIORITY_NON_SYSTEM_MIN; });
    // Pause states go with the schedules, those of targets not scheduled yet too.
    std::erase_if(_targets, [](const auto& entry) { return entry.second.schedules == 0; });
}

void Scheduler::unscheduleAllWithMinPriority(int minPriority) {
    auto timers = takeAllTimers([](const Timer&) { return true; });
    // Unlike unscheduleAll, this keeps the pauses of targets that have no schedule, and a
    // minPriority of INT_MIN takes the system's updates as well.
    auto updates = takeAllUpdates([&](const UpdateEntry& u) { return u.priority >= minPriority; });
}

void Scheduler::unscheduleScriptEntry(unsigned int) {}

// --- pausing ---

void Scheduler::pauseTarget(void* target) { _targets[target].paused = true; }

void Scheduler::resumeTarget(void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    it->second.paused = false;
    // Without schedules the entry existed only to remember the pause, so it can go.
    if (it->second.schedules == 0) _targets.erase(it);
}

bool Scheduler::isTargetPaused(void* target) const { return targetPaused(target); }

std::set<void*> Scheduler::pauseAllTargets() { return pauseAllTargetsWithMinPriority(INT_MIN); }

std::set<void*> Scheduler::pauseAllTargetsWithMinPriority(int minPriority) {
    std::set<void*> paused;
    auto pause = [&](void* target) {
        auto it = _targets.find(target);
        // A target found in both tables is recorded once, because the second visit sees it paused.
        // Targets that were paused before the call stay out of the result, so resumeTargets does
        // not wake them.
        if (it != _targets.end() && !it->second.paused) {
            it->second.paused = true;
            paused.insert(target);
        }
    };
    // Custom schedules have no priority, so having one is enough to pause the target, even if its
    // update lies below minPriority.
    for (const auto& [target, timers] : _timersOf) pause(const_cast<void*>(target));
    for (const auto& [target, entry] : _updateOf)
        if (entry->priority >= minPriority) pause(const_cast<void*>(target));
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
        // Only the swap is done under the lock. The functions are destroyed after it is released,
        // since a destructor that queued another function would otherwise block on the mutex its
        // own thread holds.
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
    // The caller's shared pointer has to keep the timer alive throughout, as a callback may
    // unschedule it; `t` is still read after each call.
    Timer& t = *timer;
    auto fire = [&](float elapsed) {
        // Counted before the call, and the delayed first call counts too. With a repeat of 2,
        // exhausted() is false at 1 and 2 and true at 3, which gives three calls.
        ++t.timesExecuted;
        t.running = true;
        t.callback(elapsed);
        t.running = false;
    };
    auto exhausted = [&] { return !t.runForever && t.timesExecuted > t.repeat; };
    auto finish = [&] {
        removeTimer(timer);
        compact();
    };

    t.elapsed += dt;
    // NaN would survive each later addition and fail each comparison below, so the timer would
    // never fire again.
    if (std::isnan(t.elapsed)) t.elapsed = 0.0f;
    if (t.useDelay) {
        if (t.elapsed < t.delay) return;
        fire(t.delay);
        if (t.removed) return;
        // The time beyond the delay counts towards the interval. With delay 2, interval 1 and a
        // first tick of 3.5, the callback gets 2, then 1, and 0.5 is carried over.
        t.elapsed -= t.delay;
        t.useDelay = false;
        if (exhausted()) return finish();
        // An every-frame schedule makes its next call on the next tick.
        if (t.interval <= 0.0f) return;
    }
    // Interval 0 fires once per tick with the time since the last call; a
    // longer tick than the interval catches up with several calls.
    const float interval = t.interval > 0.0f ? t.interval : t.elapsed;
    // With interval 0.5 and 1.2 elapsed this makes two calls and keeps 0.2. The interval was read
    // once, so a callback that changes it affects later ticks. If a callback pauses the target,
    // the remaining time waits until it is resumed.
    while (t.elapsed >= interval && !t.removed && !targetPaused(t.target)) {
        fire(interval);
        if (t.removed) return;
        if (exhausted()) return finish();
        const float before = t.elapsed;
        t.elapsed -= interval;
        if (t.elapsed <= 0.0f) break;
        // Too small an interval to make a dent in a huge elapsed time.
        if (!(t.elapsed < before)) {
            // Near 1e9 neighbouring floats are 64 apart, so subtracting 0.01 changes nothing and
            // the loop would not end. The backlog is dropped instead.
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
    // An infinite dt with a time scale of 0 gives NaN, for example. A dt of 0 still calls the
    // per-frame updates.
    if (std::isnan(dt)) dt = 0.0f;

    // What this tick visits is fixed here; the copies also keep a callback
    // alive while it runs, even when it unschedules itself.
    std::vector<UpdatePtr> updates;
    updates.reserve(_updateOf.size());
    for (const auto& [priority, entries] : _updates)
        for (const UpdatePtr& entry : entries)
            if (entry) updates.push_back(entry);
    // The flags are tested right before each call, because an earlier callback in this loop may
    // have removed or paused a later entry.
    for (const UpdatePtr& entry : updates) {
        // A nested tick (a callback ticking this scheduler) skips what runs.
        if (entry->removed || entry->running || targetPaused(entry->target)) continue;
        entry->running = true;
        entry->callback(dt);
        entry->running = false;
    }

    std::vector<TimerPtr> timers;
    // _removedTimers equals the number of empty slots, so the difference is the number of live
    // timers.
    timers.reserve(_timers.size() - _removedTimers);
    for (const TimerPtr& timer : _timers)
        if (timer) timers.push_back(timer);
    for (const TimerPtr& timer : timers) {
        if (timer->removed || timer->running || targetPaused(timer->target)) continue;
        tickTimer(timer, dt);
    }

    // Queued functions have no target, so pausing does not hold them back.
    runQueuedFunctions();
}

} // namespace cocos2d
