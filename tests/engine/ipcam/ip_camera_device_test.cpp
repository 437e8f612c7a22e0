/*
 * Runs IpCameraDevice against FakeCamera servers on loopback: the requests Start sends, the
 * fall-back through families of stream paths, redirects, how a received picture becomes a stored
 * frame, how the reader copes with split, slow or broken streams, Stop, the web snapshot, camera
 * controls, naming and settings. The fixture's InitFor points the device at a fake camera with a
 * frame size and optional user and password; cases then wait on the notifications the device posts
 * and read the stored frame through Frame. Cases that need time to stand still install a TestClock
 * through SetClock and must stop the device before removing it.
 */
#include "engine/ipcam/ip_camera_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/device_settings.h"
#include "engine/ipcam/camera_model.h"
#include "platform/base/clock.h"
#include "tests/engine/ipcam/ip_camera_fixture.h"
#include "tests/platform/base/log_capture.h"

namespace kestrova {
namespace {

// The layer's clock held still while the device runs; the device is stopped before the clock goes.
class ClockHeldUntilStopped {
public:
    // The clock is installed before the device starts, so its reader only ever sees this clock.
    explicit ClockHeldUntilStopped(IpCameraDevice& device) : device_(device) { SetClock(&clock_); }
    // Stop comes before SetClock(nullptr) so the reader thread never reads a clock that is gone;
    // the destructor keeps this order on every exit, a failed ASSERT included.
    ~ClockHeldUntilStopped() {
        device_.Stop();
        SetClock(nullptr);
    }
    ClockHeldUntilStopped(const ClockHeldUntilStopped&) = delete;
    ClockHeldUntilStopped& operator=(const ClockHeldUntilStopped&) = delete;

private:
    IpCameraDevice& device_;
    TestClock clock_;
};

TEST_F(IpCameraDeviceTest, FirstRequestsAreByteExact) {
    struct Case {
        const char* user;
        const char* password;
        const char* authorization;
    };
    // An empty user sends no Authorization line; a user with or without a password sends the Basic
    // line given.
    for (const Case& c : {Case{"", "", ""}, Case{"admin", "", "Authorization: Basic YWRtaW46\r\n"},
                          Case{"admin", "pw", "Authorization: Basic YWRtaW46cHc=\r\n"}}) {
        FakeCamera target;
        target.SetFrames({QuadrantJpeg(640, 480)});
        // Frame size 2 sends param=0&value=0 and then asks for resolution=32.
        InitFor(target, 2, c.user, c.password);
        ASSERT_EQ(device->Start(), 1);
        // Stop follows the first two requests at once, so the list holds just those two.
        ASSERT_TRUE(target.WaitForRequests(2));
        device->Stop();
        // Clears the notifications so the next case counts from none.
        notify.Clear();
        const auto requests = target.Requests();
        ASSERT_EQ(requests.size(), 2u) << c.user;
        EXPECT_EQ(requests[0].text, "GET /camera_control.cgi?param=0&value=0 HTTP/1.0\r\nHost: 127.0.0.1\r\n" +
                                        std::string(c.authorization) + "\r\n");
        EXPECT_EQ(requests[1].text, "GET /videostream.cgi?resolution=32 HTTP/1.0\r\nHost: 127.0.0.1\r\n" +
                                        std::string(c.authorization) + "\r\n");
    }
}

TEST_F(IpCameraDeviceTest, FallsBackToTheNextFamilyAfterARefusal) {
    // With family 0 refused, the device repeats the control request and asks for family 1's path.
    camera.RefuseFamilies({0});
    camera.SetFrames({QuadrantJpeg(640, 480)});
    InitFor(camera, 1);
    ASSERT_EQ(device->Start(), 1);
    ASSERT_TRUE(WaitForFrames(1));
    std::vector<std::string> paths;
    for (const auto& request : camera.Requests()) paths.push_back(request.path);
    // Frame size 1 sends value=1 and asks for resolution=8, or qvga on the next family.
    EXPECT_EQ(paths, (std::vector<std::string>{"/camera_control.cgi?param=0&value=1", "/videostream.cgi?resolution=8",
                                               "/camera_control.cgi?param=0&value=1", "/video.cgi?resolution=qvga"}));
    // A refusal of one family leaves the device powered.
    EXPECT_EQ(device->GetState(kStatePowered), 1);
}

TEST_F(IpCameraDeviceTest, EndsWhenEveryFamilyRefuses) {
    camera.RefuseFamilies({0, 1, 2, 3});
    InitFor(camera);
    ASSERT_EQ(device->Start(), 1);
    ASSERT_TRUE(WaitForReaderEnd());
    // Four families of two requests each make eight.
    EXPECT_EQ(camera.Requests().size(), 8u);
    // The reader's end posts the powered state twice and a frame-kind notification with 0.
    EXPECT_EQ(notify.Drain(), (std::vector<Notification>{{kNotifyState, kStatePowered},
                                                         {kNotifyState, kStatePowered},
                                                         {kNotifyFrame, 0}}));
    // A reader that ended by itself can be started again.
    camera.RefuseFamilies({});
    camera.SetFrames({QuadrantJpeg(640, 480)});
    // The end already posted one frame-kind notification, so the first picture after the restart
    // makes the second.
    ASSERT_EQ(device->Start(), 1);
    EXPECT_TRUE(WaitForFrames(2));
}

TEST_F(IpCameraDeviceTest, FollowsARedirectToAnotherCamera) {
    FakeCamera moved("127.0.0.2");
    moved.SetFrames({QuadrantJpeg(640, 480)});
    camera.RedirectTo("127.0.0.2:" + std::to_string(moved.Port()) + "/");
    // Only camhost resolves, to loopback; any other name gives 0, so the moved camera is reached
    // by its numeric address.
    SetHostLookup([](const std::string& name) -> uint32_t { return name == "camhost" ? testing::kLoopback : 0; });
    IpCameraParams params = Params("http://camhost", camera.Port());
    device->Init(&params);
    ASSERT_EQ(device->Start(), 1);
    ASSERT_TRUE(WaitForFrames(1));
    ASSERT_EQ(camera.Requests().size(), 1u);
    // A URL's first request is for its path, here empty and so "/", with the URL's name as Host.
    EXPECT_EQ(camera.Requests()[0].text, "GET / HTTP/1.0\r\nHost: camhost\r\n\r\n");
    // The moved camera gets the usual control and stream requests, with its own address as Host.
    ASSERT_EQ(moved.Requests().size(), 2u);
    EXPECT_EQ(moved.Requests()[1].text, "GET /videostream.cgi?resolution=32 HTTP/1.0\r\nHost: 127.0.0.2\r\n\r\n");
}

TEST_F(IpCameraDeviceTest, AUrlWithoutRedirectIsNoHostToConnectTo) {
    SetHostLookup([](const std::string& name) -> uint32_t { return name == "camhost" ? testing::kLoopback : 0; });
    IpCameraParams params = Params("http://camhost", camera.Port());
    device->Init(&params);
    ASSERT_EQ(device->Start(), 1);
    // With no redirect there is no camera to read, so the reader ends after its single request.
    ASSERT_TRUE(WaitForReaderEnd());
    ASSERT_EQ(camera.Requests().size(), 1u);
    EXPECT_EQ(camera.Requests()[0].path, "/");
}

TEST_F(IpCameraDeviceTest, CropsFlipsAndBlacksOutPrivacyCells) {
    struct Case {
        int pictureWidth, pictureHeight, frameSize, flip;
        int frameBytes;
    };
    // Frame size 1 stores 320 x 240 and size 2 stores 640 x 480; the last case flips a picture
    // that already fits.
    for (const Case& c : {Case{640, 480, 1, 0, kFrameBytes320x240}, Case{640, 480, 2, 0, kFrameBytes640x480},
                          Case{640, 480, 2, 1, kFrameBytes640x480}, Case{320, 240, 1, 1, kFrameBytes320x240}}) {
        FakeCamera target;
        target.SetFrames({QuadrantJpeg(c.pictureWidth, c.pictureHeight)});
        InitFor(target, c.frameSize);
        device->SetFlipVertical(c.flip);
        MaskGrid motion{};
        MaskGrid privacy{};
        // Only cell (0, 0) is private: 16 x 12 pixels of a 640 x 480 frame, 8 x 6 of a 320 x 240
        // one.
        privacy[MaskCell(0, 0)] = 1;
        device->SetMasks(&motion, &privacy);
        ASSERT_EQ(device->Start(), 1);
        ASSERT_TRUE(WaitForFrames(1));
        const std::vector<uint8_t> frame = Frame(c.frameBytes);
        device->Stop();
        ASSERT_FALSE(frame.empty()) << c.pictureWidth << " " << c.frameSize << " " << c.flip;
        const int width = c.frameBytes == kFrameBytes320x240 ? 320 : 640;
        const int height = width * 3 / 4;
        const int cellWidth = width / 40;
        const int cellHeight = height / 40;
        // The black cell is where the top-left of the stored picture is.
        for (int y = 0; y < cellHeight; ++y) {
            for (int x = 0; x < cellWidth; ++x) {
                const Rgb p = PixelFromTop(frame, width, height, x, y);
                EXPECT_EQ(p.r + p.g + p.b, 0) << x << "," << y;
            }
        }
        // Right of the cell lies the picture's own top-left (or, flipped, its bottom-left) corner.
        const Rgb corner = PixelFromTop(frame, width, height, cellWidth, 0);
        // The picture's top-left quadrant has red 200 and its bottom-left red 20, both green 30,
        // so a flipped frame shows 20 beside the cell.
        EXPECT_TRUE(Near(corner.r, c.flip == 0 ? 200 : 20)) << int(corner.r);
        EXPECT_TRUE(Near(corner.g, 30)) << int(corner.g);
        // A 640 x 480 picture cut to 320 x 240 keeps only its top-left quarter.
        const Rgb farCorner = PixelFromTop(frame, width, height, width - 1, height - 1);
        const bool cropped = c.frameSize == 1 && c.pictureWidth == 640;
        // Cropped, the far corner still lies in the top-left quadrant; otherwise it is the
        // bottom-right, red 20 and green 220, or when flipped the top-right with red 200.
        EXPECT_TRUE(Near(farCorner.r, cropped ? 200 : c.flip == 0 ? 20 : 200)) << int(farCorner.r);
        EXPECT_TRUE(Near(farCorner.g, cropped ? 30 : 220)) << int(farCorner.g);
        notify.Clear();
    }
}

TEST_F(IpCameraDeviceTest, APictureSmallerThanTheFrameSizeIsNoFrame) {
    // A picture of the frame size last, as the sentinel: parts are taken in order, so once it is the frame
    // the ones before it have had their turn.
    camera.SetFrames({QuadrantJpeg(320, 240), std::string("not a picture"), QuadrantJpeg(320, 240),
                      SolidJpeg({0, 0, 250})});
    InitFor(camera, 2);
    ASSERT_EQ(device->Start(), 1);
    ASSERT_TRUE(WaitForFrames(1));
    // Neither small picture nor the text that is no picture made a frame: the single notification
    // is the sentinel's.
    EXPECT_EQ(notify.Count(kNotifyFrame), 1);
    const std::vector<uint8_t> frame = Frame(kFrameBytes640x480);
    ASSERT_FALSE(frame.empty());
    const Rgb sentinel = PixelFromTop(frame, 640, 480, 0, 0);
    EXPECT_TRUE(Near(sentinel.r, 0) && Near(sentinel.g, 0) && Near(sentinel.b, 250));
    // Skipped pictures leave the device powered.
    EXPECT_EQ(device->GetState(kStatePowered), 1);
}

TEST_F(IpCameraDeviceTest, AStreamDeliveredByteByByteGivesEveryFrame) {
    const std::vector<Rgb> colours = {{250, 0, 0}, {0, 250, 0}, {0, 0, 250}};
    std::vector<std::string> jpegs;
    for (const Rgb& colour : colours) jpegs.push_back(SolidJpeg(colour));
    camera.SetFrames(jpegs);
    // Each byte comes as its own piece, so every header and picture is split across reads.
    camera.SetDelivery(1);
    InitFor(camera);
    ASSERT_EQ(device->Start(), 1);
    ASSERT_TRUE(WaitForFrames(3));
    const std::vector<uint8_t> frame = Frame(kFrameBytes640x480);
    ASSERT_FALSE(frame.empty());
    const Rgb last = PixelFromTop(frame, 640, 480, 320, 240);
    EXPECT_TRUE(Near(last.r, 0) && Near(last.g, 0) && Near(last.b, 250));
    EXPECT_EQ(notify.Count(kNotifyFrame), 3);
}

TEST_F(IpCameraDeviceTest, AStreamSilentLongerThanTheReceiveTimeOutGoesOn) {
    const std::vector<std::string> jpegs = {SolidJpeg({250, 0, 0}), SolidJpeg({0, 0, 250})};
    camera.SetFrames(jpegs);
    // The first piece ends with the first picture; the second comes after a pause longer than the 1 s time-out.
    const std::string stream = camera.StreamBytes();
    // The receive time-out runs out during the pause, yet the reader keeps the connection and
    // stores the second picture.
    camera.SetDelivery(stream.find(jpegs[0]) + jpegs[0].size(), std::chrono::milliseconds(1300));
    InitFor(camera);
    ASSERT_EQ(device->Start(), 1);
    ASSERT_TRUE(WaitForFrames(2));
    const std::vector<uint8_t> frame = Frame(kFrameBytes640x480);
    ASSERT_FALSE(frame.empty());
    const Rgb last = PixelFromTop(frame, 640, 480, 320, 240);
    EXPECT_TRUE(Near(last.r, 0) && Near(last.g, 0) && Near(last.b, 250));
}

TEST_F(IpCameraDeviceTest, MalformedStreamsAreSafe) {
    const std::string good = QuadrantJpeg(640, 480);
    // Builds one multipart part from a Content-Length text and a body, ending in CRLF.
    const auto part = [](const std::string& length, const std::string& body) {
        return "--b\r\nContent-Type: image/jpeg\r\nContent-Length: " + length + "\r\n\r\n" + body + "\r\n";
    };
    struct Case {
        const char* name;
        std::string stream;
        int frames;
        bool ends;
    };
    // The first two parts have no length to read and end the reader; in the rest an empty part is
    // passed over before a picture, a damaged picture makes no frame, and a length too large or
    // past the picture takes the bytes up to the close.
    for (const Case& c : {Case{"no length", "--b\r\nContent-Type: image/jpeg\r\n\r\n" + good, 0, true},
                          Case{"no digits", part("x", good), 0, true},
                          Case{"empty part, then a picture", part("0", "") + part(std::to_string(good.size()), good),
                               1, false},
                          Case{"damaged picture", part("9", "\xFF\xD8garbage"), 0, false},
                          Case{"endless length", part("999999999999", good), 0, false},
                          Case{"length past the picture", part(std::to_string(good.size() + 100), good), 0, false}}) {
        FakeCamera target;
        testing::LogCapture log;
        // A stream that is not to end comes after a picture and is followed by the camera's close, the
        // sentinel: the reader that went on through every byte finds the camera lost for the close, not for
        // the case's part. The clock stands still, so the pause before asking again lasts until the stop.
        std::optional<ClockHeldUntilStopped> held;
        if (c.ends) {
            target.SetRawStream(c.stream);
        } else {
            target.SetRawStream(part(std::to_string(good.size()), good) + c.stream);
            target.SetAfterFrames(FakeCamera::AfterFrames::kClose);
            // Held clocks stop the device before the clock goes when the case leaves its scope.
            held.emplace(*device);
        }
        InitFor(target);
        ASSERT_EQ(device->Start(), 1) << c.name;
        // Two requests mean the control and the stream request both arrived before the outcome is
        // awaited.
        ASSERT_TRUE(target.WaitForRequests(2)) << c.name;
        if (c.ends) {
            EXPECT_TRUE(WaitForReaderEnd()) << c.name;
        } else {
            ASSERT_TRUE(log.AwaitLine("camera lost (")) << c.name;
            const std::vector<std::string> lost = log.LinesWith("camera lost (");
            ASSERT_EQ(lost.size(), 1u) << c.name;
            // The one loss must be blamed on the close, showing the case's part was read through
            // without ending the stream.
            EXPECT_NE(lost[0].find("(it closed its stream)"), std::string::npos) << c.name << ": " << lost[0];
            EXPECT_EQ(device->GetState(kStatePowered), 1) << c.name;
        }
        device->Stop();
        // Besides the case's frames: the end, and for a stream not to end its first picture and its loss.
        EXPECT_EQ(notify.Count(kNotifyFrame), c.frames + (c.ends ? 1 : 3)) << c.name;
        notify.Clear();
    }
}

TEST_F(IpCameraDeviceTest, EveryGoodPictureAfterADamagedOneArrives) {
    // Good pictures of distinct greys with a damaged one between each two; the last good one is the sentinel.
    constexpr int kGreyStep = 25;
    const auto grey = [](int level) { return SolidJpeg({uint8_t(level), uint8_t(level), uint8_t(level)}); };
    // Each damaged picture is made from grey 0 and carries a name for the failure message.
    const std::vector<DamagedJpeg> damaged = DamagedJpegs(grey(0));
    std::vector<std::string> stream = {grey(0)};
    for (size_t i = 0; i < damaged.size(); ++i) {
        stream.push_back(damaged[i].bytes);
        // Greys 25, 50 and so on follow the damaged pictures in turn, so the shown grey tells
        // which good picture is stored.
        stream.push_back(grey(int(i + 1) * kGreyStep));
    }
    const int goodPictures = int(damaged.size()) + 1;
    camera.SetFrames(stream);
    InitFor(camera);
    ASSERT_EQ(device->Start(), 1);
    // Parts are taken in order: once the sentinel is the frame, every damaged picture has had its turn.
    int lastGood = -1;
    const bool sentinelArrived = notify.WaitUntil([&] {
        const std::vector<uint8_t> frame = Frame(kFrameBytes640x480);
        // Rounds the centre's green to the nearest step: green 49 gives (49 + 12) / 25 = 2, the
        // third good picture.
        if (!frame.empty()) lastGood = (PixelFromTop(frame, 640, 480, 320, 240).g + kGreyStep / 2) / kGreyStep;
        return lastGood == goodPictures - 1 && notify.Count(kNotifyFrame) >= goodPictures;
    });
    ASSERT_TRUE(sentinelArrived) << "the stream stood still after "
                                 << (lastGood >= 0 && lastGood < int(damaged.size()) ? damaged[size_t(lastGood)].name
                                                                                      : "its start");
    // Exactly one frame per good picture; none came from a damaged one.
    EXPECT_EQ(notify.Count(kNotifyFrame), goodPictures) << "a damaged picture made a frame";
}

TEST_F(IpCameraDeviceTest, StopReturnsSoonOnASilentCamera) {
    camera.SetFrames({QuadrantJpeg(640, 480)});
    InitFor(camera);
    ASSERT_EQ(device->Start(), 1);
    ASSERT_TRUE(WaitForFrames(1));
    // Stopping the camera also ends its detection and its alarm (one that saves and plays nothing).
    device->SetSaveFiles(0);
    device->SetPlaySound(0);
    ASSERT_EQ(device->StartDetection(), 1);
    ASSERT_EQ(device->TriggerAlarm(), 1);
    // The reader waits one receive time-out (1 s here) at most before it sees the request.
    EXPECT_EQ(device->Stop(), 1);
    // Stop clears the powered, monitoring and alarm states together, and the stored frame with
    // them.
    EXPECT_EQ(device->GetState(kStatePowered | kStateMonitoring | kStateAlarm), 0);
    EXPECT_TRUE(Frame(kFrameBytes640x480).empty());
    // The camera sees the connection end a moment later.
    EXPECT_TRUE(notify.WaitUntil([&] { return camera.OpenStreams() == 0; }));
}

TEST_F(IpCameraDeviceTest, WritesOneWebSnapshotASecond) {
    TestClock clock;
    SetClock(&clock);
    // The camera must keep sending, a piece every 10 ms, for the waits on later frames below.
    camera.SetFrames({QuadrantJpeg(640, 480)}, /*repeat=*/0);
    camera.SetDelivery(0, std::chrono::milliseconds(10));
    InitFor(camera);
    device->SetWebIndex(3);
    // Web index 3 writes Server/3.jpg in the storage folder.
    const std::filesystem::path snapshot = std::filesystem::path(storage.native()) / "Server" / "3.jpg";
    ASSERT_EQ(device->Start(), 1);
    ASSERT_TRUE(notify.WaitUntil([&] { return std::filesystem::exists(snapshot); }));
    std::filesystem::remove(snapshot);
    // Frames of the same second write nothing more; the next second writes again.
    const int seen = notify.Count(kNotifyFrame);
    ASSERT_TRUE(WaitForFrames(seen + 5));
    // Five more frames within the same held second wrote nothing.
    EXPECT_FALSE(std::filesystem::exists(snapshot));
    // Moving the held clock on 1000 ms enters the next second, so the next frame writes again.
    clock.Advance(1000);
    EXPECT_TRUE(notify.WaitUntil([&] { return std::filesystem::exists(snapshot); }));
    // Index 0 before Stop; afterwards the storage folder holds only Server at its top.
    device->SetWebIndex(0);
    device->Stop();
    SetClock(nullptr);
    EXPECT_EQ(storage.Entries(), std::vector<std::string>{"Server"});
}

TEST_F(IpCameraDeviceTest, ControlsGoToTheCamera) {
    camera.SetParamsBody("vbright=128 vcontrast=0");
    InitFor(camera, 2, "admin", "");
    // vbright=128 reads as level 12; vcontrast=0 as 1, level 0 with the success bit.
    EXPECT_EQ(device->GetBrightness(0), (12 << 16) | 1);
    EXPECT_EQ(device->GetContrast(0), 1);
    EXPECT_EQ(device->SetBrightness(13, 1), (13 << 16) | 1);
    EXPECT_EQ(camera.Requests().back().text,
              "GET /camera_control.cgi?param=1&value=133 HTTP/1.0\r\nHost: 127.0.0.1\r\n"
              "Authorization: Basic YWRtaW46\r\n\r\n");

    // The pan returns at once with its start sent, and the device keeps the command and its 60000
    // ms duration.
    EXPECT_EQ(device->PanLeft(1, 60000), 1);
    EXPECT_EQ(device->GetLastPtzCommand(), kPanLeftStart);
    EXPECT_EQ(device->GetLastPtzDuration(), 60000);
    // Four requests: the two readings, the brightness set and the pan's start.
    ASSERT_TRUE(camera.WaitForRequests(4));
    // A device that goes while its camera turns sends the stop at once and leaves no thread behind.
    device.reset();
    const auto requests = camera.Requests();
    ASSERT_EQ(requests.size(), 5u);
    EXPECT_EQ(requests[3].path, "/decoder_control.cgi?command=4");
    EXPECT_EQ(requests[4].path, "/decoder_control.cgi?command=5");
}

TEST_F(IpCameraDeviceTest, InitNamesTheCameraByHostAndPort) {
    IpCameraParams params = Params("127.0.0.20", 81);
    device->Init(&params);
    wchar_t name[300] = {};
    // The name is host:port, and the count returned is its 13 characters.
    EXPECT_EQ(device->GetFriendlyName(name, 299), 13);
    EXPECT_STREQ(name, L"127.0.0.20:81");
    EXPECT_EQ(device->GetType(), kDeviceIpCamera);
    EXPECT_EQ(device->GetRecordAudio(), 0);
    // An IP camera has no device key, so its length is 0.
    EXPECT_EQ(device->GetDeviceKey(name, 299), 0);

    const std::string longHost(255, 'h');
    params = Params(longHost, 81);
    device->Init(&params);
    // A 255-character host fills the name, and the port is left off.
    EXPECT_EQ(device->GetFriendlyName(name, 299), 255);
    EXPECT_EQ(std::wstring(name), std::wstring(255, L'h'));
}

TEST_F(IpCameraDeviceTest, SettingsKeepTheCameraConnection) {
    IpCameraParams params = Params("cam.example", 8081);
    // Writing into the fixed user and password arrays keeps each within its size.
    std::snprintf(params.user, sizeof(params.user), "viewer");
    std::snprintf(params.password, sizeof(params.password), "secret");
    device->Init(&params);
    // Set after Init, so the record carries more than Init gave it.
    device->SetSmtpUser(L"mailer");
    DeviceSettings record;
    device->GetSettings(record);
    EXPECT_EQ(record.GetDeviceType(), kDeviceIpCamera);
    EXPECT_EQ(record.GetCameraPort(), 8081);
    EXPECT_EQ(record.GetCameraHost(), "cam.example");
    EXPECT_EQ(record.GetCameraUser(), "viewer");
    EXPECT_EQ(record.GetCameraPassword(), "secret");
    EXPECT_EQ(record.GetDeviceKey(), L"");

    IpCameraDevice restored;
    // A fresh device given the record writes back the same kSize bytes.
    restored.SetSettings(record);
    DeviceSettings again;
    restored.GetSettings(again);
    EXPECT_EQ(std::memcmp(record.Bytes(), again.Bytes(), DeviceSettings::kSize), 0);
}

}  // namespace
}  // namespace kestrova
