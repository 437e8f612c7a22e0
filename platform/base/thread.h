#pragma once
// Worker threads. A worker is started with a stop flag that its body polls; stopping sets the flag, wakes the
// worker from its clock sleep and joins it without a time-out. A thread group owns threads that each run to
// their own end (one per e-mail, per client connection, per started program) and joins them the same way.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <stop_token>
#include <thread>

namespace kestrova {

class StopFlag {
public:
    bool Requested() const { return requested_.load(); }
    // Sleeps `ms` on the installed clock, or less when a stop is requested; returns false when it was.
    bool SleepUnlessStopped(uint32_t ms);
    // As SleepUnlessStopped, up to a point of the installed clock's Milliseconds(); a point already passed
    // returns at once, without a wait.
    bool SleepUntilUnlessStopped(uint64_t untilMs);
    // For a body that waits outside this flag (on a socket, for a child process): a std::stop_callback made
    // on the token runs when a stop is requested, on the requesting thread, and at once when one was
    // requested before; its destructor waits for a call in progress.
    std::stop_token Token() const { return source_.get_token(); }

private:
    friend class Worker;
    friend class ThreadGroup;
    void Request();
    void Clear();

    std::atomic<bool> requested_{false};
    std::mutex mutex_;
    std::condition_variable cv_;
    std::stop_source source_;  // replaced only by Clear, while no body runs
};

class Worker {
public:
    Worker() = default;
    ~Worker();  // stops and joins
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Starts `body` on a new thread; returns false when a thread of this worker runs already.
    bool Start(std::function<void(StopFlag&)> body);
    // Asks the body to end and waits for it. Safe to call when nothing runs, and from the body's own thread
    // (it then only asks).
    void Stop();
    // Asks without waiting.
    void RequestStop();
    // Waits for the body to end (it may end by itself).
    void Join();
    bool Running() const { return thread_.joinable(); }
    bool OnWorkerThread() const { return thread_.get_id() == std::this_thread::get_id(); }

private:
    std::thread thread_;
    StopFlag flag_;
};

// Threads that run side by side, each to its own end, so that their starter never waits for them. A thread
// that has ended is joined when the next one starts; StopAll (and the destructor) asks every body to end
// through the one stop flag of the group and joins them all. Start and StopAll may be called from any
// thread but a body's own; StopAll by one thread at a time.
class ThreadGroup {
public:
    ThreadGroup() = default;
    ~ThreadGroup() { StopAll(); }
    ThreadGroup(const ThreadGroup&) = delete;
    ThreadGroup& operator=(const ThreadGroup&) = delete;

    // Starts `body` on a new thread; false while StopAll runs. Throws std::system_error when no thread can
    // be made, as std::thread does.
    bool Start(std::function<void(StopFlag&)> body);
    // Asks every body to end and waits for each; the group takes new threads again afterwards.
    void StopAll();

private:
    struct Member {
        std::thread thread;
        bool ended = false;  // set by the thread as its last step, under the group's lock
    };
    void JoinEnded();  // with the lock held

    std::mutex mutex_;  // guards members_ (the list and each `ended`) and stopping_
    std::list<Member> members_;
    bool stopping_ = false;
    StopFlag flag_;
};

}  // namespace kestrova
