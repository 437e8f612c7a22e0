// A camera that has streamed and then closes its stream or falls silent is asked for its stream again, after
// pauses of 1, 2, 4, 8, 16 and then 30 s, while the device stays powered; one that never streamed still ends
// the reader. Streaming means parts that make frames, and no motion is measured across a loss.

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ipcam/camera_model.h"
#include "platform/base/clock.h"
#include "tests/engine/ipcam/ip_camera_fixture.h"
#include "tests/platform/base/log_capture.h"
#include "tests/support/wait_until.h"

namespace kestrova {
namespace {

// A test clock that keeps how long each wait begun on it is to last: the reader's pauses between attempts
// (and, while detection runs, its passes).
class PauseClock : public TestClock {
public:
    PauseClock() { SetClock(this); }
    ~PauseClock() override { SetClock(nullptr); }

    bool WaitUntil(std::unique_lock<std::mutex>& lock, std::condition_variable& cv, uint64_t untilMs,
                   const std::function<bool()>& ready) override {
        {
            std::lock_guard<std::mutex> hold(pausesMutex_);
            pauses_.push_back(untilMs - Milliseconds());
        }
        return TestClock::WaitUntil(lock, cv, untilMs, ready);
    }

    std::vector<uint64_t> Pauses() {
        std::lock_guard<std::mutex> hold(pausesMutex_);
        return pauses_;
    }
    // Waits in real time until `count` waits have begun.
    bool AwaitPauses(size_t count) {
        return testing::WaitUntil([&] { return Pauses().size() >= count; });
    }

private:
    std::mutex pausesMutex_;
    std::vector<uint64_t> pauses_;
};

// A picture of another size than the 640 x 480 the device is set to: it makes no frame.
std::string SmallJpeg() {
    return MakeTestJpeg(320, 240, [](int, int) { return Rgb{90, 90, 90}; });
}

std::string EmptyParts() {
    const std::string part = "--b\r\nContent-Type: image/jpeg\r\nContent-Length: 0\r\n\r\n\r\n";
    return part + part;
}

class LostCameraTest : public IpCameraDeviceTest {
protected:
    std::filesystem::path Snapshot() const {
        return std::filesystem::path(storage.native()) / "Server" / "3.jpg";
    }

    // The paths of one whole attempt: the frame-size request before each family's stream request.
    static std::vector<std::string> AttemptPaths() {
        std::vector<std::string> paths;
        for (int family = 0; family < kCameraFamilyCount; ++family) {
            char stream[kCameraPathCapacity];
            BuildStreamPath(family, 2, stream);
            paths.push_back("/camera_control.cgi?param=0&value=0");
            paths.push_back("/" + std::string(stream));
        }
        return paths;
    }

    std::vector<std::string> PathsFrom(size_t first) {
        std::vector<std::string> paths;
        const auto requests = camera.Requests();
        for (size_t i = first; i < requests.size(); ++i) paths.push_back(requests[i].path);
        return paths;
    }

    // Lets detection make `count` passes: each ends when its worker waits on the clock again.
    void RunDetectionPasses(int count) {
        for (int pass = 0; pass < count; ++pass) {
            ASSERT_TRUE(clock.WaitForWaiters(1));
            const size_t waits = clock.Pauses().size();
            clock.Advance(200);
            ASSERT_TRUE(clock.AwaitPauses(waits + 1));
        }
    }

    PauseClock clock;
    testing::LogCapture log;
};

TEST_F(LostCameraTest, AClosedStreamIsAskedForAgainAfterGrowingPauses) {
    camera.SetFrames({SolidJpeg({250, 0, 0}), SolidJpeg({0, 0, 250})});
    camera.SetAfterFrames(FakeCamera::AfterFrames::kClose);
    InitFor(camera);
    ASSERT_EQ(device->Start(), 1);

    // Two frames, then the loss: no frame to show, but still powered.
    ASSERT_TRUE(clock.AwaitPauses(1));
    EXPECT_EQ(notify.Drain(),
              (std::vector<Notification>{
                  {kNotifyState, kStatePowered}, {kNotifyFrame, 0}, {kNotifyFrame, 0}, {kNotifyFrame, 0}}));
    EXPECT_EQ(device->GetState(kStatePowered), 1);
    EXPECT_TRUE(Frame(kFrameBytes640x480).empty());
    const std::string name = "127.0.0.1:" + std::to_string(camera.Port());
    EXPECT_EQ(log.LinesWith("camera lost"),
              std::vector<std::string>{"warning: ip camera: " + name +
                                       ": camera lost (it closed its stream), asking for its stream again"});
    notify.Clear();

    // While the camera refuses, every attempt is the whole request sequence, and the pauses grow to 30 s.
    camera.RefuseFamilies({0, 1, 2, 3});
    const std::vector<uint64_t> pauses = {1000, 2000, 4000, 8000, 16000, 30000, 30000};
    for (size_t i = 0; i < pauses.size(); ++i) {
        ASSERT_EQ(clock.Pauses().back(), pauses[i]) << "pause " << i;
        const size_t before = camera.Requests().size();
        clock.Advance(uint32_t(pauses[i]));
        ASSERT_TRUE(clock.AwaitPauses(i + 2));
        EXPECT_EQ(PathsFrom(before), AttemptPaths()) << "attempt " << i;
        EXPECT_EQ(device->GetState(kStatePowered), 1);
    }
    EXPECT_EQ(notify.Count(kNotifyState), 0);

    // The camera streams again: its frames come, and after the next loss the pauses start over.
    camera.RefuseFamilies({});
    clock.Advance(30000);
    ASSERT_TRUE(clock.AwaitPauses(pauses.size() + 2));
    EXPECT_EQ(clock.Pauses().back(), 1000u);
    EXPECT_EQ(notify.Drain(),
              (std::vector<Notification>{{kNotifyFrame, 0}, {kNotifyFrame, 0}, {kNotifyFrame, 0}}));
    EXPECT_EQ(log.LinesWith("camera back"),
              std::vector<std::string>{"warning: ip camera: " + name + ": camera back, streaming again"});
    EXPECT_EQ(log.LinesWith("camera lost").size(), 2u);
    EXPECT_EQ(device->GetState(kStatePowered), 1);
}

TEST_F(LostCameraTest, ACameraBackWithPartsThatMakeNoFrameIsStillLost) {
    camera.SetFrames({SolidJpeg({250, 0, 0})});
    camera.SetAfterFrames(FakeCamera::AfterFrames::kClose);
    InitFor(camera);
    ASSERT_EQ(device->Start(), 1);
    ASSERT_TRUE(clock.AwaitPauses(1));

    // Every attempt finds a stream, but its parts make no frame before it closes: the pauses grow as for a
    // camera that refuses, and the camera is not "back". Parts of another size first, then empty ones.
    const std::vector<uint64_t> pauses = {1000, 2000, 4000, 8000, 16000, 30000};
    camera.SetFrames({SmallJpeg(), SmallJpeg()});
    for (size_t i = 0; i < pauses.size(); ++i) {
        if (i == pauses.size() / 2) camera.SetRawStream(EmptyParts());
        ASSERT_EQ(clock.Pauses().back(), pauses[i]) << "pause " << i;
        const size_t requests = camera.Requests().size();
        clock.Advance(uint32_t(pauses[i]));
        ASSERT_TRUE(clock.AwaitPauses(i + 2));
        EXPECT_EQ(PathsFrom(requests).size(), 2u) << "attempt " << i;  // the frame size, the first stream
    }
    EXPECT_TRUE(log.LinesWith("camera back").empty());
    EXPECT_EQ(log.LinesWith("camera lost").size(), 1u);
    EXPECT_EQ(device->GetState(kStatePowered), 1);
    device->Stop();
}

TEST_F(LostCameraTest, ASilentCameraComesBackWithFramesLevelsAndTheWebSnapshot) {
    const std::string picture = QuadrantJpeg(640, 480);
    camera.SetFrames({picture});  // then silence, with the connection open
    InitFor(camera);
    device->SetWebIndex(3);
    ASSERT_EQ(device->Start(), 1);
    ASSERT_TRUE(WaitForFrames(1));
    ASSERT_TRUE(notify.WaitUntil([&] { return std::filesystem::exists(Snapshot()); }));
    ASSERT_EQ(device->StartDetection(), 1);
    // Detection's first pass takes the reference; the next one posts a level.
    ASSERT_TRUE(clock.WaitForWaiters(1));
    clock.Advance(200);
    ASSERT_TRUE(notify.WaitUntil([&] { return notify.Count(kNotifyLevel) >= 1; }));

    // Silent for three receive time-outs: lost. The next connection streams on.
    camera.SetFrames({picture}, /*repeat=*/0);
    camera.SetDelivery(0, std::chrono::milliseconds(20));
    clock.Advance(3000);
    ASSERT_TRUE(log.AwaitLine("camera lost (it fell silent)"));
    EXPECT_TRUE(
        notify.WaitUntil([&] { return Frame(kFrameBytes640x480).empty() && !std::filesystem::exists(Snapshot()); }));
    EXPECT_EQ(device->GetState(0) & (kStatePowered | kStateMonitoring), kStatePowered | kStateMonitoring);

    // After the first pause the frame, the web snapshot and the levels come back.
    ASSERT_TRUE(clock.WaitForWaiters(2));  // detection, and the reader in its pause
    clock.Advance(1000);
    ASSERT_TRUE(
        notify.WaitUntil([&] { return !Frame(kFrameBytes640x480).empty() && std::filesystem::exists(Snapshot()); }));
    EXPECT_TRUE(log.AwaitLine("camera back"));
    const int levels = notify.Count(kNotifyLevel);
    RunDetectionPasses(2);  // a new reference, then a level
    EXPECT_TRUE(notify.WaitUntil([&] { return notify.Count(kNotifyLevel) > levels; }));
    EXPECT_EQ(device->GetState(0) & (kStatePowered | kStateMonitoring), kStatePowered | kStateMonitoring);
    device->Stop();
}

TEST_F(LostCameraTest, NoMotionIsMeasuredAcrossALoss) {
    camera.SetFrames({SolidJpeg({240, 240, 240})});  // then silence, with the connection open
    InitFor(camera);
    ASSERT_EQ(device->Start(), 1);
    ASSERT_TRUE(WaitForFrames(1));
    ASSERT_EQ(device->StartDetection(), 1);
    ASSERT_TRUE(clock.WaitForWaiters(1));
    clock.Advance(200);  // the reference

    // Lost, and back with a picture that differs everywhere from the last one before the loss: a camera that
    // rebooted. Its first frame is the new reference, and the frames after it do not move.
    camera.SetFrames({SolidJpeg({20, 20, 20})}, /*repeat=*/0);
    camera.SetDelivery(0, std::chrono::milliseconds(20));
    clock.Advance(3000);
    ASSERT_TRUE(log.AwaitLine("camera lost (it fell silent)"));
    ASSERT_TRUE(clock.WaitForWaiters(2));
    notify.Clear();
    clock.Advance(1000);
    ASSERT_TRUE(log.AwaitLine("camera back"));
    ASSERT_TRUE(notify.WaitUntil([&] { return !Frame(kFrameBytes640x480).empty(); }));
    RunDetectionPasses(3);
    ASSERT_TRUE(notify.WaitUntil([&] { return notify.Count(kNotifyLevel) >= 1; }));
    for (const Notification& n : notify.Drain()) {
        if (n.kind == kNotifyLevel) {
            EXPECT_EQ(n.argument, 0) << "a level after the camera came back";
        }
    }
    device->Stop();
}

TEST_F(LostCameraTest, ASnapshotThatCannotBeRemovedIsLogged) {
    // A folder where the snapshot belongs can be neither replaced nor removed.
    std::filesystem::create_directories(Snapshot() / "held");
    camera.SetFrames({SolidJpeg({10, 20, 30})});
    camera.SetAfterFrames(FakeCamera::AfterFrames::kClose);
    InitFor(camera);
    device->SetWebIndex(3);
    ASSERT_EQ(device->Start(), 1);
    ASSERT_TRUE(clock.AwaitPauses(1));
    const std::vector<std::string> lines = log.LinesWith("not removed");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("error: web snapshot: 127.0.0.1:"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Server/3.jpg not removed"), std::string::npos) << lines[0];
    EXPECT_EQ(device->GetState(kStatePowered), 1);
}

TEST_F(LostCameraTest, StopDuringAPauseReturnsAtOnce) {
    camera.SetFrames({SolidJpeg({10, 20, 30})});
    camera.SetAfterFrames(FakeCamera::AfterFrames::kClose);
    InitFor(camera);
    ASSERT_EQ(device->Start(), 1);
    ASSERT_TRUE(clock.AwaitPauses(1));
    const size_t requests = camera.Requests().size();
    // The test clock stays where it is, so only the stop request can end the pause.
    auto stopped = std::async(std::launch::async, [&] { return device->Stop(); });
    const bool returned = stopped.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!returned) clock.Advance(1000);  // lets the reader end, so the test fails rather than hangs
    ASSERT_TRUE(returned);
    EXPECT_EQ(stopped.get(), 1);
    EXPECT_EQ(device->GetState(kStatePowered), 0);
    EXPECT_EQ(camera.Requests().size(), requests);
}

TEST_F(LostCameraTest, ACameraThatNeverStreamedEndsTheReader) {
    struct Case {
        const char* name;
        std::function<void(FakeCamera&)> configure;
        bool listening;
    };
    const std::vector<Case> cases = {
        {"nothing listens", [](FakeCamera&) {}, false},
        {"every family refuses",
         [](FakeCamera& c) {
             c.RefuseFamilies({0, 1, 2, 3});
         },
         true},
        {"closed before its first part",
         [](FakeCamera& c) { c.SetAfterFrames(FakeCamera::AfterFrames::kClose); }, true},
        {"a malformed first part",
         [](FakeCamera& c) { c.SetRawStream("--b\r\nContent-Type: image/jpeg\r\n\r\nno length"); }, true},
        // Parts that make no frame are no stream: the camera is not asked again and again.
        {"only parts of another size, then closed",
         [](FakeCamera& c) {
             c.SetFrames({SmallJpeg(), SmallJpeg()});
             c.SetAfterFrames(FakeCamera::AfterFrames::kClose);
         },
         true},
        {"only empty parts, then closed",
         [](FakeCamera& c) {
             c.SetRawStream(EmptyParts());
             c.SetAfterFrames(FakeCamera::AfterFrames::kClose);
         },
         true},
    };
    for (const Case& c : cases) {
        auto target = std::make_unique<FakeCamera>();
        c.configure(*target);
        const int port = target->Port();
        if (!c.listening) target.reset();
        IpCameraParams params = Params("127.0.0.1", port);
        device->Init(&params);
        ASSERT_EQ(device->Start(), 1) << c.name;
        EXPECT_TRUE(WaitForReaderEnd()) << c.name;
        device->Stop();
        notify.Clear();
    }
    EXPECT_TRUE(clock.Pauses().empty());
    EXPECT_TRUE(log.LinesWith("camera lost").empty());
}

}  // namespace
}  // namespace kestrova
