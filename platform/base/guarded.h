#pragma once
// A value and the lock that guards it, so that a store cannot reach the value without its lock. Read and Write
// run a function on the value under the lock and return what it returns; Get copies the value out.

#include <mutex>
#include <utility>

#include "platform/base/lock.h"

namespace kestrova {

template <typename T>
class Guarded {
public:
    Guarded() = default;
    explicit Guarded(T value) : value_(std::move(value)) {}
    Guarded(const Guarded&) = delete;
    Guarded& operator=(const Guarded&) = delete;

    template <typename F>
    decltype(auto) Read(F&& f) const {
        std::lock_guard<CriticalSection> lock(lock_);
        return std::forward<F>(f)(static_cast<const T&>(value_));
    }
    template <typename F>
    decltype(auto) Write(F&& f) {
        std::lock_guard<CriticalSection> lock(lock_);
        return std::forward<F>(f)(value_);
    }
    T Get() const {
        std::lock_guard<CriticalSection> lock(lock_);
        return value_;
    }

private:
    mutable CriticalSection lock_;
    T value_{};
};

}  // namespace kestrova
