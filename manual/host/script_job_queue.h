#pragma once

#include <jsapi.h>
#include <js/GCVector.h>
#include <js/Promise.h>

#include <atomic>
#include <mutex>
#include <vector>

// The context's promise job queue. Jobs wait here until the outermost entry
// into scripts returns to the host, which drains them; work that helper
// threads finish (asynchronous WebAssembly compiles) waits here the same way.
// It is ours rather than the engine's built-in queue so that returning to the
// host with nothing queued, which the engine does at every entry into scripts,
// costs a test of two flags instead of two lock round trips.
class ScriptJobQueue final : public JS::JobQueue {
public:
    // Installs itself as `cx`'s queue and as its helper threads' way back.
    explicit ScriptJobQueue(JSContext* cx);
    ScriptJobQueue(const ScriptJobQueue&) = delete;
    ScriptJobQueue& operator=(const ScriptJobQueue&) = delete;

    // A microtask checkpoint: runs the queued jobs and finished helper work,
    // those they queue included, then lets WeakRef targets go again.
    void drain(JSContext* cx) {
        if (!_jobs.get().empty() || _hasDispatched.load(std::memory_order_acquire)) runJobs(cx);
        JS::ClearKeptObjects(cx);
    }

    // Before the context is destroyed (the queue itself must outlive it):
    // refuses further helper work, runs what was handed over as cancelled and
    // drops the queued jobs.
    void shutdown(JSContext* cx);

    JSObject* getIncumbentGlobal(JSContext* cx) override;
    bool enqueuePromiseJob(JSContext* cx, JS::HandleObject promise, JS::HandleObject job,
                           JS::HandleObject allocationSite, JS::HandleObject incumbentGlobal) override;
    void runJobs(JSContext* cx) override;
    bool empty() const override { return _jobs.get().empty(); }

private:
    using Jobs = JS::GCVector<JSObject*, 0, js::SystemAllocPolicy>;
    class Saved;

    js::UniquePtr<SavedJobQueue> saveJobQueue(JSContext* cx) override;
    // Called on any thread.
    static bool dispatch(void* closure, JS::Dispatchable* task);
    void runDispatched(JSContext* cx, JS::Dispatchable::MaybeShuttingDown state);

    JS::PersistentRooted<Jobs> _jobs;
    bool _draining = false;

    std::mutex _dispatchLock;
    std::vector<JS::Dispatchable*> _dispatched;  // under _dispatchLock
    bool _closed = false;                        // under _dispatchLock
    std::atomic<bool> _hasDispatched{false};
};
