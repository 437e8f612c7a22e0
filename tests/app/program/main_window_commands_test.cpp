// The main window's buttons, sliders and list, pressed as a person would, with the real property windows
// and message boxes they open.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/app_settings.h"
#include "app/registry_values.h"
#include "app/windows/alarm_window.h"
#include "app/windows/devices_window.h"
#include "app/windows/display_prop_window.h"
#include "app/windows/mask_window.h"
#include "app/windows/power_window.h"
#include "app/windows/property_window.h"
#include "app/windows/schedule_window.h"
#include "app/windows/settings_window.h"
#include "app/windows/stream_window.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/shell/file_dialogs.h"
#include "platform/ui/windows.h"
#include "tests/app/program/modal_steps.h"
#include "tests/app/program/program_fixture.h"
#include "toolkit/button.h"
#include "toolkit/message_box.h"
#include "toolkit/slider.h"

namespace kestrova::uitest {
namespace {

constexpr int kSelectFolderId = 1048;

const std::wstring kEmptyList =
    L"Device list is empty. To add devices into the list, click on the Device List button or double click on "
    L"the device list.";
const std::wstring kPowerOn =
    L"You must power on the device. To power on the device, click on the Power button.";
const std::wstring kUnsupported = L"Not supported for this device.";
const std::wstring kScheduleQuestion =
    L"Schedule is currently running. Do you want to stop the schedule for this device?";

// Each test starts with the main window open, and `main` is its handle, so the helpers below act
// on that window.
class MainWindowCommandsTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        OpenMainWindow();
    }
    void PressButton(int id) { Press(main, id); }
    // Reads back the number of the background bitmap the button shows, so tests can tell a
    // button's looks apart without reading pixels.
    LRESULT Skin(int button) {
        return SendMessageW(Control(button), kButtonBackgroundBitmap, kPropertyRead, 0);
    }
    // Drags the pointer across the window's client points with the button held.
    static void Drag(HWND window, POINT from, POINT to, MouseButton button) {
        // The pointer moves to the start before the button goes down; pressing first would start
        // the drag from wherever the pointer last was.
        MoveMouse(OnScreen(window, from));
        PressMouse(button);
        MoveMouse(OnScreen(window, to));
        ReleaseMouse(button);
    }
    // Starts the device's schedule (with no hours, so that it only runs) and waits until it runs.
    void RunSchedule(Device* device) {
        // An ASSERT in a void helper returns only from the helper; the calling test goes on after
        // a failure here.
        device->SetScheduleMonitoring(1);
        device->StartSchedule();
        ASSERT_TRUE(WaitFor([&] { return device->GetState(kStateScheduleRunning) != 0; }));
    }
};

TEST_F(MainWindowCommandsTest, RefusalsSayWhyAndLeaveTheDeviceAsItWas) {
    const struct {
        const char* what;
        int button;
        std::wstring said;
    } noDevice[] = {
        {"power", kPowerButtonId, kEmptyList},
        {"alarm", kAlarmButtonId, kEmptyList},
        {"streaming", kStreamingButtonId, kEmptyList},
        {"masking", kMaskingButtonId, kEmptyList},
        {"scheduling", kSchedulingButtonId, kEmptyList},
        {"properties", kDevicePropertiesButtonId, kEmptyList},
    };
    // With an empty list, every device button says the same thing. The single message box is
    // answered OK, and focus must come back to the device list.
    for (const auto& c : noDevice) {
        SCOPED_TRACE(c.what);
        ModalSteps steps;
        steps.Answer(kMessageOkId);
        PressButton(c.button);
        // Comparing whole vectors also checks that exactly one message was said and nothing else.
        EXPECT_EQ(steps.Said(), std::vector<std::wstring>{c.said});
        EXPECT_EQ(GetFocus(), Control(kDeviceListBoxId));
    }

    // The last argument is whether the device starts powered. The camera therefore meets the
    // power-on refusal and the microphone the unsupported one.
    testing::TestDevice* camera = AddDevice(kDeviceUsbCamera, L"Porch", false);
    testing::TestDevice* mic = AddDevice(kDeviceMicrophone, L"Desk", true);
    const struct {
        const char* what;
        Device* device;
        int button;
        std::wstring said;
    } refused[] = {
        {"alarm, camera off", camera, kAlarmButtonId, kPowerOn},
        {"streaming, camera off", camera, kStreamingButtonId, kPowerOn},
        {"masking, camera off", camera, kMaskingButtonId, kPowerOn},
        {"properties, camera off", camera, kDevicePropertiesButtonId, kPowerOn},
        {"streaming, microphone", mic, kStreamingButtonId, kUnsupported},
        {"masking, microphone", mic, kMaskingButtonId, kUnsupported},
        {"properties, microphone", mic, kDevicePropertiesButtonId, kUnsupported},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        // Each refusal depends on the selected device, so it is selected before its button is
        // pressed.
        Main().GetDeviceList().SetSelected(c.device);
        ModalSteps steps;
        steps.Answer(kMessageOkId);
        PressButton(c.button);
        EXPECT_EQ(steps.Said(), std::vector<std::wstring>{c.said});
        // The three bits are OR'ed, so the check fails if any one of them was set by a refused
        // command.
        EXPECT_FALSE(c.device->GetState(kStateMonitoring | kStatePublished | kStateMaskSet));
    }
    // No refusal powered the camera as a side effect.
    EXPECT_FALSE(camera->GetState(kStatePowered));
}

TEST_F(MainWindowCommandsTest, PowerAsksACameraForItsOptionsAndAMicrophoneForNothing) {
    testing::TestDevice* mic = AddDevice(kDeviceMicrophone, L"Desk", false);
    PressButton(kPowerButtonId);  // no window for a microphone
    EXPECT_TRUE(mic->GetState(kStatePowered));
    // The power button's skin changes on powering, with no window in between.
    EXPECT_EQ(Skin(kPowerButtonId), 5632);
    PressButton(kPowerButtonId);
    EXPECT_FALSE(mic->GetState(kStatePowered));

    testing::TestDevice* camera = AddDevice(kDeviceUsbCamera, L"Porch", false);
    Main().GetDeviceList().SetSelected(camera);
    {
        ModalSteps steps;
        // Cancelling the power window leaves the camera off.
        steps.Close(kPowerWindowClass, kCancelButtonId);
        PressButton(kPowerButtonId);
    }
    EXPECT_FALSE(camera->GetState(kStatePowered));
    {
        ModalSteps steps;
        steps.In(kPowerWindowClass, [](HWND window) {
            Press(window, 1041);  // 320 x 240
            Press(window, kOkButtonId);
        });
        PressButton(kPowerButtonId);
    }
    EXPECT_TRUE(camera->GetState(kStatePowered));
    // The option pressed in the window is what the camera keeps as its frame size.
    EXPECT_EQ(camera->GetFrameSize(), 1);

    // A running schedule is stopped only when the user agrees.
    RunSchedule(camera);
    {
        ModalSteps steps;
        // Answering No to the schedule question keeps both the power and the running schedule, as
        // checked below.
        steps.Answer(kMessageNoId);
        PressButton(kPowerButtonId);
        EXPECT_EQ(steps.Said(), std::vector<std::wstring>{kScheduleQuestion});
    }
    EXPECT_TRUE(camera->GetState(kStatePowered));
    EXPECT_TRUE(camera->GetState(kStateScheduleRunning));
    {
        ModalSteps steps;
        // With Yes the camera is off at once, but the schedule stops on its own time, so the check
        // below polls.
        steps.Answer(kMessageYesId);
        PressButton(kPowerButtonId);
    }
    EXPECT_FALSE(camera->GetState(kStatePowered));
    EXPECT_TRUE(WaitFor([&] { return !camera->GetState(kStateScheduleRunning); }));
}

TEST_F(MainWindowCommandsTest, AlarmTurnsMonitoringOnThroughItsWindowAndOffWithoutOne) {
    testing::TestDevice* camera = AddDevice(kDeviceUsbCamera, L"Porch", true);
    // Values the window shows and OK writes back as they were.
    camera->SetPreview(1);
    camera->SetPreviewKind(1);
    camera->SetRecordVideo(0);
    camera->SetRunFilePath(L"/usr/bin/true");
    camera->SetSmtpServer(L"mail.example");
    camera->SetSmtpPort(2525);
    camera->SetEmailRecipient(L"ward@example");
    {
        ModalSteps steps;
        // Ticking "don't show again" on the hint message is what clears the storage hint flag
        // checked further down.
        steps.Answer(kMessageOkId, /*dontShowAgain=*/true).In(kAlarmWindowClass, [](HWND window) {
            Press(window, kOkButtonId);
        });
        PressButton(kAlarmButtonId);
        ASSERT_EQ(steps.Said().size(), 1u);
        // Only the end of the hint is matched, so the rest of its wording can change freely.
        EXPECT_NE(steps.Said()[0].find(L"select Open Storage Folder."), std::wstring::npos);
    }
    // Monitoring and the button's skin follow the device's own notifications, so both are polled
    // rather than read once.
    EXPECT_TRUE(WaitFor([&] { return camera->GetState(kStateMonitoring) != 0; }));
    EXPECT_TRUE(WaitFor([&] { return Skin(kAlarmButtonId) == 5634; })) << Skin(kAlarmButtonId);
    // The buffer holds one more character than the length passed, so the terminating zero set by
    // `= {}` always stays.
    wchar_t text[1001] = {};
    camera->GetRunFilePath(text, 1000);
    EXPECT_STREQ(text, L"/usr/bin/true");
    camera->GetSmtpServer(text, 50);
    EXPECT_STREQ(text, L"mail.example");
    camera->GetEmailRecipient(text, 50);
    EXPECT_STREQ(text, L"ward@example");
    EXPECT_EQ((std::vector<int>{camera->GetPreview(), camera->GetPreviewKind(), camera->GetRecordVideo(),
                                camera->GetSmtpPort()}),
              (std::vector<int>{1, 1, 0, 2525}));
    EXPECT_EQ(ReadHintFlag(kStorageHint), 0);

    PressButton(kAlarmButtonId);  // monitoring: off at once
    EXPECT_FALSE(camera->GetState(kStateMonitoring));
    EXPECT_EQ(Skin(kAlarmButtonId), 5635);

    // The hint stays away once ticked; Cancel changes nothing.
    {
        ModalSteps steps;
        steps.Close(kAlarmWindowClass, kCancelButtonId);
        PressButton(kAlarmButtonId);
        EXPECT_TRUE(steps.Said().empty());
    }
    EXPECT_FALSE(camera->GetState(kStateMonitoring));
}

TEST_F(MainWindowCommandsTest, MaskingShowsAGreyStillWithoutAFrameAndTheMaskBitFollowsTheCells) {
    testing::TestDevice* camera = AddDevice(kDeviceUsbCamera, L"Porch", true);
    COLORREF still = CLR_INVALID;
    {
        ModalSteps steps;
        steps.Answer(kMessageOkId).In(kMaskWindowClass, [&](HWND window) {
            // This pixel is sampled before any drag, so it shows the still that a device with no
            // frame gets; the grey expected is checked below.
            still = ReadPixel(window, 43 + 60, 280 + 45);
            // A left drag sets the cells it crosses, and the right drag over the same cells in the
            // second window clears them. kStateMaskSet follows whether cells are set.
            Drag(window, POINT{43 + 5, 280 + 5}, POINT{43 + 30, 280 + 20}, MouseButton::Left);
            Press(window, kOkButtonId);
        });
        PressButton(kMaskingButtonId);
        ASSERT_EQ(steps.Said().size(), 1u);
        // rfind with position 0 tests that the message starts with this text.
        EXPECT_EQ(steps.Said()[0].rfind(L"Masking is more effective", 0), 0u);
    }
    EXPECT_EQ(still, RGB(217, 217, 219));
    EXPECT_TRUE(camera->GetState(kStateMaskSet));
    EXPECT_EQ(Skin(kMaskingButtonId), 5638);
    // The hint was answered without ticking, so its flag stays 1.
    EXPECT_EQ(ReadHintFlag(kMaskingHint), 1);  // not ticked: shown again
    {
        ModalSteps steps;
        steps.Answer(kMessageOkId).In(kMaskWindowClass, [&](HWND window) {
            Drag(window, POINT{43 + 5, 280 + 5}, POINT{43 + 30, 280 + 20}, MouseButton::Right);
            Press(window, kOkButtonId);
        });
        PressButton(kMaskingButtonId);
    }
    EXPECT_FALSE(camera->GetState(kStateMaskSet));
    EXPECT_EQ(Skin(kMaskingButtonId), 5639);

    // Two OK answers are queued: one for the masking hint and one for the error message that
    // follows it.
    camera->SetFrameSize(3);  // neither size the window knows
    {
        ModalSteps steps;
        steps.Answer(kMessageOkId).Answer(kMessageOkId);
        PressButton(kMaskingButtonId);
        // The error is the last thing said, after the hint.
        EXPECT_EQ(steps.Said().back(), L"An error occurred.");
    }
}

TEST_F(MainWindowCommandsTest, SchedulingStartsTheScheduleAfterOkAndStopsARunningOneAtOnce) {
    testing::TestDevice* camera = AddDevice(kDeviceUsbCamera, L"Porch", false);
    // One word of the week grid is given bits, so the schedule has hours when the window's OK
    // starts it.
    WeekGrid grid{};
    grid[WeekGridWord(0, 9)] = 0xF;
    camera->SetSchedule(&grid);
    camera->SetScheduleMonitoring(1);
    {
        ModalSteps steps;
        steps.Close(kScheduleWindowClass, kOkButtonId);
        PressButton(kSchedulingButtonId);
    }
    EXPECT_TRUE(WaitFor([&] { return camera->GetState(kStateScheduleRunning) != 0; }));
    EXPECT_TRUE(WaitFor([&] { return Skin(kSchedulingButtonId) == 5640; })) << Skin(kSchedulingButtonId);
    PressButton(kSchedulingButtonId);  // no question, no window
    EXPECT_TRUE(WaitFor([&] { return !camera->GetState(kStateScheduleRunning); }));
    EXPECT_TRUE(WaitFor([&] { return Skin(kSchedulingButtonId) == 5641; })) << Skin(kSchedulingButtonId);
}

TEST_F(MainWindowCommandsTest, StreamingPublishesAfterTheWindowAndUnpublishesWithoutIt) {
    testing::TestDevice* porch = AddDevice(kDeviceUsbCamera, L"Porch", true);
    testing::TestDevice* gate = AddDevice(kDeviceIpCamera, L"Gate", true);
    // The settings are confirmed once here, so the stream window can be closed with OK without
    // choosing an address.
    ConfirmLoopbackStreaming();  // as a first OK left them, so that the window offers the loopback address
    // The port is kept to check that publishing more devices leaves it unchanged.
    const int32_t port = Main().GetStreamingSetup().settings->port;
    for (Device* device : std::initializer_list<Device*>{porch, gate}) {
        Main().GetDeviceList().SetSelected(device);
        ModalSteps steps;
        // Only the first press shows the streaming hint. It is ticked away, so Gate's press opens
        // the window alone.
        if (device == porch) steps.Answer(kMessageOkId, /*dontShowAgain=*/true);
        steps.Close(kStreamWindowClass, kOkButtonId);
        PressButton(kStreamingButtonId);
    }
    EXPECT_EQ(ReadHintFlag(kStreamingHint), 0);
    // Web indexes number the published devices down the list, newest first. Gate is therefore 1
    // even though Porch was published first.
    EXPECT_EQ(gate->GetWebIndex(), 1);
    EXPECT_EQ(porch->GetWebIndex(), 2);
    EXPECT_EQ(Main().GetStreamingSetup().settings->port, port);
    ASSERT_TRUE(WaitFor([&] { return gate->GetState(kStatePublished) && porch->GetState(kStatePublished); }));

    // Gate is still selected from the last pass of the loop.
    PressButton(kStreamingButtonId);  // Gate, published: no window
    // Unpublishing Gate renumbers Porch from 2 to 1.
    EXPECT_EQ(gate->GetWebIndex(), 0);
    EXPECT_EQ(porch->GetWebIndex(), 1);
    EXPECT_TRUE(
        WaitFor([&] { return !gate->GetState(kStatePublished) && porch->GetState(kStatePublished); }));
    Main().GetDeviceList().SetSelected(porch);
    // Unpublishing the last device stops the server and drops its settings. That is why the next
    // press opens the stream window again.
    PressButton(kStreamingButtonId);
    EXPECT_FALSE(Main().IsStreaming());
    EXPECT_EQ(Main().GetStreamingSetup().settings, nullptr);

    // Asked again, and cancelled: nothing is published.
    {
        ModalSteps steps;
        steps.Close(kStreamWindowClass, kCancelButtonId);
        PressButton(kStreamingButtonId);
    }
    EXPECT_EQ(porch->GetWebIndex(), 0);
    EXPECT_FALSE(Main().IsStreaming());
}

TEST_F(MainWindowCommandsTest, AWindowsResultIsNotAppliedToADeviceThatWentMeanwhile) {
    bool destroyed = false;
    // The device list takes this device, and `destroyed` must be true by the end of the test.
    auto* camera = new testing::TestDevice(kDeviceUsbCamera, L"Porch", &destroyed);
    camera->SetNotifyWindow(main);
    ASSERT_EQ(Main().GetDeviceList().Add(camera), camera);
    Main().RefreshDeviceList();
    ModalSteps steps;
    steps.In(kPowerWindowClass, [&](HWND window) {
        camera->SetDeletedMark(1);  // as a lost device is removed while the window is open
        Main().RefreshDeviceList();
        Press(window, 1041);
        Press(window, kOkButtonId);
    });
    // The window's OK comes after the device was removed, so the power result must not be applied
    // to it.
    PressButton(kPowerButtonId);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Main().GetDeviceList().GetHead(), nullptr);
}

TEST_F(MainWindowCommandsTest, SlidersDisplayAndSettingsReachTheSelectedDeviceAndTheSettings) {
    testing::TestDevice* camera = AddDevice(kDeviceUsbCamera, L"Porch", false);
    HWND tolerance = Control(kToleranceSliderId);
    RECT r;
    GetClientRect(tolerance, &r);
    // Dragging to the right end gives the highest tolerance and dragging to the left end the
    // lowest sensitivity. The sensitivity drag reuses the tolerance slider's rectangle.
    Drag(tolerance, POINT{10, r.bottom / 2}, POINT{r.right - 4, r.bottom / 2}, MouseButton::Left);
    EXPECT_EQ(camera->GetTolerance(), 10);
    HWND sensitivity = Control(kSensitivitySliderId);
    Drag(sensitivity, POINT{r.right - 4, r.bottom / 2}, POINT{4, r.bottom / 2}, MouseButton::Left);
    EXPECT_EQ(camera->GetSensitivity(), 0);

    {
        ModalSteps steps;
        steps.In(kDisplayPropWindowClass, [](HWND window) {
            Press(window, 1039);  // 9
            Press(window, kOkButtonId);
        });
        PressButton(kDisplayPropertiesButtonId);
    }
    EXPECT_EQ(Main().GetSettings().videoStreamsPerDisplay, 9);

    // OK saves the settings; the answer to close for a new storage folder closes the program.
    {
        ModalSteps steps;
        // OK writes the settings file but keeps the program open.
        steps.Close(kSettingsWindowClass, kOkButtonId);
        PressButton(kSettingsButtonId);
    }
    EXPECT_TRUE(FileExists(AppSettings::FilePath()));
    EXPECT_TRUE(IsWindow(main));

    const std::wstring chosen = tmp.path() + L"New place";
    ASSERT_TRUE(CreateFolderTree(chosen));
    // The hook stands in for the folder browser and returns `chosen`. The previous hook is put
    // back right after, so it does not stay set for later tests.
    const FolderBrowserHook previous = SetFolderBrowserHook([&](const BROWSEINFOW&) { return chosen; });
    {
        ModalSteps steps;
        steps.In(kSettingsWindowClass, [](HWND window) { Press(window, kSelectFolderId); })
            .Answer(kMessageYesId);  // close the program now
        PressButton(kSettingsButtonId);
    }
    SetFolderBrowserHook(previous);
    // Closing posts a quit, which only message pumping brings out.
    EXPECT_TRUE(PumpMessages().quit);
    EXPECT_FALSE(IsWindow(main));
    std::ifstream saved(ToUtf8(AppSettings::FilePath()));
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    // The saved folder path ends with a slash after the folder name.
    EXPECT_NE(text.find("New place/"), std::string::npos) << text;
}

}  // namespace
}  // namespace kestrova::uitest
