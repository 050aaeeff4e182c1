#include "base/AsyncTaskPool.h"

#include <memory>

#include "base/Console.h"
#include "base/DirectorProtocol.h"
#include "base/Scheduler.h"
#include "base/ScriptSupport.h"

namespace cocos2d {

namespace {

AsyncTaskPool* s_pool = nullptr;

// What reaches the main thread when a task is done. It owns the reference to
// the scheduler that its task took, and gives it back wherever it is dropped
// (run, or dropped unrun with the scheduler's queue): always on the main
// thread, since the worker hands its only copy over.
struct Completion {
    AsyncTaskPool::TaskCallBack callback;
    void* callbackParam;
    Scheduler* scheduler;

    ~Completion() { scheduler->release(); }
};

} // namespace

AsyncTaskPool* AsyncTaskPool::getInstance() {
    if (!s_pool) s_pool = new AsyncTaskPool();
    return s_pool;
}

void AsyncTaskPool::destoryInstance() {
    delete s_pool;
    s_pool = nullptr;
}

AsyncTaskPool::AsyncTaskPool() = default;

AsyncTaskPool::~AsyncTaskPool() {
    for (ThreadTasks& tasks : _threadTasks) {
        tasks.stopAndJoin();
        std::deque<Task> left = tasks.takeQueued();
        dropTasks(left);
    }
    // The script side may hold a JS object for the pool: it must not reach it
    // any more.
    if (ScriptEngineProtocol* engine = ScriptEngineManager::currentEngine()) engine->unbindNativeObject(this);
}

void AsyncTaskPool::dropTasks(std::deque<Task>& tasks) {
    for (Task& task : tasks) task.scheduler->release();
    tasks.clear();
}

void AsyncTaskPool::stopTasks(TaskType type) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(TaskType::TASK_MAX_TYPE)) return;
    std::deque<Task> dropped = _threadTasks[index].takeQueued();
    dropTasks(dropped);
}

void AsyncTaskPool::enqueue(TaskType type, TaskCallBack callback, void* callbackParam, std::function<void()> task) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(TaskType::TASK_MAX_TYPE)) return;
    DirectorProtocol* director = DirectorProtocol::current();
    if (!director) {
        log("AsyncTaskPool: no director to complete a task on; the task is dropped");
        return;
    }
    Scheduler* scheduler = director->getScheduler();
    scheduler->retain();
    _threadTasks[index].enqueue(Task{std::move(task), std::move(callback), callbackParam, scheduler});
}

// --- one worker ---

AsyncTaskPool::ThreadTasks::ThreadTasks() : _thread([this] { run(); }) {}

AsyncTaskPool::ThreadTasks::~ThreadTasks() { stopAndJoin(); }

void AsyncTaskPool::ThreadTasks::stopAndJoin() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    if (_thread.joinable()) _thread.join();
}

void AsyncTaskPool::ThreadTasks::enqueue(Task task) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _tasks.push_back(std::move(task));
    }
    _wake.notify_one();
}

std::deque<AsyncTaskPool::Task> AsyncTaskPool::ThreadTasks::takeQueued() {
    std::lock_guard<std::mutex> lock(_mutex);
    std::deque<Task> taken;
    taken.swap(_tasks);
    return taken;
}

void AsyncTaskPool::ThreadTasks::run() {
    for (;;) {
        Task task;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stop || !_tasks.empty(); });
            // Tasks still queued at a stop are the main thread's to drop.
            if (_stop) return;
            task = std::move(_tasks.front());
            _tasks.pop_front();
        }
        if (task.work) task.work();
        task.work = nullptr;
        Scheduler* scheduler = task.scheduler;
        std::shared_ptr<Completion> completion(new Completion{std::move(task.callback), task.callbackParam, scheduler});
        scheduler->performFunctionInCocosThread([completion = std::move(completion)] {
            if (completion->callback) completion->callback(completion->callbackParam);
        });
    }
}

} // namespace cocos2d
