// The engine stand-in's scheduler and background task pool, driven directly
// with simulated ticks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "2d/Director.h"
#include "base/AsyncTaskPool.h"
#include "base/Scheduler.h"

using namespace cocos2d;

namespace {

// Distinct target addresses.
struct Targets {
    // One buffer yields eight different addresses, for indexes 0 to 7. The scheduler tells targets
    // apart by address, so no real objects are needed.
    char slot[8] = {};
    void* operator[](int i) { return &slot[i]; }
};

// Keeps each dt it is given. update forwards to tick, so selector schedules and per-frame updates
// end up in the same record.
struct Counter : Ref {
    int calls = 0;
    std::vector<float> args;
    void tick(float dt) {
        ++calls;
        args.push_back(dt);
    }
    void update(float dt) { tick(dt); }
};

// A Ref that unschedules itself and lets go of its last reference in its own
// scheduled call, then still uses itself.
struct SelfReleasing : Ref {
    // The two flags live outside the object, so they can still be read once it is gone.
    SelfReleasing(Scheduler* scheduler, bool* deleted, bool* aliveAfterRelease)
        : scheduler(scheduler), deleted(deleted), aliveAfterRelease(aliveAfterRelease) {}
    ~SelfReleasing() override { *deleted = true; }
    void tick(float) {
        scheduler->unschedule(CC_SCHEDULE_SELECTOR(SelfReleasing::tick), this);
        // Drops the reference that came with new. The object outlives this line only if the
        // scheduler holds a reference of its own during the call.
        release();
        *aliveAfterRelease = !*deleted;
    }
    Scheduler* scheduler;
    bool* deleted;
    bool* aliveAfterRelease;
};

// Records the order of calls in one tick.
struct Log {
    std::vector<std::string> entries;
    // The callback takes its name by value but points back to this Log, which must therefore
    // outlive the schedules.
    ccSchedulerFunc add(std::string name) {
        return [this, name](float) { entries.push_back(name); };
    }
    // Empties the record as it returns it, so each check sees only the calls since the one before.
    std::vector<std::string> take() { return std::exchange(entries, {}); }
};

using Names = std::vector<std::string>;

TEST(Scheduler, UpdatesRunByPriorityThenCustomSchedules) {
    Scheduler scheduler;
    Targets t;
    Log log;
    // Scheduled before the updates and still expected last: custom schedules run after the
    // per-frame updates.
    scheduler.schedule(log.add("custom"), t[0], 0, false, "k");
    // The priorities go in out of order. A tick runs them from low to high, and equal ones in the
    // order they were scheduled: -3 (n3a, n3b), 0 (z-a, z-b), 2, 5.
    scheduler.schedulePerFrame(log.add("p5"), t[1], 5, false);
    scheduler.schedulePerFrame(log.add("n3a"), t[2], -3, false);
    scheduler.schedulePerFrame(log.add("z-a"), t[3], 0, false);
    scheduler.schedulePerFrame(log.add("n3b"), t[4], -3, false);
    scheduler.schedulePerFrame(log.add("p2"), t[5], 2, false);
    scheduler.schedulePerFrame(log.add("z-b"), t[6], 0, false);
    scheduler.update(0.1f);
    EXPECT_EQ(log.take(), (Names{"n3a", "n3b", "z-a", "z-b", "p2", "p5", "custom"}));

    // Again with the same priority: still one update for the target.
    scheduler.schedulePerFrame(log.add("p5-again"), t[1], 5, false);
    scheduler.update(0.1f);
    // The entry is still p5 and not p5-again, so scheduling at an unchanged priority keeps the old
    // callback as well.
    EXPECT_EQ(log.take(), (Names{"n3a", "n3b", "z-a", "z-b", "p2", "p5", "custom"}));
    // With another priority: the target's one update moves.
    scheduler.schedulePerFrame(log.add("p5-moved"), t[1], -10, false);
    scheduler.update(0.1f);
    // A changed priority brings the new callback with it: p5 is gone from the end and p5-moved
    // runs first at -10.
    EXPECT_EQ(log.take(), (Names{"p5-moved", "n3a", "n3b", "z-a", "z-b", "p2", "custom"}));

    scheduler.unscheduleUpdate(t[2]);
    scheduler.unschedule("k", t[0]);
    scheduler.update(0.1f);
    EXPECT_EQ(log.take(), (Names{"p5-moved", "n3b", "z-a", "z-b", "p2"}));
}

TEST(Scheduler, ScheduleUpdateCallsTheTargetsUpdate) {
    // Not a Ref, which shows that scheduleUpdate needs nothing more than an update(float) method.
    struct Plain {
        float total = 0;
        void update(float dt) { total += dt; }
    } plain;
    Scheduler scheduler;
    auto* counter = new Counter();
    scheduler.scheduleUpdate(counter, 0, false);
    scheduler.scheduleUpdate(&plain, 1, false);
    scheduler.update(0.25f);
    scheduler.update(0.5f);
    EXPECT_EQ(counter->args, (std::vector<float>{0.25f, 0.5f}));
    // 0.25 and 0.5 are exact in binary, so their sum can be compared without a tolerance.
    EXPECT_EQ(plain.total, 0.75f);
    EXPECT_EQ(counter->getReferenceCount(), 1u) << "the scheduler does not keep its targets";
    // Has to come before the release below. The scheduler holds no reference, so it would go on
    // calling a deleted object.
    scheduler.unscheduleUpdate(counter);
    scheduler.update(1);
    EXPECT_EQ(counter->calls, 2);
    counter->release();
}

// One schedule and what it should do. repeat counts the calls after the first, so 2 means three
// calls, and an interval of 0 means every tick.
struct TimerCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    float dt;
    int ticks;
    int expectedCalls;
    int firstCallTick;  // 1-based
    std::vector<float> expectedArgs;  // the first few
};

TEST(Scheduler, IntervalRepeatAndDelayGiveExactCallCounts) {
    // Interval 1 with ticks of 0.25: ten ticks make 2.5 s, so there are two calls, the first in
    // tick 4, each told 1 and not the tick's 0.25. One tick of 2 s at interval 0.5 makes four
    // calls, but only two when repeat is 1. A delay of 1 ends in tick 4 and the first call is told
    // the whole delay; an interval of 0.5 then brings calls in ticks 6 and 8.
    const TimerCase cases[] = {
        {"every frame, forever", 0, CC_REPEAT_FOREVER, 0, 0.25f, 10, 10, 1, {0.25f, 0.25f}},
        {"every frame, once", 0, 0, 0, 0.25f, 10, 1, 1, {0.25f}},
        {"every frame, repeat 2 is three calls", 0, 2, 0, 0.25f, 10, 3, 1, {0.25f, 0.25f, 0.25f}},
        {"interval 1 at quarter ticks", 1, CC_REPEAT_FOREVER, 0, 0.25f, 10, 2, 4, {1, 1}},
        {"interval 1, repeat 1", 1, 1, 0, 0.5f, 20, 2, 2, {1, 1}},
        {"a long tick catches up", 0.5f, CC_REPEAT_FOREVER, 0, 2, 1, 4, 1, {0.5f, 0.5f, 0.5f, 0.5f}},
        {"catching up stops at the repeat count", 0.5f, 1, 0, 2, 3, 2, 1, {0.5f, 0.5f}},
        {"delay then once", 0, 0, 1, 0.25f, 8, 1, 4, {1}},
        {"delay then interval", 0.5f, 2, 1, 0.25f, 20, 3, 4, {1, 0.5f, 0.5f}},
        {"delay then every frame, no second call in the delay's tick", 0, 2, 1, 0.25f, 20, 3, 4, {1, 0.25f, 0.25f}},
        {"dt 0 still calls every-frame schedules", 0, CC_REPEAT_FOREVER, 0, 0, 3, 3, 1, {0, 0, 0}},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scheduler scheduler;
        Targets t;
        std::vector<float> args;
        // The callback reads tick by reference. Ticks start at 1, so a firstCallTick of 0 can mean
        // that no call has come yet.
        int tick = 0, firstCallTick = 0;
        scheduler.schedule(
            [&](float dt) {
                args.push_back(dt);
                if (!firstCallTick) firstCallTick = tick;
            },
            t[0], c.interval, c.repeat, c.delay, false, "timer");
        for (tick = 1; tick <= c.ticks; ++tick) scheduler.update(c.dt);
        EXPECT_EQ(static_cast<int>(args.size()), c.expectedCalls);
        EXPECT_EQ(firstCallTick, c.firstCallTick);
        // Cuts the record to the length of the expected start. If there were fewer calls than
        // that, the shorter list stays as it is and the comparison fails.
        args.resize(std::min(args.size(), c.expectedArgs.size()));
        EXPECT_EQ(args, c.expectedArgs);
        const bool forever = c.repeat == CC_REPEAT_FOREVER;
        // Each finite case has used up its calls within its ticks, so only the endless ones may
        // still be scheduled.
        EXPECT_EQ(scheduler.isScheduled("timer", t[0]), forever) << "a finished schedule is gone";
    }
}

TEST(Scheduler, SchedulingAgainOnlyChangesTheInterval) {
    Scheduler scheduler;
    Targets t;
    int first = 0, second = 0;
    scheduler.schedule([&](float) { ++first; }, t[0], 1, false, "k");
    scheduler.schedule([&](float) { ++second; }, t[0], 0, false, "k");
    scheduler.schedule([&](float) { ++second; }, t[1], 0, false, "k");  // another target: its own schedule
    // Four ticks of 0.25 make one second. At the old interval of 1 the first callback would have
    // run once; at 0 it runs in each tick.
    for (int i = 0; i < 4; ++i) scheduler.update(0.25f);
    EXPECT_EQ(first, 4) << "the first callback stays, at the new interval";
    // These four calls all come from the second target. Had the callback replaced the first one as
    // well, there would be eight.
    EXPECT_EQ(second, 4);

    auto* counter = new Counter();
    scheduler.schedule(CC_SCHEDULE_SELECTOR(Counter::tick), counter, 1, false);
    scheduler.schedule(CC_SCHEDULE_SELECTOR(Counter::tick), counter, 0.5f, false);
    EXPECT_TRUE(scheduler.isScheduled(CC_SCHEDULE_SELECTOR(Counter::tick), counter));
    // Two methods of one target are separate schedules; only tick was scheduled.
    EXPECT_FALSE(scheduler.isScheduled(CC_SCHEDULE_SELECTOR(Counter::update), counter));
    EXPECT_FALSE(scheduler.isScheduled("", counter)) << "selectors and keys are apart";
    for (int i = 0; i < 4; ++i) scheduler.update(0.25f);
    // The later interval of 0.5 holds: calls come in ticks 2 and 4, and each is told the interval.
    EXPECT_EQ(counter->args, (std::vector<float>{0.5f, 0.5f}));
    scheduler.unschedule(CC_SCHEDULE_SELECTOR(Counter::tick), counter);
    scheduler.update(1);
    EXPECT_EQ(counter->calls, 2);
    counter->release();

    // What cannot be called is not scheduled.
    scheduler.schedule(ccSchedulerFunc(), t[2], 0, false, "empty");
    // A selector without a target has no object to be called on, so this must schedule nothing.
    scheduler.schedule(CC_SCHEDULE_SELECTOR(Counter::tick), nullptr, 0, false);
    scheduler.schedulePerFrame(ccSchedulerFunc(), t[2], 0, false);
    EXPECT_FALSE(scheduler.isScheduled("empty", t[2]));
    // Would fail here if one of the three had been taken, as the tick would try to call it.
    scheduler.update(1);
}

TEST(Scheduler, PausedTargetsAreNotCalledAndGatherNoTime) {
    Scheduler scheduler;
    Targets t;
    int timer = 0, update = 0, other = 0;
    scheduler.schedule([&](float) { ++timer; }, t[0], 1, false, "k");
    scheduler.schedulePerFrame([&](float) { ++update; }, t[0], 0, false);
    scheduler.schedulePerFrame([&](float) { ++other; }, t[1], 0, false);
    // Gives the timer half of its interval before the pause.
    scheduler.update(0.5f);
    scheduler.pauseTarget(t[0]);
    EXPECT_TRUE(scheduler.isTargetPaused(t[0]));
    EXPECT_FALSE(scheduler.isTargetPaused(t[1]));
    // Two seconds pass while paused, enough for two calls of the timer if the time were counted.
    for (int i = 0; i < 4; ++i) scheduler.update(0.5f);
    EXPECT_EQ(timer, 0);
    EXPECT_EQ(update, 1);
    // The other target is not affected: one tick before the pause and four during it.
    EXPECT_EQ(other, 5);
    scheduler.resumeTarget(t[0]);
    EXPECT_FALSE(scheduler.isTargetPaused(t[0]));
    scheduler.update(0.25f);
    EXPECT_EQ(timer, 0) << "0.75 s of unpaused time";
    scheduler.update(0.25f);
    // 0.5 s before the pause plus 0.25 s twice after it reach the interval of 1. The half second
    // gathered earlier was kept.
    EXPECT_EQ(timer, 1);
    // One call before the pause and two after it. The four ticks missed are not made up.
    EXPECT_EQ(update, 3);
}

TEST(Scheduler, PauseBeforeSchedulingAndPausedSchedules) {
    Scheduler scheduler;
    Targets t;
    int early = 0, flagged = 0, flaggedUpdate = 0;
    // The pause belongs to the target and not to a schedule, so it can be set while nothing is
    // scheduled yet.
    scheduler.pauseTarget(t[0]);
    EXPECT_TRUE(scheduler.isTargetPaused(t[0]));
    // Passes false for paused, but the target's own pause set above still holds.
    scheduler.schedule([&](float) { ++early; }, t[0], 0, false, "k");
    // The paused flag works from the other side: scheduling with it pauses the target, as the
    // checks below show.
    scheduler.schedule([&](float) { ++flagged; }, t[1], 0, true, "k");
    scheduler.schedulePerFrame([&](float) { ++flaggedUpdate; }, t[2], 0, true);
    scheduler.update(0.1f);
    EXPECT_EQ(early + flagged + flaggedUpdate, 0);
    EXPECT_TRUE(scheduler.isTargetPaused(t[0]));
    EXPECT_TRUE(scheduler.isTargetPaused(t[1]));
    EXPECT_TRUE(scheduler.isTargetPaused(t[2]));
    for (int i = 0; i < 3; ++i) scheduler.resumeTarget(t[i]);
    scheduler.update(0.1f);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(flagged, 1);
    EXPECT_EQ(flaggedUpdate, 1);

    // A target cleaned up while paused is forgotten: its address may come
    // back as a new target.
    scheduler.pauseTarget(t[0]);
    scheduler.unscheduleAllForTarget(t[0]);
    EXPECT_FALSE(scheduler.isTargetPaused(t[0]));
    scheduler.schedule([&](float) { ++early; }, t[0], 0, false, "k");
    scheduler.update(0.1f);
    // One call from before and one from the new schedule. Had the pause survived the cleanup, this
    // would still be 1.
    EXPECT_EQ(early, 2);
}

TEST(Scheduler, PauseAllAndResumeExactlyThose) {
    Scheduler scheduler;
    Targets t;
    Log log;
    scheduler.schedulePerFrame(log.add("n1"), t[0], -1, false);
    scheduler.schedulePerFrame(log.add("z"), t[1], 0, false);
    scheduler.schedulePerFrame(log.add("p1"), t[2], 1, false);
    scheduler.schedule(log.add("custom"), t[3], 0, false, "k");
    scheduler.schedule(log.add("already-paused"), t[4], 0, true, "k");

    std::set<void*> paused = scheduler.pauseAllTargetsWithMinPriority(0);
    // The update at -1 is below the minimum and stays active. Custom schedules have no priority
    // and are paused as well. t[4] is missing because it was paused already: only newly paused
    // targets are listed.
    EXPECT_EQ(paused, (std::set<void*>{t[1], t[2], t[3]}));
    scheduler.update(0.1f);
    EXPECT_EQ(log.take(), Names{"n1"});
    // Resuming just the returned set undoes this pause and no earlier one.
    scheduler.resumeTargets(paused);
    scheduler.update(0.1f);
    EXPECT_EQ(log.take(), (Names{"n1", "z", "p1", "custom"}));

    paused = scheduler.pauseAllTargets();
    // Without a minimum the update at -1 is included too, while t[4] is again left out.
    EXPECT_EQ(paused, (std::set<void*>{t[0], t[1], t[2], t[3]}));
    scheduler.update(0.1f);
    EXPECT_TRUE(log.take().empty());
    scheduler.resumeTargets(paused);
    EXPECT_TRUE(scheduler.isTargetPaused(t[4])) << "a target paused before stays paused";
}

TEST(Scheduler, TimeScaleScalesElapsedTime) {
    Scheduler scheduler;
    Targets t;
    std::vector<float> frames;
    int seconds = 0;
    scheduler.schedule([&](float dt) { frames.push_back(dt); }, t[0], 0, false, "frame");
    scheduler.schedule([&](float) { ++seconds; }, t[0], 1, false, "second");
    scheduler.setTimeScale(0.5f);
    EXPECT_EQ(scheduler.getTimeScale(), 0.5f);
    // Four ticks of 1 s at half speed are 2 s of scheduler time, so the one-second timer fires
    // twice and each frame is told 0.5.
    for (int i = 0; i < 4; ++i) scheduler.update(1);
    EXPECT_EQ(frames, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(seconds, 2);
    scheduler.setTimeScale(0);
    scheduler.update(1);
    // At scale 0 the every-frame schedule is still called, with a dt of 0, while the interval
    // timer gathers no time.
    EXPECT_EQ(frames.back(), 0.0f);
    EXPECT_EQ(seconds, 2);
}

TEST(Scheduler, WholesaleUnscheduling) {
    Scheduler scheduler;
    Targets t;
    Log log;
    // Run again after everything has been removed, so both halves start from the same schedules.
    auto setUp = [&] {
        scheduler.schedulePerFrame(log.add("n1"), t[0], -1, false);
        scheduler.schedulePerFrame(log.add("z"), t[1], 0, false);
        scheduler.schedulePerFrame(log.add("p1"), t[2], 1, false);
        scheduler.schedule(log.add("custom-of-n1"), t[0], 0, false, "k");
        scheduler.schedule(log.add("custom"), t[3], 0, false, "k");
    };
    setUp();
    // Every custom schedule goes, even one whose target keeps its update.
    scheduler.unscheduleAllWithMinPriority(0);
    scheduler.update(0.1f);
    // The update of t[0] at -1 is below the minimum and survives, but the custom schedule of the
    // same target is gone.
    EXPECT_EQ(log.take(), Names{"n1"});
    // The minimum is inclusive: -1 also removes the update at -1.
    scheduler.unscheduleAllWithMinPriority(-1);
    scheduler.update(0.1f);
    EXPECT_TRUE(log.take().empty());

    setUp();
    scheduler.unscheduleAllForTarget(t[0]);
    scheduler.update(0.1f);
    // Cleaning one target takes both its update and its custom schedule and leaves the others
    // alone.
    EXPECT_EQ(log.take(), (Names{"z", "p1", "custom"}));
    scheduler.unscheduleAll();
    scheduler.update(0.1f);
    EXPECT_TRUE(log.take().empty());
    EXPECT_FALSE(scheduler.isScheduled("k", t[3]));

    scheduler.unscheduleScriptEntry(1);  // no script entries: nothing to remove
    // Neither this key nor this target was ever scheduled. Removing them must do nothing.
    scheduler.unschedule("missing", t[5]);
    scheduler.unscheduleUpdate(t[5]);
}

// The engine's own per-frame work (the action manager) outlives unscheduleAll,
// which still takes every other schedule and pause state.
TEST(Scheduler, UnscheduleAllKeepsTheSystemSchedule) {
    Scheduler scheduler;
    Targets t;
    Log log;
    scheduler.schedulePerFrame(log.add("system"), t[0], Scheduler::PRIORITY_SYSTEM, false);
    // The lowest priority outside the system's, so the nearest one that unscheduleAll must still
    // remove.
    scheduler.schedulePerFrame(log.add("lowest"), t[1], Scheduler::PRIORITY_NON_SYSTEM_MIN, false);
    scheduler.schedule(log.add("custom"), t[2], 0, false, "k");
    // A pause without a schedule; it has to be cleared too.
    scheduler.pauseTarget(t[3]);
    scheduler.unscheduleAll();
    scheduler.update(0.1f);
    EXPECT_EQ(log.take(), Names{"system"});
    EXPECT_FALSE(scheduler.isTargetPaused(t[3]));
    // Unlike unscheduleAll, pausing makes no exception for the system priority.
    scheduler.pauseAllTargets();
    scheduler.update(0.1f);
    EXPECT_TRUE(log.take().empty()) << "pausing everything pauses it too";
}

TEST(Scheduler, ChangesDuringATick) {
    Scheduler scheduler;
    Targets t;
    Log log;
    // Order in a tick: updates u0 < u1 < u2, then custom c0, c1, c2, c3.
    scheduler.schedulePerFrame(
        [&](float) {
            // u1 and u2 are both still to come when this runs, so both changes must take effect
            // within the same tick.
            log.entries.push_back("u0");
            scheduler.unscheduleUpdate(t[1]);  // later in this tick: not called
            scheduler.pauseTarget(t[2]);       // later in this tick: not called
        },
        t[0], 0, false);
    scheduler.schedulePerFrame(log.add("u1"), t[1], 1, false);
    scheduler.schedulePerFrame(log.add("u2"), t[2], 2, false);
    scheduler.schedule(
        [&](float) {
            // Drops its own schedule while running, then adds two for a target the scheduler has
            // not seen yet.
            log.entries.push_back("c0");
            scheduler.unschedule("c0", t[3]);  // itself
            scheduler.schedule(log.add("new"), t[4], 0, false, "new");
            scheduler.schedulePerFrame(log.add("new-update"), t[4], -5, false);
        },
        t[3], 0, false, "c0");
    scheduler.schedule(
        [&](float) {
            // c2 and c3 come after this one, so c2 is lost and the paused c3 is woken in time for
            // this very tick.
            log.entries.push_back("c1");
            scheduler.unscheduleAllForTarget(t[6]);  // c2's target
            scheduler.resumeTarget(t[7]);            // c3's target
        },
        t[5], 0, false, "c1");
    scheduler.schedule(log.add("c2"), t[6], 0, false, "c2");
    scheduler.schedule(log.add("c3"), t[7], 0, true, "c3");

    scheduler.update(0.1f);
    // u1 was removed, u2 paused and c2 removed before their turns, and c3 was resumed before its
    // own. Neither new schedule runs in the tick that added it.
    EXPECT_EQ(log.take(), (Names{"u0", "c0", "c1", "c3"}));
    scheduler.update(0.1f);
    // The new update leads at priority -5 and the new custom schedule comes last, behind the older
    // ones. u2 stays paused and c0 does not return.
    EXPECT_EQ(log.take(), (Names{"new-update", "u0", "c1", "c3", "new"}));
}

TEST(Scheduler, ARunningCallbackOutlivesItsUnscheduling) {
    Scheduler scheduler;
    Targets t;
    // Reports its own destruction, and with it the moment the callback's captures are destroyed.
    struct Witness {
        bool* gone;
        ~Witness() { *gone = true; }
    };
    bool gone = false, aliveAfterUnschedule = false;
    std::shared_ptr<Witness> witness(new Witness{&gone});
    scheduler.schedule(
        [&, witness](float) {
            // Removes the schedule whose callback is running. If the scheduler destroyed the
            // callback here, the captures read on the next line would be gone.
            scheduler.unscheduleAllForTarget(t[0]);
            aliveAfterUnschedule = !gone && witness->gone == &gone;
        },
        t[0], 0, false, "k");
    // Leaves the callback's copy as the only owner, so the witness lives exactly as long as the
    // callback does.
    witness.reset();
    scheduler.update(0.1f);
    EXPECT_TRUE(aliveAfterUnschedule);
    EXPECT_TRUE(gone) << "dropped once the tick is over";

    // A selector target that lets go of its last reference in its own call
    // lives until the call is over.
    bool deleted = false, aliveAfterRelease = false;
    // The object starts with the one reference from new and gives it up in its own call. The test
    // keeps no pointer to it and looks only at the two flags.
    scheduler.schedule(CC_SCHEDULE_SELECTOR(SelfReleasing::tick), new SelfReleasing(&scheduler, &deleted, &aliveAfterRelease),
                       0, false);
    scheduler.update(0.1f);
    EXPECT_TRUE(aliveAfterRelease);
    EXPECT_TRUE(deleted);
    // One more tick must not try to call the deleted object.
    scheduler.update(0.1f);
}

TEST(Scheduler, ANestedTickSkipsWhatIsRunning) {
    Scheduler scheduler;
    Targets t;
    int outer = 0, other = 0;
    scheduler.schedule(
        [&](float) {
            ++outer;
            // Ticks the scheduler from within a callback. The running schedule is skipped, and
            // without that this would recurse without end.
            scheduler.update(0.1f);
        },
        t[0], 0, false, "outer");
    scheduler.schedulePerFrame([&](float) { ++other; }, t[1], 0, false);
    scheduler.update(0.1f);
    EXPECT_EQ(outer, 1);
    // One call in the outer tick's update phase and one in the nested tick's.
    EXPECT_EQ(other, 2) << "the nested tick is a tick of its own";
}

TEST(Scheduler, FunctionsFromOtherThreadsRunAtTheNextTick) {
    Scheduler scheduler;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> ranOn;
    std::thread other([&] {
        for (int i = 0; i < 100; ++i)
            scheduler.performFunctionInCocosThread([&, i] {
                order.push_back(i);
                ranOn.push_back(std::this_thread::get_id());
            });
        // An empty function is queued as well. The tick must pass over it, since calling it would
        // throw.
        scheduler.performFunctionInCocosThread(std::function<void()>());
    });
    // Joined first, so that the vectors the queued functions fill are used by one thread only.
    other.join();
    EXPECT_TRUE(order.empty()) << "nothing runs before a tick";
    // The queue is worked off even when no time passes.
    scheduler.update(0);
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    for (std::thread::id id : ranOn) EXPECT_EQ(id, mainThread);

    // A function queued by a queued function waits for the tick after.
    int later = 0;
    // The first tick runs the outer function, which only queues the inner one; the second tick
    // runs that.
    scheduler.performFunctionInCocosThread([&] { scheduler.performFunctionInCocosThread([&] { ++later; }); });
    scheduler.update(0);
    EXPECT_EQ(later, 0);
    scheduler.update(0);
    EXPECT_EQ(later, 1);

    scheduler.performFunctionInCocosThread([&] { ++later; });
    scheduler.removeAllFunctionsToBePerformedInCocosThread();
    scheduler.update(0);
    // Still 1 from the earlier function: the one just queued was dropped without running.
    EXPECT_EQ(later, 1);
}

// The pool posts completions to the director's scheduler.
class AsyncTaskPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Notes whether this fixture is about to create the director, in which case TearDown has
        // to end it.
        ownDirector = Director::getInstanceIfAlive() == nullptr;
        scheduler = Director::getInstance()->getScheduler();
        // The baseline for the leak check in TearDown.
        references = scheduler->getReferenceCount();
    }
    void TearDown() override {
        // The pool goes first, so that no new completions are posted while the ticks below deliver
        // those already waiting.
        AsyncTaskPool::destoryInstance();
        tickUntil([] { return false; }, std::chrono::milliseconds(50));
        // Read before the director is ended, because the scheduler belongs to it.
        EXPECT_EQ(scheduler->getReferenceCount(), references) << "every task gave its scheduler reference back";
        if (ownDirector) {
            // end() only asks for the shutdown; the following mainLoop carries it out.
            Director::getInstance()->end();
            Director::getInstance()->mainLoop();
        }
    }
    template <class Done>
    bool tickUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        // Ticks with a dt of 0, so posted completions run while timers gather no time. The
        // condition is tested before the first tick, and false means the limit ran out. A
        // condition that is never true turns this into a plain wait that keeps ticking.
        auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            scheduler->update(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool ownDirector = false;
    Scheduler* scheduler = nullptr;
    unsigned int references = 0;
};

TEST_F(AsyncTaskPoolTest, TasksRunOnWorkersAndCallbacksOnTheMainThread) {
    AsyncTaskPool* pool = AsyncTaskPool::getInstance();
    EXPECT_EQ(AsyncTaskPool::getInstance(), pool);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id taskThread, callbackThread;
    int param = 7;
    // Null stands for "no callback yet", which works because the parameter passed is a real
    // address.
    void* received = nullptr;
    // Atomic because a worker thread sets it and the main thread reads it.
    std::atomic<bool> taskDone{false};
    pool->enqueue(
        AsyncTaskPool::TaskType::TASK_IO,
        [&](void* p) {
            received = p;
            callbackThread = std::this_thread::get_id();
        },
        &param,
        [&] {
            taskThread = std::this_thread::get_id();
            taskDone = true;
        });
    ASSERT_TRUE(tickUntil([&] { return received != nullptr; }));
    // The completion comes only after the task itself has run.
    EXPECT_TRUE(taskDone);
    EXPECT_EQ(received, &param);
    EXPECT_NE(taskThread, mainThread);
    EXPECT_EQ(callbackThread, mainThread);

    // One type's tasks run in order, on one worker.
    std::vector<int> completed;
    // Sized in advance, so each task writes its own slot and the vector never grows on a worker.
    // completed needs no lock, as callbacks run only on the main thread.
    std::vector<std::thread::id> workers(5);
    for (int i = 0; i < 5; ++i)
        pool->enqueue(
            AsyncTaskPool::TaskType::TASK_OTHER, [&, i](void*) { completed.push_back(i); }, nullptr,
            [&, i] { workers[i] = std::this_thread::get_id(); });
    ASSERT_TRUE(tickUntil([&] { return completed.size() == 5; }));
    EXPECT_EQ(completed, (std::vector<int>{0, 1, 2, 3, 4}));
    for (std::thread::id id : workers) EXPECT_EQ(id, workers[0]);
    EXPECT_NE(workers[0], taskThread) << "each task type has its own worker";
}

TEST_F(AsyncTaskPoolTest, StoppingDropsTasksNotStarted) {
    AsyncTaskPool* pool = AsyncTaskPool::getInstance();
    // started tells that the first task is running, and release keeps it there, so the three tasks
    // behind it are certainly still queued when the pool is stopped.
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<int> completed;
    pool->enqueue(
        AsyncTaskPool::TaskType::TASK_NETWORK, [&](void*) { completed.push_back(0); }, nullptr,
        [&] {
            started.set_value();
            released.wait();
        });
    for (int i = 1; i <= 3; ++i)
        pool->enqueue(AsyncTaskPool::TaskType::TASK_NETWORK, [&, i](void*) { completed.push_back(i); }, nullptr, [] {});
    // Without this wait the first task might still be in the queue and be dropped with the rest.
    started.get_future().wait();
    pool->stopTasks(static_cast<AsyncTaskPool::TaskType>(99));  // not a task type: ignored
    pool->stopTasks(static_cast<AsyncTaskPool::TaskType>(-1));
    pool->stopTasks(AsyncTaskPool::TaskType::TASK_NETWORK);
    release.set_value();
    ASSERT_TRUE(tickUntil([&] { return !completed.empty(); }));
    // Keeps ticking a little longer, so that a task wrongly kept has time to show up.
    tickUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(completed, std::vector<int>{0}) << "the running task still completes";

    // Destroying the pool drops what is queued and lets the running task end.
    std::promise<void> started2, release2;
    std::shared_future<void> released2 = release2.get_future().share();
    pool->enqueue(
        AsyncTaskPool::TaskType::TASK_IO, [&](void*) { completed.push_back(10); }, nullptr,
        [&] {
            started2.set_value();
            released2.wait();
        });
    pool->enqueue(AsyncTaskPool::TaskType::TASK_IO, [&](void*) { completed.push_back(11); }, nullptr, [] {});
    started2.get_future().wait();
    // The main thread may be held in destoryInstance until the running task ends, so the release
    // has to come from another thread.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release2.set_value();
    });
    AsyncTaskPool::destoryInstance();
    releaser.join();
    // The completion of the running task still arrives although its pool is gone, since the
    // director's scheduler delivers it.
    ASSERT_TRUE(tickUntil([&] { return completed.size() == 2; }));
    tickUntil([] { return false; }, std::chrono::milliseconds(50));
    // 0 and 10 were running when their pool was stopped or destroyed. 1 to 3 and 11 were only
    // queued.
    EXPECT_EQ(completed, (std::vector<int>{0, 10}));
    EXPECT_NE(AsyncTaskPool::getInstance(), nullptr) << "a new pool after the old one is gone";
}

} // namespace
