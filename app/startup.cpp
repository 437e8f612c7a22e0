#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/display_window.h"
#include "app/fullscreen_view.h"
#include "app/instance_requests.h"
#include "app/main_window.h"
#include "app/popup_view.h"
#include "app/program_pages.h"
#include "app/registry_values.h"
#include "app/termination_signals.h"
#include "app/windows/about_window.h"
#include "app/windows/camera_level_calls.h"
#include "app/windows/alarm_window.h"
#include "app/windows/dev_ip_window.h"
#include "app/windows/device_prop_window.h"
#include "app/windows/devices_window.h"
#include "app/windows/display_prop_window.h"
#include "app/windows/email_window.h"
#include "app/windows/mask_window.h"
#include "app/windows/power_window.h"
#include "app/windows/schedule_window.h"
#include "app/windows/settings_window.h"
#include "app/windows/stream_window.h"
#include "engine/recording_filters.h"
#include "net/alarm_mailer.h"
#include "net/email_job.h"
#include "net/web_connection_pool.h"
#include "platform/base/debug.h"
#include "platform/base/log.h"
#include "platform/net/tcp_socket.h"
#include "platform/shell/keep_awake.h"
#include "platform/shell/shell_open.h"
#include "platform/ui/backend.h"
#include "platform/ui/backends/x11/x11_backend.h"
#include "platform/ui/windows.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit.h"

namespace kestrova {
namespace {

constexpr wchar_t kCaption[] = L"Kestrova";

// The property windows answer their class atom; 0 is a failure.
template <uint16_t (*registerClass)()>
BOOL Registered() {
    return registerClass() != 0;
}

// In the order the program has always registered them.
using ClassRegistration = BOOL (*)();
constexpr ClassRegistration kWindowClasses[] = {
    RegisterMessageExWindowClass,
    RegisterMainWindowClass,
    Registered<RegisterPowerWindowClass>,
    Registered<RegisterAlarmWindowClass>,
    Registered<RegisterStreamWindowClass>,
    Registered<RegisterMaskWindowClass>,
    Registered<RegisterScheduleWindowClass>,
    RegisterDisplayWindowClass,
    Registered<RegisterDevicesWindowClass>,
    Registered<RegisterDevIPWindowClass>,
    Registered<RegisterDisplayPropWindowClass>,
    Registered<RegisterDevicePropWindowClass>,
    Registered<RegisterSettingsWindowClass>,
    Registered<RegisterEmailWindowClass>,
    Registered<RegisterAboutWindowClass>,
    RegisterFullscreenWindowClass,
    RegisterPopupWindowClass,
};

void ReportStartFailure(const wchar_t* text) {
    MessageBoxW(nullptr, text, kCaption, MB_ICONHAND);
}

// The windows go on the X display unless the environment asks for the desktop that tests drive. A display
// that does not open leaves nowhere to show a message but the terminal, and nothing for the program to do.
bool OpenTheDesktop() {
    const char* asked = std::getenv("KESTROVA_UI");
    if (asked && std::string_view(asked) == "headless") return true;
    std::unique_ptr<ui::X11Backend> x11 = ui::X11Backend::Open(nullptr);
    if (!x11) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(
            stderr,
            "kestrova: cannot show its windows on the X display \"%s\": it does not open, or it lacks "
            "the shape extension or 24-bit colour\n",
            display ? display : "");
        return false;
    }
    ui::UseBackend(std::move(x11)).reset();
    return true;
}

// While it lives, the end of the X session ends the program as its close button would: saved, devices
// stopped, exit status 0.
class DisplayLostCloses {
public:
    explicit DisplayLostCloses(InstanceRequests& requests) {
        ui::SetDisplayLostHandler([&requests] { requests.Take(InstanceRequest::kClose); });
    }
    ~DisplayLostCloses() { ui::SetDisplayLostHandler(nullptr); }
    DisplayLostCloses(const DisplayLostCloses&) = delete;
    DisplayLostCloses& operator=(const DisplayLostCloses&) = delete;
};

}  // namespace

BOOL RegisterWindowClasses() {
    for (ClassRegistration registerClass : kWindowClasses) {
        if (!registerClass()) return FALSE;
    }
    return TRUE;
}

bool BecomeTheRunningInstance(InstanceRequests& requests, std::unique_ptr<InstanceChannel>& channel) {
    const auto handler = [&requests](InstanceRequest request) { return requests.Take(request); };
    switch (InstanceChannel::Claim(handler, channel)) {
        case ClaimResult::kClaimed:
            return true;
        case ClaimResult::kFailed:
            DebugOutput("Instance: running without the single-instance guard");
            return true;
        case ClaimResult::kTaken:
            break;
    }
    const int answer = ShowMessageEx(nullptr, kRestartQuestion, kMessageYesNoStyle, kMessageQuestion, 1);
    if ((answer & 0xFF) != kMessageYes) {
        // An instance that does not come forward has ended or is ending: this start ends either way.
        (void)InstanceChannel::Send(InstanceRequest::kShow);
        return false;
    }
    // Whether it closes shows in the claim that follows.
    (void)InstanceChannel::Send(InstanceRequest::kClose);
    if (InstanceChannel::ClaimWhenFree(handler, kRestartWaitMs, channel) != ClaimResult::kTaken) return true;
    // Not closed in time: the running instance keeps running and says so, unless its shutdown has begun
    // (it refuses, or has stopped listening), which is then worth waiting for.
    if (!InstanceChannel::Send(InstanceRequest::kKeepRunning) &&
        InstanceChannel::ClaimWhenFree(handler, kShutdownWaitMs, channel) != ClaimResult::kTaken)
        return true;
    ShowMessageEx(nullptr, kStillRunningMessage, kMessageOkStyle, kMessageError, 1);
    return false;
}

void RecordFirstRun() {
    std::unique_ptr<RegistryKey> key;
    if (OpenFirstRunKey(key) != kRegistryOk) return;
    if (RegReadBool(*key, kFirstRunValue, 0) != 0) return;
    const long written = RegWriteDword(*key, kFirstRunValue, 1);
    if (written != kRegistryOk) {
        LogWarning("registry", "the first run could not be recorded, so the welcome page shows again: " +
                                   RegistryResultText(written));
    }
    OpenProgramPage(ProgramPage::kWelcome);
}

int WinMain(int argc, const char* const* argv) {
    InstanceRequests requests;
    // Before any thread starts, so that the signals reach only the thread that waits for them.
    TerminationSignals signals(requests);
    if (!OpenTheDesktop()) return 1;
    DisplayLostCloses displayLost(requests);
    if (!InitToolkit()) {
        ReportStartFailure(L"ERROR: Failed to initialize toolkit");
        return 0;
    }
    if (!RegisterWindowClasses()) {
        ReportStartFailure(L"ERROR: Failed to initialize the window classes");
        return 0;
    }
    std::unique_ptr<InstanceChannel> channel;
    if (!BecomeTheRunningInstance(requests, channel)) return 0;
    RecordFirstRun();
    // Recordings need the filters; everything else works without them.
    if (!CheckRecordingFilters())
        ShowMessageEx(nullptr, kFiltersMissingMessage, kMessageOkStyle, kMessageError, 1);
    StartNetworking();
    // Before any device can raise an alarm: the engine mails its photos through the network services.
    InstallAlarmMailer();

    HWND window = CreateMainWindow(StartFromArguments(argc, argv));
    if (window == nullptr) {
        ReportStartFailure(L"Failed to create the main window");
        StopNetworking();
        return 0;
    }
    requests.Attach(window);
    KeepSystemAwake(true);
    RunMessageLoop(requests);

    // The devices and the web server have stopped with the main window; what they left running ends here.
    EndEmailSends();
    EndWebConnections();
    EndCameraLevelCalls();
    StopNetworking();
    KeepSystemAwake(false);
    StopWatchingPrograms();
    return 0;
}

}  // namespace kestrova
