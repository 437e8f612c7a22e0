#include "engine/device.h"

#include <mutex>

#include "platform/ui/messages.h"

namespace kestrova {

Device::Device(int32_t type) : DeviceFrames(*this), type_(type) {}

Device::~Device() = default;

void Device::Notify(HWND window, uint16_t kind, uint16_t argument, uint32_t withinMs) {
    // A device without a notify window has nobody to tell; posting with a null window would queue the
    // message for whichever thread this is, where nothing reads it.
    // Posting fails only when the window is gone, and then nobody is left to tell.
    if (window != nullptr) {
        ui::PostUnhurriedMessage(window, WM_DEVICE_NOTIFY, DeviceNotifyWParam(kind, argument), LPARAM(this),
                                 withinMs);
    }
}

int Device::GetState(int32_t mask) {
    std::lock_guard<CriticalSection> lock(stateLock_);
    if (mask == 0) return state_;
    return (state_ & mask) != 0 ? 1 : 0;
}

void Device::SetStateBits(int32_t bits) { ChangeState(bits, true); }

void Device::ClearStateBits(int32_t bits) { ChangeState(bits, false); }

void Device::SetState(int32_t bits, int on) { ChangeState(bits, on != 0); }

void Device::ChangeState(int32_t bits, bool on) {
    HWND window = GetNotifyWindow();
    std::lock_guard<CriticalSection> lock(stateLock_);
    if (on) {
        state_ |= bits;
    } else {
        state_ &= ~bits;
    }
    // Posted while the state lock is held, so a device's state notifications arrive in the order of the
    // changes.
    Notify(window, kNotifyState, uint16_t(bits));
}

void Device::GetMasks(MaskGrid* motion, MaskGrid* privacy) {
    if (motion != nullptr) {
        std::lock_guard<CriticalSection> lock(detectionLock_);
        *motion = motionMask_;
    }
    if (privacy != nullptr) *privacy = frames_.PrivacyMask();
}

void Device::SetMasks(const MaskGrid* motion, const MaskGrid* privacy) {
    std::lock_guard<CriticalSection> detection(detectionLock_);
    if (motion != nullptr) {
        motionMask_ = *motion;
        ignoreMask_ = *motion;
        if (privacy != nullptr) {
            for (int i = 0; i < kMaskCells; ++i) ignoreMask_[i] |= (*privacy)[i];
        }
    }
    if (privacy != nullptr) frames_.SetPrivacyMask(*privacy);
}

void Device::ResetBaseFields() {
    frames_.Reset();
    {
        std::lock_guard<CriticalSection> lock(stateLock_);
        state_ = 0;
    }
    {
        std::lock_guard<CriticalSection> lock(detectionLock_);
        motionMask_.fill(0);
        ignoreMask_.fill(0);
    }
    ResetStoredFields();
}

void Device::ShutDown() {
    // Tearing down: what a step cannot end was not running.
    StopSchedule();
    (void)StopRecording();
    (void)Stop();
    StopDetection();
    StopAlarm();
}

}  // namespace kestrova
