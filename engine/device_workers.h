#pragma once
// A device's worker threads that a trigger or a window starts and stops: the thread, the flag that says it
// runs, and the lock that guards both, so that the device that owns one holds no lock for it itself.
//
// The lock is a leaf: nothing else is taken while it is held, except that TriggerAlarm joins the alarm's
// ended thread under it (that thread takes it no more once it has cleared its flag).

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
