/*
 * Drives the device property window through the shared property-window fixture against three kinds
 * of camera: a scripted USB camera whose driver levels the test sets directly, a fake IP camera
 * that serves a parameters reply, and a silent camera that never answers. SetUp registers the
 * window class once per process and makes the fixture's device list the global one, and TearDown
 * clears it again. Each camera is added to that list before the window opens, so the window can
 * find it and can notice when it is destroyed. The tests compare slider positions with level
 * marks, check which buttons each kind of camera gets, and check that the window stays responsive
 * or closes when its camera goes.
 */
#include "app/windows/device_prop_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/device_list.h"
#include "engine/ipcam/ip_camera_device.h"
#include "engine/usbcam/usb_camera_device.h"
#include "platform/ui/testing/message_pump.h"
#include "platform/ui/windows.h"
#include "tests/app/windows/property_window_fixture.h"
#include "tests/app/windows/silent_camera.h"
#include "tests/peers/fakecam/fake_camera.h"
#include "tests/support/wait_until.h"
#include "toolkit/slider.h"

namespace kestrova::uitest {
namespace {

constexpr int kCloseId = 1028, kDefaultId = 1029, kAdvancedId = 1030;
constexpr int kBrightnessId = 1039, kContrastId = 1040;

// A USB camera whose driver levels the test sets: a level without a value is a control the driver lacks.
class ScriptedUsbCamera : public UsbCameraDevice {
public:
    std::optional<int> brightness, contrast;
    // These are the values Store writes when asked for the default, so pressing Default moves
    // contrast to 13.
    int defaultBrightness = 12, defaultContrast = 13;
    int pagesShown = 0;

    int GetBrightness(int) override { return Answer(brightness); }
    int GetContrast(int) override { return Answer(contrast); }
    int SetBrightness(int level, int useDefault) override { return Store(brightness, level, useDefault, defaultBrightness); }
    int SetContrast(int level, int useDefault) override { return Store(contrast, level, useDefault, defaultContrast); }
    // Counts the calls and changes contrast behind the window's back, so the test can see whether
    // the window reads the levels again after the pages close.
    int ShowPropertyPages(HWND) override {
        ++pagesShown;
        contrast = 20;  // the user changed it on the driver's own pages
        return 0;
    }

private:
    // Puts the level in the high 16 bits and sets the low bit to 1; level 7 answers (7 << 16) | 1
    // = 458753, and a missing control answers 0.
    static int Answer(const std::optional<int>& level) { return level ? (*level << 16) | 1 : 0; }
    // A missing control stays missing and answers 0. Otherwise the default or the given value is
    // stored and answered, packed the same way as a read.
    static int Store(std::optional<int>& level, int value, int useDefault, int byDefault) {
        if (!level) return 0;
        level = useDefault ? byDefault : value;
        return Answer(level);
    }
};

// Reads the slider's current position; LevelMark below reads its level mark instead.
int Position(HWND window, int id) {
    return int(SendDlgItemMessageW(window, id, kSliderValue, kPropertyRead, 0));
}
int LevelMark(HWND window, int id) {
    return int(SendDlgItemMessageW(window, id, kSliderLevel, kPropertyRead, 0));
}
// Moves the slider and lets it report the release, as a drag that ends there does.
void Release(HWND window, int id, int value) {
    HWND slider = GetDlgItem(window, id);
    SendMessageW(slider, kSliderValue, kPropertySetAndRepaint, value);
    // The WM_COMMAND from the slider's id stands for the slider's report of the release, which is
    // what the window acts on.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, 0), reinterpret_cast<LPARAM>(slider));
}

class DevicePropWindowTest : public PropertyWindowTest {
protected:
    void SetUp() override {
        PropertyWindowTest::SetUp();
        // The static makes registration run once per process, even though SetUp runs for every
        // test.
        static const bool registered = RegisterDevicePropWindowClass();
        ASSERT_TRUE(registered);
        // Points the global list at this fixture's list so the window can look up its camera;
        // TearDown sets it back to null.
        SetGlobalDeviceList(&devices);
    }
    void TearDown() override {
        SetGlobalDeviceList(nullptr);
        PropertyWindowTest::TearDown();
    }

    template <class Camera>
    Camera* List(std::unique_ptr<Camera> camera) {
        // The unique_ptr gives the camera up to the list, and the pointer Add returns is cast back
        // to the concrete type so the test can script it.
        return static_cast<Camera*>(devices.Add(camera.release()));
    }

    int ShowFor(Device* device, int32_t type) {
        // params is a member so that it outlives this call, which passes the window only its
        // address.
        params = {device, type};
        return ShowDevicePropWindow(owner, &params);
    }

    DeviceList devices;
    DevicePropParams params;
};

TEST_F(DevicePropWindowTest, UsbCameraSlidersFollowTheDriverWhileTheMarksStayAtTheOpeningValues) {
    auto* camera = List(std::make_unique<ScriptedUsbCamera>());
    camera->contrast = 7;  // no brightness control
    Drive(kDevicePropWindowClass, [&] { return ShowFor(camera, kDeviceUsbCamera); }, [&](HWND window) {
        EXPECT_FALSE(Enabled(window, kBrightnessId));
        EXPECT_TRUE(Enabled(window, kContrastId));
        EXPECT_EQ(Position(window, kContrastId), 7);
        // The mark records the opening value 7 and keeps it from then on.
        EXPECT_EQ(LevelMark(window, kContrastId), 7);

        Release(window, kContrastId, 17);
        EXPECT_EQ(camera->contrast, 17);
        // Default makes Store write defaultContrast, 13, and the slider follows; brightness stays
        // disabled because Store leaves a missing control missing.
        Press(window, kDefaultId);
        EXPECT_EQ(Position(window, kContrastId), 13);
        EXPECT_FALSE(Enabled(window, kBrightnessId));
        Press(window, kAdvancedId);
        EXPECT_EQ(camera->pagesShown, 1);
        // After the driver's pages close, the slider is read again and shows the 20 they set,
        // while the mark still shows the opening 7.
        EXPECT_EQ(Position(window, kContrastId), 20);
        EXPECT_EQ(LevelMark(window, kContrastId), 7);
        Press(window, kCloseId);
    });
    EXPECT_EQ(camera->contrast, 20);  // closing undoes nothing
}

TEST_F(DevicePropWindowTest, AnIpCameraShowsOnlyCloseAndItsLevelsFromTheCamerasReply) {
    testing::FakeCamera fake;
    fake.SetParamsBody("var vbright=150;\r\nvar vcontrast=60;\r\n");
    IpCameraParams p;
    std::snprintf(p.host, sizeof p.host, "127.0.0.1");
    p.port = fake.Port();
    auto* camera = List(std::make_unique<IpCameraDevice>());
    camera->Init(&p);
    Drive(kDevicePropWindowClass, [&] { return ShowFor(camera, kDeviceIpCamera); }, [&](HWND window) {
        // An IP camera has no Default or Advanced button at all, not just disabled ones.
        EXPECT_EQ(GetDlgItem(window, kDefaultId), nullptr);
        EXPECT_EQ(GetDlgItem(window, kAdvancedId), nullptr);
        // The answers come back while the window goes on.
        EXPECT_TRUE(testing::WaitUntil([&] {
            // Messages are pumped while waiting so that replies reaching the window as messages
            // can be handled.
            PumpMessages();
            return Enabled(window, kBrightnessId) && Enabled(window, kContrastId);
        }));
        EXPECT_EQ(Position(window, kBrightnessId), 14);
        EXPECT_EQ(Position(window, kContrastId), 5);
        EXPECT_EQ(LevelMark(window, kBrightnessId), 14);
        Press(window, kCloseId);
    });
}

TEST_F(DevicePropWindowTest, ACameraThatDoesNotAnswerLeavesTheWindowResponsive) {
    SilentCamera silent;
    IpCameraParams p;
    std::snprintf(p.host, sizeof p.host, "127.0.0.1");
    p.port = silent.Port();
    auto* camera = List(std::make_unique<IpCameraDevice>());
    camera->Init(&p);
    bool waiting = false;
    Drive(kDevicePropWindowClass, [&] { return ShowFor(camera, kDeviceIpCamera); }, [&](HWND window) {
        // Still asking: the sliders wait while the camera holds the call open, and the window closes at once.
        EXPECT_FALSE(Enabled(window, kBrightnessId));
        // Whether the client is still waiting shows that the window opened before the call ended;
        // it is checked after Drive returns.
        waiting = silent.ClientWaiting();
        Press(window, kCloseId);
        // The window is gone right after the press, with no wait for the open call.
        EXPECT_FALSE(IsWindow(window));
    });
    EXPECT_TRUE(waiting) << "the window showed only after the camera's call had ended";
}

TEST_F(DevicePropWindowTest, ClosesWhenItsCameraIsDeletedMeanwhile) {
    // Both ways out are tried in turn, each with a new camera, because DestroyAll removed the one
    // before.
    for (const bool pressDefault : {false, true}) {
        auto* camera = List(std::make_unique<ScriptedUsbCamera>());
        camera->brightness = 3;
        Drive(kDevicePropWindowClass, [&] { return ShowFor(camera, kDeviceUsbCamera); }, [&](HWND window) {
            devices.DestroyAll();  // the main window's refresh after a device-lost event
            // Either the next call finds the camera gone, or the window notices it soon by itself.
            if (pressDefault) {
                Press(window, kDefaultId);
            } else {
                // The clock is the fixture's, installed through SetClock, so advancing it stands
                // for time passing without a real wait.
                AdvanceClock(clock, 1000);
            }
            EXPECT_FALSE(IsWindow(window)) << pressDefault;
        });
    }
}

}  // namespace
}  // namespace kestrova::uitest
