#include "app/windows/camera_level_calls.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "engine/ipcam/ip_camera_device.h"
#include "platform/ui/messages.h"
#include "tests/platform/base/log_capture.h"
#include "tests/support/threads_refused.h"

namespace kestrova {
namespace {

// A camera that lets the call connect (the system's queue takes it) and never answers.
class UnansweringCamera {
public:
    UnansweringCamera() : listener_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(listener_, 4);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    ~UnansweringCamera() {
        if (client_ >= 0) ::close(client_);
        ::close(listener_);
    }
    int Port() const { return port_; }

    // Takes the call's connection from the queue once it is there; false when none came in 10 s.
    bool TakeCall() {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 10000) != 1) return false;
        client_ = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK);
        return client_ >= 0;
    }
    // Whether the caller has closed its end, read without waiting.
    bool CallerClosed() {
        char byte;
        ssize_t got;
        while ((got = ::recv(client_, &byte, 1, MSG_DONTWAIT)) > 0) {
        }
        return got == 0;
    }

private:
    int listener_;
    int client_ = -1;
    int port_ = 0;
};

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
    UnansweringCamera silent;
    CameraAt camera(silent.Port());
    {
        CameraLevelCalls calls(camera.device, nullptr, WM_APP);
        calls.Read(PictureLevel::Brightness);
        ASSERT_TRUE(silent.TakeCall());
    }  // a window that closes: the call goes on
    EXPECT_FALSE(silent.CallerClosed());
    EndCameraLevelCalls();  // waits out the call's receive time-out
    EXPECT_TRUE(silent.CallerClosed());
}

TEST(CameraLevelCallsTest, AThreadThatCannotStartIsLoggedAndItsRequestDropped) {
    UnansweringCamera silent;
    CameraAt camera(silent.Port());
    testing::LogCapture log;
    std::thread refusing([&] {
        ASSERT_TRUE(testing::RefuseNewThreads());
        CameraLevelCalls calls(camera.device, nullptr, WM_APP);
        calls.Read(PictureLevel::Contrast);
    });
    refusing.join();
    const auto lines = log.LinesWith("camera levels");
    ASSERT_EQ(lines.size(), 1u) << log.Text();
    EXPECT_EQ(lines[0].rfind("error: camera levels: Gate: no thread to ask the camera for its contrast, so its "
                             "slider stays as it is: ",
                             0),
              0u)
        << lines[0];
}

}  // namespace
}  // namespace kestrova
