// The scheduler and the task pool.
#include "class_tables.h"
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// A value that is no function queues nothing: an empty callback must never
// reach the engine's queue.
void performFunctionInCocosThread(Scheduler* scheduler, const std::function<void()>& function) {
    if (function) scheduler->performFunctionInCocosThread(function);
}

struct SchedulerTable : jsb::Table<Scheduler, "js_cocos2dx_Scheduler"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(setTimeScale),
        JSB_METHOD(unscheduleAllWithMinPriority),
        JSB_METHOD(update),
        JSB_METHOD(unscheduleScriptEntry),
        JSB_METHOD(performFunctionInCocosThread, &performFunctionInCocosThread),
        JSB_METHOD(unscheduleAll),
        JSB_METHOD(getTimeScale),
        JS_FS_END,
    };
};

struct AsyncTaskPoolTable : jsb::Table<AsyncTaskPool, "js_cocos2dx_AsyncTaskPool"> {
    static constexpr JSFunctionSpec methods[] = {
        JSB_METHOD(stopTasks),
        JS_FS_END,
    };

    static constexpr JSFunctionSpec statics[] = {
        JSB_STATIC(destoryInstance),
        JSB_STATIC(getInstance),
        JS_FS_END,
    };
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Scheduler, AsyncTaskPool)
