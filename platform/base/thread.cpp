#include "platform/base/thread.h"

#include "platform/base/clock.h"

namespace kestrova {

bool StopFlag::SleepUnlessStopped(uint32_t ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return !GetClock().WaitFor(lock, cv_, ms, [&] { return requested_.load(); });
}

bool StopFlag::SleepUntilUnlessStopped(uint64_t untilMs) {
    if (GetClock().Milliseconds() >= untilMs) return !requested_.load();  // due already: no wait to count
    std::unique_lock<std::mutex> lock(mutex_);
    return !GetClock().WaitUntil(lock, cv_, untilMs, [&] { return requested_.load(); });
}

void StopFlag::Request() {
    {
        std::lock_guard<std::mutex> g(mutex_);
        requested_.store(true);
        cv_.notify_all();
    }
    // Outside the flag's lock: the callbacks take locks of their own.
    source_.request_stop();
}

void StopFlag::Clear() {
    std::lock_guard<std::mutex> g(mutex_);
    requested_.store(false);
    source_ = std::stop_source();
}

Worker::~Worker() { Stop(); }

bool Worker::Start(std::function<void(StopFlag&)> body) {
    if (thread_.joinable()) return false;
    flag_.Clear();
    thread_ = std::thread([this, body = std::move(body)] { body(flag_); });
    return true;
}

void Worker::RequestStop() { flag_.Request(); }

void Worker::Stop() {
    RequestStop();
    if (!OnWorkerThread()) Join();
}

void Worker::Join() {
    if (thread_.joinable() && !OnWorkerThread()) thread_.join();
}

bool ThreadGroup::Start(std::function<void(StopFlag&)> body) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (stopping_) return false;
    JoinEnded();
    Member& member = members_.emplace_back();
    try {
        // The thread marks itself ended only once this lock is let go, so `member` is complete by then.
        member.thread = std::thread([this, &member, body = std::move(body)] {
            body(flag_);
            std::lock_guard<std::mutex> ending(mutex_);
            member.ended = true;
        });
    } catch (...) {
        members_.pop_back();
        throw;
    }
    return true;
}

void ThreadGroup::StopAll() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    flag_.Request();
    // Nobody adds or removes a member while stopping_ is set; the threads only write their `ended`.
    for (Member& member : members_) member.thread.join();
    std::lock_guard<std::mutex> hold(mutex_);
    members_.clear();
    flag_.Clear();
    stopping_ = false;
}

void ThreadGroup::JoinEnded() {
    for (auto it = members_.begin(); it != members_.end();) {
        if (it->ended) {
            // It has let go of the lock for good: the join only waits for its return.
            it->thread.join();
            it = members_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace kestrova
