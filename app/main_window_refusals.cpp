// What the main window's commands say before they act or instead of acting: the refusals with their fixed
// texts, the question before a running schedule is stopped, and the hints the user may turn off.
#include "app/main_window.h"
#include "app/main_window_controls.h"
#include "app/message_texts.h"
#include "app/registry_values.h"
#include "engine/device.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/shell/registry.h"
#include "toolkit/message_box.h"

namespace kestrova {
namespace {

constexpr int kModal = 1;
constexpr int kAnswerMask = 0xFF;    // the button pressed
constexpr int kTickedMask = 0xFF00;  // any bit here: "Don't show again" was ticked

}  // namespace

Device* MainWindow::SelectedOrRefuse() {
    Device* device = devices_.GetSelected();
    if (device == nullptr) {
        ShowMessageEx(window_, kDeviceListEmptyText, kMessageOkStyle, kMessageInformation, kModal);
    }
    return device;
}

// Yes stops the schedule and lets the command go on; any other answer ends the command. The device may
// go while the question is open.
bool MainWindow::ScheduleMayStop(Device* device) {
    if (!device->GetState(kStateScheduleRunning)) return true;
    const HeldDevice held(device);
    const int answer =
        ShowMessageEx(window_, kScheduleRunningQuestion, kMessageYesNoStyle, kMessageQuestion, kModal);
    if ((answer & kAnswerMask) != kMessageYes || !held.StillListed()) return false;
    device->StopSchedule();
    return true;
}

void MainWindow::RefusePowerOff() {
    ShowMessageEx(window_, kPowerOnFirstText, kMessageOkStyle, kMessageInformation, kModal);
}

void MainWindow::RefuseUnsupported() {
    ShowMessageEx(window_, kNotSupportedText, kMessageOkStyle, kMessageInformation, kModal);
}

void MainWindow::ShowHint(const wchar_t* flag, const wchar_t* text) {
    if (!ReadHintFlag(flag)) return;
    const int result =
        ShowMessageEx(window_, text, kMessageOkStyle | kMessageDontShowAgain, kMessageInformation, kModal);
    if ((result & kTickedMask) == 0) return;
    const long turnedOff = TurnOffHint(flag);
    if (turnedOff != kRegistryOk) {
        LogWarning("registry", "the hint " + ToUtf8(flag) + " stays on, as it could not be turned off: " +
                                   RegistryResultText(turnedOff));
    }
}

}  // namespace kestrova
