/*
 * Tests UsbCameraDevice against a scripted V4L2 kernel. Each fixture registers a desk camera at
 * /dev/video0, binds the first enumerated video input filter and initialises the device with it, a
 * frame size, a notify window and a storage folder. Tests then drive the device through the
 * capture path (Start and Stop, format choice, frames pushed through the kernel or fed straight to
 * OnFrame), flip and privacy masks, web snapshots, the brightness and contrast level mapping,
 * graph events, property pages and Init's defaults. Each test checks the device's state, the
 * kernel's capture settings and the notices the recorder window received.
 */
#include "engine/usbcam/usb_camera_device.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/device_settings.h"
#include "platform/base/clock.h"
#include "platform/media/device_enumerator.h"
#include "platform/media/filter_graph.h"
#include "platform/media/v4l2/v4l2_camera.h"
#include "platform/shell/camera_controls_window.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/windows.h"
#include "scripted_frames.h"
#include "scripted_v4l2.h"
#include "tests/engine/device/kit/notify_recorder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace kestrova {
namespace {

using namespace media;
using mediatest::ScriptedCamera;
using mediatest::ScriptedV4l2;
using testing::Note;
using testing::NotifyRecorder;

constexpr char kNode[] = "/dev/video0";
// Equals the camera's by-id link below, and the device key tests compare against it.
constexpr wchar_t kPath[] = L"/dev/v4l/by-id/usb-Desk-video-index0";

ScriptedCamera DeskCamera() {
    ScriptedCamera camera;
    camera.card = "Desk Camera";
    // YUYV is offered at 640 × 480 and 320 × 240, then MJPEG at 640 × 480 alone. Format choice
    // depends on this order.
    camera.formats = {{V4L2_PIX_FMT_YUYV, {{640, 480}, {320, 240}}, 30},
                      {V4L2_PIX_FMT_MJPEG, {{640, 480}}, 30}};
    // The fields read as id, minimum, maximum, step, default and current value, as the level tests
    // bear out: contrast {0, 97, 1, 0, 97} reads as the top level.
    camera.controls = {{V4L2_CID_BRIGHTNESS, 0, 255, 1, 128, 128}, {V4L2_CID_CONTRAST, -10, 10, 1, 0, 0}};
    camera.links = {"/dev/v4l/by-id/usb-Desk-video-index0"};
    return camera;
}

// A source with a capture pin but no stream configuration.
class ConfiglessSource : public SourceFilter {
public:
    // One output pin in the capture category offering only 640 × 480 RGB24. Stream does nothing,
    // so no frame ever arrives.
    ConfiglessSource() { AddPin(L"Capture", PINDIR_OUTPUT, PIN_CATEGORY_CAPTURE); }

protected:
    std::vector<AM_MEDIA_TYPE> PinMediaTypes(IPin&) override {
        return {MakeVideoType(MEDIASUBTYPE_RGB24, 640, 480, 24, 333333)};
    }
    bool PinAccepts(IPin&, const AM_MEDIA_TYPE&) override { return true; }
    void Stream(StopFlag&) override {}
};

class UsbCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scripted camera has to exist before Bind enumerates, or there would be no moniker to
        // bind.
        kernel.AddCamera(kNode, DeskCamera());
        Init(Bind(), 2);
    }

    // Returns the first video input's filter, or null when enumeration finds none; an enumeration
    // failure also fails the test.
    std::shared_ptr<IBaseFilter> Bind() {
        SystemDeviceEnum enumerator;
        std::vector<std::shared_ptr<IMoniker>> monikers;
        EXPECT_TRUE(SUCCEEDED(enumerator.CreateClassEnumerator(CLSID_VideoInputDeviceCategory, &monikers)));
        std::shared_ptr<IBaseFilter> filter;
        if (!monikers.empty()) monikers[0]->BindToObject(&filter);
        return filter;
    }

    void Init(std::shared_ptr<IBaseFilter> filter, int frameSize) {
        // Keeps a raw pointer before the shared one moves into the params, so tests can still
        // reach the filter's graph.
        captureFilter = filter.get();
        UsbCameraParams params;
        params.captureFilter = std::move(filter);
        std::wcsncpy(params.friendlyName, L"Desk Camera", 255);
        std::wcsncpy(params.devicePath, kPath, 255);
        params.frameSize = frameSize;
        params.notifyWindow = notes.window();
        std::wcsncpy(params.storageFolder, storage.path().c_str(), 1023);
        device.Init(&params);
    }

    // The current frame when it has `bytes` bytes, else empty.
    std::vector<uint8_t> Frame(int bytes) {
        std::vector<uint8_t> frame(static_cast<size_t>(bytes));
        // Returns the whole buffer only when CopyFrame reports success; otherwise returns empty.
        return device.CopyFrame(frame.data(), bytes, nullptr) ? frame : std::vector<uint8_t>{};
    }

    ScopedEnv noVirtual{"KESTROVA_VIRTUAL_DEVICES", nullptr};
    // Members are destroyed in reverse order, so the device goes before the recorder window, the
    // storage folder and the scripted kernel it uses.
    ScriptedV4l2 kernel;
    TempFolder storage;
    NotifyRecorder notes;
    UsbCameraDevice device;
    IBaseFilter* captureFilter = nullptr;
};

TEST_F(UsbCameraTest, StartsOnTheLastMatchingFormatAndStoresConvertedFrames) {
    ASSERT_EQ(device.Start(), 1);
    EXPECT_EQ(device.GetState(kStatePowered), 1);
    // Kind 2 is a state notice carrying the changed state bit; kind 1 with argument 0 is a frame
    // notice.
    EXPECT_EQ(notes.Drain(), (std::vector<Note>{{2, kStatePowered, &device}}));
    // 640 x 480 is offered as YUYV, then as MJPEG: the later entry is the one in force.
    EXPECT_EQ(kernel.Capture(kNode).pixelFormat, uint32_t(V4L2_PIX_FMT_MJPEG));
    EXPECT_EQ(kernel.Capture(kNode).width, 640u);

    kernel.PushFrame(kNode, mediatest::JpegRedOverBlue(640, 480));
    // Frames arrive on the capture side, so the test polls until one has been converted and
    // stored.
    ASSERT_TRUE(testing::WaitUntil([&] { return !Frame(kFrameBytes640x480).empty(); }));
    const std::vector<uint8_t> frame = Frame(kFrameBytes640x480);
    EXPECT_TRUE(mediatest::IsBlue(&frame[0], 8));  // bottom-up: the picture's bottom row first
    EXPECT_TRUE(mediatest::IsRed(&frame[frame.size() - 3], 8));

    ASSERT_EQ(device.Stop(), 1);
    EXPECT_EQ(device.GetState(kStatePowered), 0);
    EXPECT_FALSE(kernel.Streaming(kNode));
    // After Stop, no frame is kept to copy.
    EXPECT_TRUE(Frame(kFrameBytes640x480).empty());
    const std::vector<Note> stopped = notes.Drain();
    // More frame notices may come before the stop, so only the first notice and the last two are
    // pinned down: the frame, the power-off and the final repaint.
    ASSERT_GE(stopped.size(), 3u);
    EXPECT_EQ(stopped[0], (Note{1, 0, &device}));  // the frame
    EXPECT_EQ(stopped[stopped.size() - 2], (Note{2, kStatePowered, &device}));
    EXPECT_EQ(stopped.back(), (Note{1, 0, &device}));  // repaint without a frame
    EXPECT_EQ(device.Stop(), 0);                       // no graph any more

    // The capture filter stays with the device and starts again.
    ASSERT_EQ(device.Start(), 1);
    EXPECT_EQ(device.GetState(kStatePowered), 1);
}

TEST_F(UsbCameraTest, StopEndsDetectionAndTheAlarmEvenWithoutAGraph) {
    device.SetSaveFiles(0);  // an alarm that saves and plays nothing
    device.SetPlaySound(0);
    // Runs once powered and once not. Detection and the alarm start without a graph as well, and
    // Stop returns 1 only when it had a graph, yet it clears monitoring and the alarm either way.
    for (bool powered : {true, false}) {
        if (powered) {
            ASSERT_EQ(device.Start(), 1);
        }
        ASSERT_EQ(device.StartDetection(), 1);
        ASSERT_EQ(device.TriggerAlarm(), 1);
        ASSERT_TRUE(
            testing::WaitUntil([&] { return device.GetState(kStateMonitoring) && device.GetState(kStateAlarm); }));
        EXPECT_EQ(device.Stop(), powered ? 1 : 0);
        // All three state bits are asked for at once, and none may remain set.
        EXPECT_EQ(device.GetState(kStatePowered | kStateMonitoring | kStateAlarm), 0);
    }
}

TEST_F(UsbCameraTest, FrameSizeChoosesTheFormat) {
    struct Case {
        int frameSize;
        uint32_t pixelFormat;
        uint32_t width;
    };
    // Frame size 3 matches nothing: the camera keeps its first format.
    for (const Case& c : {Case{1, V4L2_PIX_FMT_YUYV, 320}, Case{2, V4L2_PIX_FMT_MJPEG, 640},
                          Case{3, V4L2_PIX_FMT_YUYV, 640}}) {
        // Each case rebinds a fresh filter. Size 1 matches YUYV 320; size 2 takes MJPEG, the later
        // 640 entry; size 3 matches nothing.
        Init(Bind(), c.frameSize);
        // The result of Start is not checked here; the powered state below covers it.
        device.Start();
        EXPECT_EQ(device.GetState(kStatePowered), 1) << c.frameSize;
        EXPECT_EQ(kernel.Capture(kNode).pixelFormat, c.pixelFormat) << c.frameSize;
        EXPECT_EQ(kernel.Capture(kNode).width, c.width) << c.frameSize;
        device.Stop();
    }
}

TEST_F(UsbCameraTest, FramesOfTheTwoSizesAreStoredAndOthersDropped) {
    std::vector<uint8_t> buffer(kFrameBytes640x480, 0x40);
    struct Case {
        long length;
        int width;
        int height;
    };
    // Going from 640 to 320 and back shows that the bitmap header follows each stored frame: a
    // 40-byte header at 24 bits.
    for (const Case& c : {Case{kFrameBytes640x480, 640, 480}, Case{kFrameBytes320x240, 320, 240},
                          Case{kFrameBytes640x480, 640, 480}}) {
        device.OnFrame(buffer.data(), c.length);
        imaging::BitmapInfo info;
        std::vector<uint8_t> frame(static_cast<size_t>(c.length));
        ASSERT_EQ(device.CopyFrame(frame.data(), int(c.length), &info), 1) << c.length;
        EXPECT_EQ(info.bmiHeader.biWidth, c.width);
        EXPECT_EQ(info.bmiHeader.biHeight, c.height);
        EXPECT_EQ(info.bmiHeader.biSize, 40u);
        EXPECT_EQ(info.bmiHeader.biBitCount, 24);
        EXPECT_EQ(notes.Drain(), (std::vector<Note>{{1, 0, &device}}));
    }
    // 640 x 480 at two bytes a pixel is no frame the device can show.
    device.OnFrame(buffer.data(), 614'400);
    EXPECT_TRUE(notes.Drain().empty());
    EXPECT_FALSE(Frame(kFrameBytes640x480).empty());
}

TEST_F(UsbCameraTest, FlipAndPrivacyShapeTheStoredFrame) {
    std::vector<uint8_t> buffer(kFrameBytes640x480);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = uint8_t(1 + (i / 1920) % 250);  // row r holds 1 + r
    MaskGrid privacy{};
    // Cell (0, 0) covers 12 rows and 48 bytes, which is 16 pixels.
    privacy[MaskCell(0, 0)] = 1;
    device.SetMasks(nullptr, &privacy);

    device.OnFrame(buffer.data(), kFrameBytes640x480);
    std::vector<uint8_t> frame = Frame(kFrameBytes640x480);
    // Cell (0, 0) is the top left: the last 12 stored rows, their first 48 bytes.
    for (int row = 468; row < 480; ++row) {
        const uint8_t* stored = &frame[size_t(row) * 1920];
        EXPECT_EQ(std::count(stored, stored + 48, 0), 48) << row;
        EXPECT_EQ(stored[48], uint8_t(1 + row % 250)) << row;
    }
    // Stored row 467, just below the masked cell, keeps its delivered value.
    EXPECT_EQ(frame[467 * 1920], uint8_t(1 + 467 % 250));

    // With flipping, stored row r holds delivered row 479 - r. The mask is still applied in stored
    // coordinates, so the same top-left block stays black.
    device.SetFlipVertical(1);
    device.OnFrame(buffer.data(), kFrameBytes640x480);
    frame = Frame(kFrameBytes640x480);
    EXPECT_EQ(frame[0], uint8_t(1 + 479 % 250));  // the first stored row is the last delivered one
    EXPECT_EQ(frame[479 * 1920 + 48], uint8_t(1 + 0));
    EXPECT_EQ(frame[479 * 1920], 0);  // privacy still covers the top left
}

TEST_F(UsbCameraTest, WebSnapshotIsWrittenForAPublishedCameraAtMostOnceASecond) {
    TestClock clock;
    SetClock(&clock);
    std::vector<uint8_t> buffer(kFrameBytes640x480, 0x80);
    const std::filesystem::path server = storage.native() + "Server";
    // Web index 0 and -1 both count as unpublished, and neither writes a snapshot.
    for (int index : {0, -1}) {
        device.SetWebIndex(index);
        device.OnFrame(buffer.data(), kFrameBytes640x480);
    }
    EXPECT_FALSE(std::filesystem::exists(server));

    device.SetWebIndex(3);
    device.OnFrame(buffer.data(), kFrameBytes640x480);
    ASSERT_TRUE(std::filesystem::exists(server / "3.jpg"));
    // Removing the file makes any rewrite visible. The clock stands still until the Advance below,
    // so the second frame falls within the same second and writes nothing.
    std::filesystem::remove(server / "3.jpg");
    device.OnFrame(buffer.data(), kFrameBytes640x480);
    EXPECT_FALSE(std::filesystem::exists(server / "3.jpg"));
    // One second later the next frame writes the snapshot again.
    clock.Advance(1000);
    device.OnFrame(buffer.data(), kFrameBytes640x480);
    EXPECT_TRUE(std::filesystem::exists(server / "3.jpg"));
    SetClock(nullptr);
}

TEST_F(UsbCameraTest, BrightnessAndContrastAreTheDriversValuesAsLevels) {
    // Brightness: 0..255 at 128.
    EXPECT_EQ(device.GetBrightness(0), 12 * 65536 + 1);
    EXPECT_EQ(device.SetBrightness(10, 0), 10 * 65536 + 1);
    EXPECT_EQ(kernel.ControlValue(kNode, V4L2_CID_BRIGHTNESS), 102);
    EXPECT_EQ(device.GetBrightness(0), 10 * 65536 + 1);
    // A second argument of 1 addresses the driver's default. Reading gives the default's level,
    // and setting writes the default 128 whatever level is passed.
    EXPECT_EQ(device.GetBrightness(1), 12 * 65536 + 1);  // the default, 128
    EXPECT_EQ(device.SetBrightness(3, 1), 12 * 65536 + 1);
    EXPECT_EQ(kernel.ControlValue(kNode, V4L2_CID_BRIGHTNESS), 128);
    EXPECT_EQ(device.SetBrightness(40, 0), 25 * 65536 + 1);  // levels are clamped to 0..25
    EXPECT_EQ(kernel.ControlValue(kNode, V4L2_CID_BRIGHTNESS), 255);

    // Contrast: a span of 20 from -10; level 4 writes minimum + 4, which reads back as level 5.
    EXPECT_EQ(device.SetContrast(4, 0), 5 * 65536 + 1);
    EXPECT_EQ(kernel.ControlValue(kNode, V4L2_CID_CONTRAST), -6);
    EXPECT_EQ(device.GetContrast(0), 5 * 65536 + 1);
}

TEST(UsbCameraLevels, EdgesOfTheDriversRange) {
    ScopedEnv noVirtual("KESTROVA_VIRTUAL_DEVICES", nullptr);
    ScriptedV4l2 kernel;
    ScriptedCamera camera = DeskCamera();
    // A range without width, and one whose top level floating point would miss.
    camera.controls = {{V4L2_CID_BRIGHTNESS, 50, 50, 1, 50, 50}, {V4L2_CID_CONTRAST, 0, 97, 1, 0, 97}};
    kernel.AddCamera(kNode, camera);
    auto filter = std::make_shared<V4l2Camera>(kNode);
    UsbCameraParams params;
    params.captureFilter = filter;
    UsbCameraDevice device;
    device.Init(&params);
    // A zero-width range reads as level 0, that is 0 × 65536 + 1, and any level writes its single
    // value, 50.
    EXPECT_EQ(device.GetBrightness(0), 1);
    EXPECT_EQ(device.SetBrightness(7, 0), 1);
    EXPECT_EQ(kernel.ControlValue(kNode, V4L2_CID_BRIGHTNESS), 50);
    // Current value 97 at the top of 0..97 must come back as exactly level 25, and level 25 must
    // write exactly 97.
    EXPECT_EQ(device.GetContrast(0), 25 * 65536 + 1);
    EXPECT_EQ(device.SetContrast(25, 0), 25 * 65536 + 1);
    EXPECT_EQ(kernel.ControlValue(kNode, V4L2_CID_CONTRAST), 97);

    // Without the driver's control, or without a filter, there is no level.
    camera.controls.clear();
    kernel.AddCamera("/dev/video1", camera);
    params.captureFilter = std::make_shared<V4l2Camera>("/dev/video1");
    device.Init(&params);
    EXPECT_EQ(device.GetBrightness(0), 0);
    EXPECT_EQ(device.SetContrast(5, 0), 0);
    device.Init(nullptr);
    EXPECT_EQ(device.GetBrightness(1), 0);
    EXPECT_EQ(device.SetBrightness(5, 1), 0);
}

TEST_F(UsbCameraTest, UnpluggedCameraIsReportedOnceWithLaterEventsLeftQueued) {
    ASSERT_EQ(device.Start(), 1);
    EXPECT_EQ(device.HandleGraphEvents(), 0);
    kernel.Unplug(kNode);
    // The graph is reached through the filter the fixture kept, since the device holds the owning
    // pointer.
    FilterGraph* graph = captureFilter->Graph();
    ASSERT_NE(graph, nullptr);
    // The loss reaches the graph from the capture side, so the test polls until it is reported.
    // The report comes only once: the next call returns 0.
    ASSERT_TRUE(testing::WaitUntil([&] { return device.HandleGraphEvents() == 1; }));
    EXPECT_EQ(device.HandleGraphEvents(), 0);

    // EC_COMPLETE is read past, and EC_DEVICE_LOST stops the read with a report. EC_PAUSED stays
    // queued, as GetEvent shows next.
    graph->Notify(EC_COMPLETE, 0, 0);
    graph->Notify(EC_DEVICE_LOST, 0, 0);
    graph->Notify(EC_PAUSED, 0, 0);
    EXPECT_EQ(device.HandleGraphEvents(), 1);
    long code = 0;
    intptr_t param1 = 0, param2 = 0;
    ASSERT_EQ(graph->GetEvent(&code, &param1, &param2, 0), S_OK);
    EXPECT_EQ(code, EC_PAUSED);
    device.Stop();
    EXPECT_EQ(device.HandleGraphEvents(), 0);  // no graph
}

TEST_F(UsbCameraTest, StartFailsQuietlyWithoutACaptureFilterOrItsStreamConfiguration) {
    for (bool withFilter : {false, true}) {
        // Covers no filter at all and a filter without stream configuration. Start still returns 1
        // but powers nothing, posts nothing and leaves no graph for Stop.
        Init(withFilter ? std::make_shared<ConfiglessSource>() : nullptr, 2);
        notes.Drain();
        EXPECT_EQ(device.Start(), 1);
        EXPECT_EQ(device.GetState(kStatePowered), 0);
        EXPECT_TRUE(notes.Drain().empty());
        EXPECT_EQ(device.Stop(), 0);
    }
}

TEST_F(UsbCameraTest, PropertyPagesChangeTheDriversControlsWhileItCapturesAndOpenNothingWithoutThem) {
    ASSERT_EQ(device.Start(), 1);
    uitest::LoopSteps steps;
    // The step runs once the controls window is up, while ShowPropertyPages has not yet returned.
    // IDOK closes the window and lets that call return.
    steps.Then([&] {
        HWND window = FindWindowW(kCameraControlsClass, nullptr);
        ASSERT_NE(window, nullptr);
        wchar_t caption[64] = {};
        GetWindowTextW(window, caption, 64);
        EXPECT_STREQ(caption, L"Desk Camera");
        HWND more = GetDlgItem(window, ControlItemId(0, ControlPart::More));  // brightness
        RECT r;
        GetClientRect(more, &r);
        // A click on brightness's More part raises the driver's value one step, from 128 to 129.
        uitest::Click(uitest::OnScreen(more, POINT{r.right / 2, r.bottom / 2}));
        EXPECT_EQ(kernel.ControlValue(kNode, V4L2_CID_BRIGHTNESS), 129);
        kernel.PushFrame(kNode, mediatest::JpegRedOverBlue(640, 480));  // and the frames still come
        // Frames keep being taken from the driver while the controls window is open.
        EXPECT_TRUE(kernel.WaitUntilTaken(kNode));
        SendMessageW(window, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(device.ShowPropertyPages(nullptr), 1);
    // The value set in the window stays after OK, and the camera is still powered.
    EXPECT_EQ(kernel.ControlValue(kNode, V4L2_CID_BRIGHTNESS), 129);
    EXPECT_EQ(device.GetState(kStatePowered), 1);

    for (bool withFilter : {false, true}) {
        // Without a filter, or without its stream configuration, no controls window opens and the
        // call returns 0.
        Init(withFilter ? std::make_shared<ConfiglessSource>() : nullptr, 2);
        EXPECT_EQ(device.ShowPropertyPages(nullptr), 0);
    }
}

TEST_F(UsbCameraTest, InitTakesTheRecordAndTheKindsDefaults) {
    EXPECT_EQ(device.GetType(), kDeviceUsbCamera);
    wchar_t text[256] = {};
    // Returns the number of characters copied: 11 for "Desk Camera".
    EXPECT_EQ(device.GetFriendlyName(text, 255), 11);
    EXPECT_STREQ(text, L"Desk Camera");
    EXPECT_EQ(device.GetDeviceKey(text, 255), int(std::wcslen(kPath)));
    EXPECT_STREQ(text, kPath);
    EXPECT_EQ(device.GetFrameSize(), 2);
    EXPECT_EQ(device.GetStorageFolder(), storage.path());
    EXPECT_EQ(device.GetRecordAudio(), 0);
    EXPECT_EQ(device.GetSavePhotos(), 1);
    EXPECT_EQ(device.PanLeft(1, 500), 1);

    DeviceSettings record;
    device.GetSettings(record);
    EXPECT_EQ(record.GetDeviceType(), kDeviceUsbCamera);
    EXPECT_EQ(record.GetDeviceKey(), kPath);
    const int32_t actions[] = {1, 1, 0, 0, 1, 1, 0, 0, 0};
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(record.GetAction(i), actions[i]) << i;

    // A null record leaves the defaults and no capture filter.
    device.Init(nullptr);
    EXPECT_EQ(device.GetFriendlyName(text, 255), 0);
    EXPECT_EQ(device.GetFrameSize(), 2);
    device.Start();
    EXPECT_EQ(device.GetState(kStatePowered), 0);
}

}  // namespace
}  // namespace kestrova
