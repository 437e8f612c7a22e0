// The device list after the program is killed outright (SIGKILL, as a crash or a power cut ends it): what
// was added, set up or removed through the windows before comes back at the next start. The real program
// on an X display of the test's own, worked by the pointer and the keyboard; the list is read from the main
// window's pixels and the devices' settings from "DevList.db" as the program writes it at a clean close.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e/desktop.h"
#include "tests/e2e/program_session.h"
#include "tests/e2e/program_windows.h"
#include "tests/e2e/scene_camera.h"
#include "tests/e2e/virtual_display.h"
#include "tests/support/required_peer.h"
#include "tests/support/temp_folder.h"

namespace kestrova::e2e {
namespace {

using namespace std::chrono_literals;

// The devices window's IP camera list, its items 30 pixels high, and its "Add".
constexpr Point kSecondIpCamera{555 + 112, 128 + 30 + 15};
constexpr Point kAddIpCamera{724, 492};

// The alarm window's "Video" and "Preview" boxes.
constexpr Point kVideoBox = Box(57, 207);
constexpr Point kPreviewBox = Box(37, 307);

// A record of "DevList.db", read at the offsets of its layout: after the 8-byte header, 54,804 bytes a
// device, little-endian.
constexpr size_t kHeaderSize = 8, kRecordSize = 54804;
struct SavedDevice {
    int32_t type, port;
    std::string host;
    int32_t video, preview;
};
int32_t Int32At(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return int32_t(value);
}
SavedDevice DeviceAt(const std::string& bytes, size_t record) {
    const size_t base = kHeaderSize + record * kRecordSize;
    const std::string host = bytes.substr(base + 520, 256);
    return {Int32At(bytes, base), Int32At(bytes, base + 516), host.substr(0, host.find('\0')),
            Int32At(bytes, base + 1292 + 4 * 2), Int32At(bytes, base + 1292 + 4 * 6)};
}

class CrashRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import"}) {
            KESTROVA_REQUIRE_PEER(
                RunTool({"sh", "-c", std::string("command -v ") + tool + " >/dev/null"}, "") == 0,
                std::string(tool) + " is not installed; the program cannot be run whole");
        }
        display_ = std::make_unique<VirtualDisplay>(peers_.native() + "xvfb.log");
        ASSERT_FALSE(display_->Name().empty()) << "Xvfb did not start";
        desktop_ = std::make_unique<Desktop>(display_->Name());
        session_ = std::make_unique<ProgramSession>(KESTROVA_PROGRAM, display_->Name());
        session_->WriteSettings("SAVE_DEV_LIST_ON_EXIT=1\nLOAD_USB_DEVS=0\n");
        ASSERT_TRUE(session_->Start()) << session_->Log();
    }

    void ClickMain(Point p) const { desktop_->Click(session_->MainWindow().At(p)); }

    ScreenWindow Expect(Size size, const char* what) {
        auto window = desktop_->WaitForWindow(size.width, size.height);
        if (!window) {
            ADD_FAILURE() << "no " << what << " window";
            throw std::runtime_error(what);
        }
        return *window;
    }
    void Press(const ScreenWindow& window, Size size, const char* what) {
        desktop_->Click(window.At(OkButton(size)));
        EXPECT_TRUE(desktop_->WaitUntilGone(size.width, size.height))
            << "the " << what << " window stays open";
    }

    // Through the devices window's "Add", as a person adds a network camera.
    void AddIpCamera(int port) {
        ClickMain(kDeviceListButton);
        const ScreenWindow devices = Expect(kDevicesWindow, "devices");
        desktop_->Click(devices.At(kAddIpCamera));
        const ScreenWindow add = Expect(kAddCameraWindow, "add IP camera");
        desktop_->Click(add.At(194, 164));
        desktop_->Type("127.0.0.1");
        desktop_->Click(add.At(383, 164));
        desktop_->Key("End");
        desktop_->Key("BackSpace", 5);
        desktop_->Type(std::to_string(port));
        desktop_->Click(add.At(378, 334));
        EXPECT_TRUE(desktop_->WaitUntilGone(kAddCameraWindow.width, kAddCameraWindow.height));
        Press(devices, kDevicesWindow, "devices");
    }
    // Crosses the second network camera, the newer one, in the devices window and confirms.
    void RemoveNewerIpCamera() {
        ClickMain(kDeviceListButton);
        const ScreenWindow devices = Expect(kDevicesWindow, "devices");
        desktop_->Click(devices.At(kSecondIpCamera));
        Press(devices, kDevicesWindow, "devices");
    }
    // Powers the first device through the capture options, then turns its alarm on with video and a
    // preview, answering the hint first.
    void PowerAndAlarmFirst() {
        ClickMain(ListRow(0));
        ClickMain(kPowerButton);
        Press(Expect(kPowerWindow, "capture options"), kPowerWindow, "capture options");
        const std::set<std::string> before = desktop_->WindowIds();
        ClickMain(kAlarmButton);
        const std::optional<ScreenWindow> hint = desktop_->WaitForNewWindow(before);
        ASSERT_TRUE(hint) << "no hint";
        desktop_->Click(hint->At(hint->width / 2, hint->height - 36));
        ASSERT_TRUE(desktop_->WaitUntilGone(hint->width, hint->height)) << "the hint stays";
        const ScreenWindow alarm = Expect(kAlarmWindow, "alarm");
        desktop_->Click(alarm.At(kVideoBox));
        desktop_->Click(alarm.At(kPreviewBox));
        Press(alarm, kAlarmWindow, "alarm");
    }

    std::string ListPixels() const {
        return desktop_->Pixels(session_->MainWindow(), kListLeft, kListTop, kListWidth, kListHeight);
    }
    // The list's pixels once they have stayed the same for a moment: the list painted whole.
    std::string SettledList() const {
        std::string last = ListPixels();
        Wait([&] {
            std::this_thread::sleep_for(300ms);  // what stays the same over this long is painted
            std::string now = ListPixels();
            return std::exchange(last, now) == now;
        });
        return last;
    }
    void ExpectList(const std::string& pixels, const char* what) {
        if (!Wait([&] { return ListPixels() == pixels; }, 10s)) {
            const char* folder = std::getenv("KESTROVA_TEST_TMP");
            const std::string shot = std::string(folder ? folder : "/tmp") + "/restored-list.png";
            desktop_->Screenshot(shot, session_->MainWindow().id);
            ADD_FAILURE() << what << "; the main window is in " << shot;
        }
    }
    // The records the program writes at a clean close: those of the devices it restored.
    // The records of "DevList.db" now; none while it is missing or not whole.
    std::vector<SavedDevice> SavedDevices() const {
        std::ifstream in(session_->SettingsFolder() + "DevList.db", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<SavedDevice> records;
        if (bytes.size() < kHeaderSize || (bytes.size() - kHeaderSize) % kRecordSize != 0) return records;
        for (size_t r = 0; r < (bytes.size() - kHeaderSize) / kRecordSize; ++r)
            records.push_back(DeviceAt(bytes, r));
        return records;
    }
    // The window closes before its change is written: the kill waits for the file to have `count` records,
    // the last one's alarm video as given, as a person's power cut comes after the write.
    void KillOnceSaved(size_t count, int32_t video) {
        EXPECT_TRUE(Wait([&] {
            const std::vector<SavedDevice> saved = SavedDevices();
            return saved.size() == count && saved.back().video == video;
        })) << "DevList.db does not hold the change";
        session_->Process().Kill();
        ASSERT_TRUE(session_->Start()) << session_->Log();
    }
    // The records the program writes at a clean close: those of the devices it restored.
    std::vector<SavedDevice> RecordsAtCleanClose() {
        ClickMain(kCloseButton);
        EXPECT_EQ(session_->Process().WaitForExit(kPatience), 0) << session_->Log();
        return SavedDevices();
    }

    TempFolder peers_;
    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<Desktop> desktop_;
    std::unique_ptr<ProgramSession> session_;
    SceneCamera camera_;
};

TEST_F(CrashRestoreTest, ACameraAddedAndSetUpComesBackAfterAKill) {
    AddIpCamera(camera_.Port());
    const std::string listedOff = SettledList();
    PowerAndAlarmFirst();

    KillOnceSaved(1, /*video=*/1);
    ExpectList(listedOff, "the camera is not listed again, powered off");
    const std::vector<SavedDevice> records = RecordsAtCleanClose();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].type, 0);  // an IP camera
    EXPECT_EQ(records[0].host, "127.0.0.1");
    EXPECT_EQ(records[0].port, camera_.Port());
    EXPECT_EQ(records[0].video, 1);
    EXPECT_EQ(records[0].preview, 1);
}

TEST_F(CrashRestoreTest, ACameraRemovedStaysRemovedAfterAKill) {
    AddIpCamera(camera_.Port());
    const std::string oneListed = SettledList();
    AddIpCamera(camera_.Port() + 1);
    ClickMain(ListRow(0));  // the newer camera, selected as the next start selects it
    const std::string twoListed = SettledList();
    KillOnceSaved(2, /*video=*/0);
    ExpectList(twoListed, "the two cameras are not listed again");

    RemoveNewerIpCamera();
    ExpectList(oneListed, "the list does not show the one camera left");
    KillOnceSaved(1, /*video=*/0);
    ExpectList(oneListed, "the removed camera is back, or the other one is gone");
    const std::vector<SavedDevice> records = RecordsAtCleanClose();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].port, camera_.Port());
}

}  // namespace
}  // namespace kestrova::e2e
