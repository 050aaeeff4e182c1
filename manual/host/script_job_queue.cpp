#include "host/script_job_queue.h"

#include <js/CallAndConstruct.h>

#include <utility>

#include "host/scripting_core.h"

ScriptJobQueue::ScriptJobQueue(JSContext* cx) : _jobs(cx) {
    JS::SetJobQueue(cx, this);
    JS::InitDispatchToEventLoop(cx, dispatch, this);
}

JSObject* ScriptJobQueue::getIncumbentGlobal(JSContext* cx) { return JS::CurrentGlobalOrNull(cx); }

bool ScriptJobQueue::enqueuePromiseJob(JSContext* cx, JS::HandleObject, JS::HandleObject job, JS::HandleObject,
                                       JS::HandleObject) {
    if (!_jobs.get().append(job)) {
        JS_ReportOutOfMemory(cx);
        return false;
    }
    JS::JobQueueMayNotBeEmpty(cx);
    return true;
}

void ScriptJobQueue::runJobs(JSContext* cx) {
    // A job that ends up here again (through the debugger) leaves the rest to
    // the drain already under way.
    if (_draining) return;
    _draining = true;
    JS::Rooted<Jobs> batch(cx);
    JS::RootedObject job(cx);
    JS::RootedValue result(cx);
    // Helper work comes back only between runs of the whole queue, so it
    // never cuts into a chain of jobs under way.
    do {
        if (_hasDispatched.load(std::memory_order_acquire))
            runDispatched(cx, JS::Dispatchable::NotShuttingDown);
        // Jobs queued while a batch runs form the next batch, which keeps the
        // order in which they were queued.
        while (!_jobs.get().empty()) {
            std::swap(batch.get(), _jobs.get());
            for (std::size_t i = 0; i < batch.length(); ++i) {
                job = batch[i];
                // With nothing left behind it, the engine may resume an
                // `await` on a settled value at once.
                if (i + 1 == batch.length() && _jobs.get().empty()) JS::JobQueueIsEmpty(cx);
                JSAutoRealm realm(cx, job);
                if (!JS::Call(cx, JS::UndefinedHandleValue, job, JS::HandleValueArray::empty(), &result))
                    reportPendingException(cx);  // an uncatchable one leaves nothing to report
            }
            batch.clear();
        }
    } while (_hasDispatched.load(std::memory_order_acquire));
    // The queue keeps the emptied buffer for the next frame's jobs.
    std::swap(batch.get(), _jobs.get());
    _draining = false;
}

void ScriptJobQueue::shutdown(JSContext* cx) {
    {
        std::lock_guard<std::mutex> lock(_dispatchLock);
        _closed = true;
    }
    runDispatched(cx, JS::Dispatchable::ShuttingDown);
    _jobs.reset();
}

bool ScriptJobQueue::dispatch(void* closure, JS::Dispatchable* task) {
    auto* queue = static_cast<ScriptJobQueue*>(closure);
    std::lock_guard<std::mutex> lock(queue->_dispatchLock);
    // Refused, the engine counts the task as cancelled and deletes it itself.
    if (queue->_closed) return false;
    queue->_dispatched.push_back(task);
    queue->_hasDispatched.store(true, std::memory_order_release);
    return true;
}

void ScriptJobQueue::runDispatched(JSContext* cx, JS::Dispatchable::MaybeShuttingDown state) {
    std::vector<JS::Dispatchable*> tasks;
    {
        std::lock_guard<std::mutex> lock(_dispatchLock);
        tasks.swap(_dispatched);
        _hasDispatched.store(false, std::memory_order_relaxed);
    }
    // Outside the lock: a task may hand over another one as it runs.
    for (JS::Dispatchable* task : tasks) task->run(cx, state);
}

// Set aside while the debugger runs code of its own, whose jobs must not mix
// with the interrupted scripts' jobs.
class ScriptJobQueue::Saved final : public JS::JobQueue::SavedJobQueue {
public:
    Saved(JSContext* cx, ScriptJobQueue* queue) : _queue(queue), _jobs(cx), _draining(queue->_draining) {
        std::swap(_jobs.get(), queue->_jobs.get());
        queue->_draining = false;
    }
    ~Saved() override {
        std::swap(_jobs.get(), _queue->_jobs.get());
        _queue->_draining = _draining;
    }

private:
    ScriptJobQueue* _queue;
    JS::PersistentRooted<Jobs> _jobs;
    bool _draining;
};

js::UniquePtr<JS::JobQueue::SavedJobQueue> ScriptJobQueue::saveJobQueue(JSContext* cx) {
    auto saved = js::MakeUnique<Saved>(cx, this);
    if (!saved) JS_ReportOutOfMemory(cx);
    return saved;
}
