#include "bench/program/watched_program.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include "app/device_list_file.h"
#include "bench/program/process_figures.h"
#include "engine/device.h"
#include "engine/device_settings.h"
#include "engine/device_settings_store.h"
#include "tests/e2e/program_windows.h"

namespace kestrova::bench {
namespace {

using e2e::kAlarmWindow;
using e2e::kPowerWindow;

constexpr int kVisibleRows = e2e::kListHeight / e2e::kListItem;
constexpr int kRowsPerNotch = 3;  // what one turn of the wheel scrolls the list
constexpr const char* kWheelUp = "4";
constexpr const char* kWheelDown = "5";

// The device list as the program stores it.
std::string DeviceListBytes(const std::vector<ListedCamera>& cameras) {
    std::string bytes(DeviceListFile::kMagic, sizeof DeviceListFile::kMagic);
    const int32_t version = DeviceListFile::kVersion;  // little-endian, as the machine is
    bytes.append(reinterpret_cast<const char*>(&version), sizeof version);
    for (const ListedCamera& camera : cameras) {
        DeviceSettings record;
        record.SetDeviceType(kDeviceIpCamera);
        record.SetCameraHost("127.0.0.1");
        record.SetCameraPort(camera.port);
        // Saving is the switch the photo and the video hang on.
        for (const size_t action : {kActionSave, kActionPhoto, kActionVideo})
            record.SetAction(action, camera.savesOnAlarm ? 1 : 0);
        bytes.append(reinterpret_cast<const char*>(record.Bytes()), DeviceSettings::kSize);
    }
    return bytes;
}

// The words of KESTROVA_PROGRAM_WRAPPER, the command the program starts under; none when it is not set.
std::vector<std::string> Launcher() {
    std::vector<std::string> words;
    const char* wrapper = std::getenv("KESTROVA_PROGRAM_WRAPPER");
    std::istringstream text(wrapper ? wrapper : "");
    for (std::string word; text >> word;) words.push_back(word);
    return words;
}

}  // namespace

WatchedProgram::WatchedProgram(const std::string& display)
    : display_(display), desktop_(display), session_(KESTROVA_PROGRAM, display, Launcher()) {}

bool WatchedProgram::Start(const std::vector<ListedCamera>& cameras, int tiles) {
    cameras_ = int(cameras.size());
    session_.WriteSettings("SAVE_DEV_LIST_ON_EXIT=1\nLOAD_USB_DEVS=0\nVIDEO_STREAMS_PER_DISPALY=" +
                           std::to_string(tiles) + "\n");
    std::ofstream(session_.SettingsFolder() + "DevList.db", std::ios::binary) << DeviceListBytes(cameras);
    if (!session_.Start()) return Fail("the main window did not show; the program's log:\n" + session_.Log());
    // The program started the session, or runs in it under the command it was started with.
    pid_ = ProcessRunning(KESTROVA_PROGRAM, session_.Process().Pid());
    return pid_ > 0 || Fail("no process of the session runs " + std::string(KESTROVA_PROGRAM));
}

bool WatchedProgram::Start(int cameras, int tiles, int port) {
    return Start(std::vector<ListedCamera>(size_t(cameras), ListedCamera{port, false}), tiles);
}

bool WatchedProgram::Close(std::chrono::seconds limit) {
    Click(e2e::kCloseButton);
    const std::optional<int> exitCode = session_.Process().WaitForExit(limit);
    if (!exitCode) return Fail("the program did not end within " + std::to_string(limit.count()) + " s");
    return *exitCode == 0 || Fail("the program ended with " + std::to_string(*exitCode) + "; its log:\n" +
                                  session_.Log());
}

bool WatchedProgram::WatchAll() {
    for (int i = 0; i < cameras_; ++i)
        if (!Watch(i)) return false;
    return true;
}

bool WatchedProgram::Watch(int index) {
    ScrollListToShow(index);
    const int top =
        std::clamp(index / kRowsPerNotch * kRowsPerNotch, 0, std::max(cameras_ - kVisibleRows, 0));
    Click(e2e::ListRow(index - top));
    Click(e2e::kPowerButton);
    const auto power = Expect(kPowerWindow.width, kPowerWindow.height, "capture options");
    if (!power) return false;
    desktop_.Click(power->At(e2e::OkButton(kPowerWindow)));
    if (!desktop_.WaitUntilGone(kPowerWindow.width, kPowerWindow.height))
        return Fail("the capture options window stays open");

    // The alarm window, after the hint about the storage folder when the program gives it.
    const std::set<std::string> before = desktop_.WindowIds();
    Click(e2e::kAlarmButton);
    const auto first = desktop_.WaitForNewWindow(before);
    if (!first) return Fail("neither the hint nor the alarm window came");
    if (first->width != kAlarmWindow.width || first->height != kAlarmWindow.height) {
        desktop_.Click(first->At(first->width / 2, first->height - 36));
        if (!desktop_.WaitUntilGone(first->width, first->height)) return Fail("the hint stays");
    }
    const auto alarm = Expect(kAlarmWindow.width, kAlarmWindow.height, "alarm");
    if (!alarm) return false;
    desktop_.Click(alarm->At(e2e::OkButton(kAlarmWindow)));
    return desktop_.WaitUntilGone(kAlarmWindow.width, kAlarmWindow.height) ||
           Fail("the alarm window stays open");
}

// The list shows a few rows: the wheel brings it to the top, then down by whole turns to the row's.
void WatchedProgram::ScrollListToShow(int index) {
    const e2e::Point list = session_.MainWindow().At(e2e::ListRow(0));
    const std::vector<std::string> move = {"xdotool", "mousemove", std::to_string(list.x),
                                           std::to_string(list.y)};
    auto turn = [&](const char* button, int notches) {
        if (notches <= 0) return;
        std::vector<std::string> command = move;
        command.insert(command.end(), {"click", "--repeat", std::to_string(notches), button});
        (void)e2e::RunTool(command, display_);  // a turn that does not come shows as the wrong row's windows
    };
    turn(kWheelUp, (cameras_ + kRowsPerNotch - 1) / kRowsPerNotch);
    turn(kWheelDown, index / kRowsPerNotch);
}

void WatchedProgram::Click(e2e::Point point) const {
    desktop_.Click(session_.MainWindow().At(point));
}

std::optional<e2e::ScreenWindow> WatchedProgram::Expect(int width, int height, const char* what) {
    std::optional<e2e::ScreenWindow> window = desktop_.WaitForWindow(width, height);
    if (!window) Fail(std::string("no ") + what + " window came");
    return window;
}

bool WatchedProgram::Fail(const std::string& what) {
    failure_ = what;
    return false;
}

}  // namespace kestrova::bench
