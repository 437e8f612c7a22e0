// The schedule worker: twice a second it finds the current quarter hour of the week in the device's schedule
// and, on a switch between inactive and active, asks the notify window to start or stop monitoring and
// publishing. It never does either itself.
#include "engine/schedule_worker.h"

#include <mutex>
#include <system_error>

#include "engine/device.h"
#include "platform/base/log.h"

namespace kestrova {
namespace {

constexpr uint32_t kSchedulePassMs = 500;
constexpr uint16_t kScheduleMonitoring = 0x02;
constexpr uint16_t kScheduleStreaming = 0x08;

}  // namespace

ScheduleSlot SlotOf(const LocalTime& time) {
    // The grid starts on Monday, the calendar's week on Sunday.
    static constexpr int kDayOfWeekday[7] = {6, 0, 1, 2, 3, 4, 5};
    return {kDayOfWeekday[time.dayOfWeek % 7], time.hour, time.minute / 15};
}

bool SlotActive(const WeekGrid& grid, const ScheduleSlot& slot) {
    if (slot.day < 0) return false;
    return (grid[WeekGridWord(slot.day, slot.hour)] >> slot.quarter & 1) != 0;
}

int Device::StartSchedule() {
    {
        std::lock_guard<CriticalSection> lock(scheduleThread_.lock);
        // A worker on its way has not set its flag yet; it counts as running.
        if (scheduleThread_.running || scheduleThread_.worker.Running()) return 1;
    }
    try {
        // No worker runs (tested above): Start begins one or throws.
        scheduleThread_.worker.Start([this](StopFlag& stop) { RunSchedule(stop); });
    } catch (const std::system_error& error) {
        LogError("schedule", NameForLog() + ": no thread for the schedule: " + error.what());
        return 0;
    }
    return 1;
}

int Device::StopSchedule() {
    if (!scheduleThread_.worker.Running()) return 1;
    scheduleThread_.worker.Stop();
    return 1;
}

void Device::RunSchedule(StopFlag& stop) {
    {
        std::lock_guard<CriticalSection> lock(scheduleThread_.lock);
        scheduleThread_.running = 1;
    }
    const HWND window = GetNotifyWindow();
    SetStateBits(kStateScheduleRunning);

    // A private copy: the schedule window may change the device's grid while the worker runs.
    const DeviceSchedule schedule = CopySchedule();
    ScheduleSlot previous;

    while (!stop.Requested()) {
        const ScheduleSlot current = SlotOf(GetClock().Now());
        if (current != previous) {
            const bool wasActive = SlotActive(schedule.grid, previous);
            const bool isActive = SlotActive(schedule.grid, current);
            if (wasActive != isActive) {
                const uint16_t start = isActive ? kScheduleStart : 0;
                if (schedule.monitoring) Notify(window, kNotifySchedule, start | kScheduleMonitoring);
                if (schedule.streaming) Notify(window, kNotifySchedule, start | kScheduleStreaming);
            }
            previous = current;
        }
        stop.SleepUnlessStopped(kSchedulePassMs);  // a stop cuts it short; the loop's test sees it
    }

    ClearStateBits(kStateScheduleRunning);
    std::lock_guard<CriticalSection> lock(scheduleThread_.lock);
    scheduleThread_.running = 0;
}

}  // namespace kestrova
