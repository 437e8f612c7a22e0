// window_gallery: shows one of the program's property windows, filled as a user would have left it, on the
// X display, for judging it by eye; it ends when the window is closed.
//
//   window_gallery alarm | alarm-microphone | email | power | settings | display | about
//   window_gallery file-too-long | folder-too-long | folder-not-opened   (a window's refusal, alone)
//   window_gallery ip-camera-silent   (an IP camera's properties while the camera does not answer)

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/app_settings.h"
#include "app/message_texts.h"
#include "app/windows/about_window.h"
#include "app/windows/alarm_window.h"
#include "app/windows/camera_level_calls.h"
#include "app/windows/device_prop_window.h"
#include "app/windows/display_prop_window.h"
#include "app/windows/email_window.h"
#include "app/windows/power_window.h"
#include "app/windows/settings_window.h"
#include "engine/device_list.h"
#include "engine/device_settings.h"
#include "engine/ipcam/ip_camera_device.h"
#include "platform/ui/backend.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit.h"

namespace {

using namespace kestrova;

bool RegisterWindows() {
    return InitToolkit() && RegisterMessageExWindowClass() && RegisterAlarmWindowClass() &&
           RegisterEmailWindowClass() && RegisterPowerWindowClass() && RegisterSettingsWindowClass() &&
           RegisterDisplayPropWindowClass() && RegisterAboutWindowClass() && RegisterDevicePropWindowClass();
}

EmailSettings SampleEmail() {
    EmailSettings email;
    SetEmailText(email.host, kEmailProviders[0].host);
    email.port = kEmailProviders[0].port;
    SetEmailText(email.user, L"garage.camera@example.org");
    SetEmailText(email.password, L"secret");
    SetEmailText(email.sender, L"garage.camera@example.org");
    SetEmailText(email.recipient, L"owner@example.org");
    return email;
}

AlarmActions SampleAlarm(int32_t type) {
    AlarmActions actions;
    actions.type = type;
    actions.save = actions.photo = actions.audio = actions.playSound = 1;
    actions.sound = 1;
    actions.preview = 1;
    actions.run = 1;
    const wchar_t file[] = L"/home/ana/bin/lights-on.sh";
    std::memcpy(actions.fileToRun, file, sizeof file);
    actions.sendEmail = 1;
    actions.email = SampleEmail();
    return actions;
}

// An IP camera on a loopback port that takes the connection and never answers, in the program's device
// list, with its properties window: the sliders wait for the camera's levels while the window paints and
// closes at once. The call in flight is ended as the program ends.
int ShowSilentCameraProperties() {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener, 4) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        std::perror("window_gallery: no loopback listener for the camera");
        return -1;
    }
    DeviceList devices;
    SetGlobalDeviceList(&devices);
    auto owned = std::make_unique<IpCameraDevice>();
    IpCameraParams params;
    std::snprintf(params.host, sizeof params.host, "127.0.0.1");
    params.port = ntohs(address.sin_port);
    params.connectTimeout = params.receiveTimeout = 2;
    (void)owned->Init(&params);  // an IP camera's Init answers 0 whatever it holds
    owned->SetFriendlyName(L"Garage");
    Device* camera = devices.Add(owned.release());  // the only device: its name is free
    DevicePropParams device{camera, kDeviceIpCamera};
    const int result = ShowDevicePropWindow(nullptr, &device);
    EndCameraLevelCalls();
    SetGlobalDeviceList(nullptr);
    devices.DestroyAll();
    close(listener);
    return result;
}

// The refusals that break their lines, shown as their windows show them.
const struct {
    const char* name;
    const wchar_t* text;
} kRefusals[] = {
    {"file-too-long", kFileTooLongText},
    {"folder-too-long", kFolderTooLongText},
    {"folder-not-opened", kFolderNotOpenedText},
};

int Show(const std::string& which) {
    for (const auto& refusal : kRefusals)
        if (which == refusal.name)
            return ShowMessageEx(nullptr, refusal.text, kMessageOkStyle, kMessageWarning, 1);
    if (which == "alarm" || which == "alarm-microphone") {
        AlarmActions actions = SampleAlarm(which == "alarm" ? 1 : 2);
        return ShowAlarmWindow(nullptr, &actions);
    }
    if (which == "email") {
        EmailSettings email = SampleEmail();
        return ShowEmailWindow(nullptr, &email);
    }
    if (which == "power") {
        PowerSettings power;
        return ShowPowerWindow(nullptr, &power);
    }
    if (which == "settings") {
        AppSettings settings;
        std::wstring folder = L"/home/ana/Documents/Kestrova/";
        return ShowSettingsWindow(nullptr, &settings, &folder);
    }
    if (which == "display") {
        int32_t streams = 4;
        return ShowDisplayPropWindow(nullptr, &streams);
    }
    if (which == "about") return ShowAboutWindow(nullptr);
    if (which == "ip-camera-silent") return ShowSilentCameraProperties();
    std::fprintf(stderr, "window_gallery: no window \"%s\"\n", which.c_str());
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs(
            "usage: window_gallery alarm|alarm-microphone|email|power|settings|display|about|"
            "file-too-long|folder-too-long|folder-not-opened|ip-camera-silent\n",
            stderr);
        return 2;
    }
    // The display is opened now rather than with the first window, so that the windows, which have no owner
    // here, are centred on its screen.
    kestrova::ui::UseBackend(kestrova::ui::ChooseBackend());
    if (!RegisterWindows()) {
        std::fputs("window_gallery: the window classes could not be registered\n", stderr);
        return 1;
    }
    const int result = Show(argv[1]);
    if (result < 0) return 2;
    std::printf("%d\n", result);
    return 0;
}
