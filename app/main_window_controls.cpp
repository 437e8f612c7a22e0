/*
 * Helpers that the main window's pieces share about its controls and devices. A state button's
 * skin is picked by the position of its bit in kStateButtonBits. The Tolerance slider's level mark
 * is set and read through slider property messages. List icons are chosen by the device's kind and
 * power. Adding to the list, powering on and powering off log a refusal or failure under "devices"
 * instead of returning an error. No function here keeps state of its own.
 */
#include "app/main_window_controls.h"

#include "app/main_window.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/ui/windows.h"
#include "toolkit/button.h"
#include "toolkit/property.h"
#include "toolkit/slider.h"

namespace kestrova {
namespace {

constexpr int kFirstOnSkin = 5632;

}  // namespace

void SetStateButton(HWND mainWindow, int32_t bit, bool on) {
    for (size_t i = 0; i < kStateButtonBits.size(); ++i) {
        if (kStateButtonBits[i] != bit) continue;
        // Skins come in pairs per button, on first. For kStateMonitoring, at index 1, the on skin
        // is 5632 + 2 = 5634 and the off skin is 5635, the one the Alarm button is created with.
        const int skin = kFirstOnSkin + 2 * int(i) + (on ? 0 : 1);
        // Button ids follow the bit order, so index i is control 1030 + i.
        SendDlgItemMessageW(mainWindow, kPowerButtonId + int(i), kButtonBackgroundBitmap,
                            kPropertySetAndRepaint, skin);
    }
}

void SetLevelMark(HWND mainWindow, int level) {
    // The level goes in the high word with the low word zero, so it must fit 16 bits.
    SendDlgItemMessageW(mainWindow, kToleranceSliderId, kSliderLevel, kPropertySetAndRepaint,
                        MAKELPARAM(0, uint16_t(level)));
}

int LevelMark(HWND mainWindow) {
    return int(SendDlgItemMessageW(mainWindow, kToleranceSliderId, kSliderLevel, kPropertyRead, 0));
}

bool IsMicrophone(Device* device) {
    return device->GetType() == kDeviceMicrophone;
}

Device* AddToList(DeviceList& list, std::unique_ptr<Device> device) {
    // The name is taken before the release, because a refused device is gone once Add returns and
    // the log still needs it.
    const std::string name = ToUtf8(NameOf(device.get()));
    Device* listed = list.Add(device.release());
    if (listed == nullptr) LogError("devices", name + ": not listed, every name like it is taken");
    return listed;
}

void PowerOn(Device* device) {
    if (!device->Start()) LogError("devices", ToUtf8(NameOf(device)) + ": did not start, so it stays off");
}

void PowerOff(Device* device) {
    // A device that never ran has nothing to stop, and says so: only one still powered failed.
    if (!device->Stop() && device->GetState(kStatePowered))
        LogError("devices", ToUtf8(NameOf(device)) + ": did not stop, so it stays on");
}

int ListIcon(Device* device) {
    const bool powered = device->GetState(kStatePowered) != 0;
    if (IsMicrophone(device)) return powered ? kMicrophonePoweredIcon : kMicrophoneOffIcon;
    return powered ? kCameraPoweredIcon : kCameraOffIcon;
}

int AlarmIcon(Device* device) {
    return IsMicrophone(device) ? kMicrophoneAlarmIcon : kCameraAlarmIcon;
}

std::wstring NameOf(Device* device) {
    // The buffer is zeroed and one character is kept back, so the text is terminated even when the
    // name fills the buffer.
    wchar_t name[kNameCapacity] = {};
    device->GetFriendlyName(name, kNameCapacity - 1);
    return name;
}

}  // namespace kestrova
