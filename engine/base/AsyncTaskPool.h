#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace cocos2d {

class Scheduler;

// Queues of tasks run on background threads, one worker thread per task
// type. A task's completion callback runs afterwards on the main thread, at
// the next tick of the director's scheduler. An engine singleton, not
// reference counted.
class AsyncTaskPool {
public:
    using TaskCallBack = std::function<void(void*)>;

    enum class TaskType {
        TASK_IO,
        TASK_NETWORK,
        TASK_OTHER,
        TASK_MAX_TYPE,
    };

    static AsyncTaskPool* getInstance();
    // Stops every worker: queued tasks are dropped, a running one finishes
    // and its callback still reaches the main thread.
    static void destoryInstance();
    static void destroyInstance() { destoryInstance(); }

    // Drops the tasks of `type` that have not started. A value outside the
    // task types is ignored.
    void stopTasks(TaskType type);

    // Main thread only: runs `task` on the worker of `type`, then
    // `callback(callbackParam)` on the main thread. Tasks of one type run in
    // the order they were queued.
    void enqueue(TaskType type, TaskCallBack callback, void* callbackParam, std::function<void()> task);

    AsyncTaskPool(const AsyncTaskPool&) = delete;
    AsyncTaskPool& operator=(const AsyncTaskPool&) = delete;

private:
    struct Task {
        std::function<void()> work;
        TaskCallBack callback;
        void* callbackParam = nullptr;
        Scheduler* scheduler = nullptr;  // retained until the callback has run
    };

    class ThreadTasks {
    public:
        ThreadTasks();
        ~ThreadTasks();
        void enqueue(Task task);
        // Ends the worker after its running task; queued tasks stay queued.
        void stopAndJoin();
        // Hands the queued tasks to the caller, which drops them.
        std::deque<Task> takeQueued();

    private:
        void run();

        std::mutex _mutex;
        std::condition_variable _wake;
        std::deque<Task> _tasks;
        bool _stop = false;
        std::thread _thread;
    };

    AsyncTaskPool();
    ~AsyncTaskPool();
    static void dropTasks(std::deque<Task>& tasks);

    ThreadTasks _threadTasks[static_cast<int>(TaskType::TASK_MAX_TYPE)];
};

} // namespace cocos2d
