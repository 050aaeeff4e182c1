// The scheduler and the task pool.
#include "cocos2d.h"
#include "jsb_cocos2dx_auto.h"

using namespace cocos2d;

namespace {

// A value that is no function queues nothing: an empty callback must never
// reach the engine's queue.
void performFunctionInCocosThread(Scheduler* scheduler, const std::function<void()>& function) {
    if (function) scheduler->performFunctionInCocosThread(function);
}

const JSFunctionSpec schedulerMethods[] = {
    JSB_METHOD("setTimeScale", js_cocos2dx_Scheduler_setTimeScale, &Scheduler::setTimeScale),
    JSB_METHOD("unscheduleAllWithMinPriority", js_cocos2dx_Scheduler_unscheduleAllWithMinPriority,
               &Scheduler::unscheduleAllWithMinPriority),
    JSB_METHOD("update", js_cocos2dx_Scheduler_update, &Scheduler::update),
    JSB_METHOD("unscheduleScriptEntry", js_cocos2dx_Scheduler_unscheduleScriptEntry, &Scheduler::unscheduleScriptEntry),
    JSB_METHOD("performFunctionInCocosThread", js_cocos2dx_Scheduler_performFunctionInCocosThread,
               &performFunctionInCocosThread),
    JSB_METHOD("unscheduleAll", js_cocos2dx_Scheduler_unscheduleAll, &Scheduler::unscheduleAll),
    JSB_METHOD("getTimeScale", js_cocos2dx_Scheduler_getTimeScale, &Scheduler::getTimeScale),
    JS_FS_END,
};

const JSFunctionSpec taskPoolMethods[] = {
    JSB_METHOD("stopTasks", js_cocos2dx_AsyncTaskPool_stopTasks, &AsyncTaskPool::stopTasks),
    JS_FS_END,
};

const JSFunctionSpec taskPoolStatics[] = {
    JSB_STATIC("destoryInstance", js_cocos2dx_AsyncTaskPool_destoryInstance, &AsyncTaskPool::destoryInstance),
    JSB_STATIC("getInstance", js_cocos2dx_AsyncTaskPool_getInstance, &AsyncTaskPool::getInstance),
    JS_FS_END,
};

}  // namespace

const jsb::ClassTables js_cocos2dx_Scheduler_tables = {schedulerMethods, nullptr};
const jsb::ClassTables js_cocos2dx_AsyncTaskPool_tables = {taskPoolMethods, taskPoolStatics};
