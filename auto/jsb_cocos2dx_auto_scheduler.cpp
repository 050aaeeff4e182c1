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
    JSB_METHOD_ROWS(
        JSB_METHODS(setTimeScale, unscheduleAllWithMinPriority, update, unscheduleScriptEntry),
        JSB_METHOD(performFunctionInCocosThread, &performFunctionInCocosThread),
        JSB_METHODS(unscheduleAll, getTimeScale));
};

struct AsyncTaskPoolTable : jsb::Table<AsyncTaskPool, "js_cocos2dx_AsyncTaskPool"> {
    JSB_METHOD_ROWS(JSB_METHOD(stopTasks));

    JSB_STATIC_ROWS(JSB_STATICS(destoryInstance, getInstance));
};

}  // namespace

JSB_CLASS_TABLES(js_cocos2dx, Scheduler, AsyncTaskPool)
