/*
 * Tests that CameraLevelCalls sends its camera request at once on a thread that is not tied to the
 * object that made it, and that EndCameraLevelCalls waits for any call still in flight. The second
 * test makes starting a thread fail and checks that exactly one error line is logged, naming the
 * camera's friendly name and the level asked for.
 */
#include "app/windows/camera_level_calls.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <thread>

#include "engine/ipcam/ip_camera_device.h"
#include "platform/ui/messages.h"
#include "tests/app/windows/silent_camera.h"
#include "tests/platform/base/log_capture.h"
#include "tests/support/threads_refused.h"

namespace kestrova {
namespace {

// Builds an IP camera device aimed at a local port and names it Gate, the name the second test
// matches in its log line.
struct CameraAt {
    explicit CameraAt(int port) {
        IpCameraParams params;
        std::snprintf(params.host, sizeof params.host, "127.0.0.1");
        params.port = port;
        device.Init(&params);
        device.SetFriendlyName(L"Gate");
    }
    IpCameraDevice device;
};

TEST(CameraLevelCallsTest, TheCallsGoAtOnceAndTheCallInFlightHasEndedWhenTheProgramEnds) {
    SilentCamera silent;
    CameraAt camera(silent.Port());
    {
        // The object lives only in this block, so leaving the block tests a call that outlives the
        // object that made it.
        CameraLevelCalls calls(camera.device, nullptr, WM_APP);
        calls.Read(PictureLevel::Brightness);
        ASSERT_TRUE(silent.TakeCall());
    }  // a window that closes: the call goes on
    // The silent camera still holds the connection open after the object is gone, so its
    // destruction did not cut the call short.
    EXPECT_FALSE(silent.CallerClosed());
    EndCameraLevelCalls();  // waits out the call's receive time-out
    EXPECT_TRUE(silent.CallerClosed());
}

TEST(CameraLevelCallsTest, AThreadThatCannotStartIsLoggedAndItsRequestDropped) {
    SilentCamera silent;
    CameraAt camera(silent.Port());
    testing::LogCapture log;
    std::thread refusing([&] {
        // The refusal is set up on this worker thread before Read, so Read's attempt to start its
        // thread fails.
        ASSERT_TRUE(testing::RefuseNewThreads());
        CameraLevelCalls calls(camera.device, nullptr, WM_APP);
        calls.Read(PictureLevel::Contrast);
    });
    refusing.join();
    // Only lines about camera levels are counted, so other logging cannot disturb the count of
    // exactly one.
    const auto lines = log.LinesWith("camera levels");
    ASSERT_EQ(lines.size(), 1u) << log.Text();
    // rfind at position 0 checks that the line starts with this prefix and leaves the reason after
    // the last colon free.
    EXPECT_EQ(lines[0].rfind("error: camera levels: Gate: no thread to ask the camera for its contrast, so its "
                             "slider stays as it is: ",
                             0),
              0u)
        << lines[0];
}

}  // namespace
}  // namespace kestrova
