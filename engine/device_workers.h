#pragma once
// A device's worker threads (the schedule worker, the alarm, the IP camera's reader): the thread, the flag
// that says it runs, and the lock that guards both, which each worker thread carries so that its device
// does not.
//
// The lock is a leaf: nothing else is taken while it is held. The alarm and the IP camera's reader join an
// ended thread under it before they start the next one; that thread takes it no more once it has cleared its
// flag.

#include <cstdint>
#include <mutex>

#include "platform/base/lock.h"
#include "platform/base/thread.h"

namespace kestrova {

// A worker thread and its running flag. The flag is set while the thread runs its loop; a start that finds
// the flag or the thread running is already done.
struct WorkerThread {
    CriticalSection lock;
    Worker worker;
    int32_t running = 0;
};

// The alarm thread, with the whole seconds the alarm still lasts, which each trigger renews.
struct AlarmThread : WorkerThread {
    int32_t hold = 0;

    // False once the alarm is to end: a stop was requested or its hold ran out.
    bool GoesOn(const StopFlag& stop) {
        std::lock_guard<CriticalSection> guard(lock);
        return !stop.Requested() && hold > 0;
    }
};

}  // namespace kestrova
