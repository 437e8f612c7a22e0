#pragma once
// The IP camera device against the fake camera: a device whose notifications go to a recorder, its storage in
// a temporary folder, time-outs of 1 s, and test pictures whose colours tell where a pixel came from.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/ipcam/ip_camera_device.h"
#include "tests/engine/ipcam/notify_recorder.h"
#include "tests/peers/fakecam/fake_camera.h"
#include "tests/peers/fakecam/test_jpeg.h"
#include "tests/platform/net/loopback.h"
#include "tests/support/temp_folder.h"

namespace kestrova {

using testing::DamagedJpeg;
using testing::DamagedJpegs;
using testing::FakeCamera;
using testing::MakeTestJpeg;
using testing::Notification;
using testing::NotifyRecorder;
using testing::Rgb;

// Top half red, bottom half dark; left half low green, right half high green.
inline std::string QuadrantJpeg(int width, int height) {
    return MakeTestJpeg(width, height, [&](int x, int y) {
        return Rgb{uint8_t(y < height / 2 ? 200 : 20), uint8_t(x < width / 2 ? 30 : 220), 100};
    });
}

inline std::string SolidJpeg(Rgb colour) {
    return MakeTestJpeg(640, 480, [&](int, int) { return colour; });
}

inline bool Near(int value, int expected) {
    return value >= expected - 12 && value <= expected + 12;
}

class IpCameraDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { testing::InstallLoopbackLookup(); }
    void TearDown() override {
        device.reset();
        SetHostLookup(nullptr);
    }

    IpCameraParams Params(const std::string& host, int port, int frameSize = 2) {
        IpCameraParams params;
        std::snprintf(params.host, sizeof(params.host), "%s", host.c_str());
        params.port = port;
        params.connectTimeout = 1;
        params.receiveTimeout = 1;
        params.frameSize = frameSize;
        params.notifyWindow = notify.Window();
        std::wcsncpy(params.storageFolder, storage.path().c_str(), 1023);
        return params;
    }

    void InitFor(FakeCamera& target, int frameSize = 2, const char* user = "", const char* password = "") {
        IpCameraParams params = Params("127.0.0.1", target.Port(), frameSize);
        std::snprintf(params.user, sizeof(params.user), "%s", user);
        std::snprintf(params.password, sizeof(params.password), "%s", password);
        device->Init(&params);
    }

    bool WaitForFrames(int count) {
        return notify.WaitUntil([&] { return notify.Count(kNotifyFrame) >= count; });
    }
    bool WaitForReaderEnd() {
        return notify.WaitUntil([&] {
            return !notify.Drain().empty() && notify.Drain().back().kind == kNotifyFrame &&
                   device->GetState(kStatePowered) == 0 && notify.Count(kNotifyState) >= 2;
        });
    }

    // The current frame, or empty when there is none of `bytes` bytes.
    std::vector<uint8_t> Frame(int bytes) {
        std::vector<uint8_t> frame(static_cast<size_t>(bytes));
        return device->CopyFrame(frame.data(), bytes, nullptr) == 1 ? frame : std::vector<uint8_t>();
    }

    static Rgb PixelFromTop(const std::vector<uint8_t>& frame, int width, int height, int x, int y) {
        const uint8_t* p = &frame[(size_t(height - 1 - y) * width + x) * 3];
        return Rgb{p[2], p[1], p[0]};
    }

    TempFolder storage;
    NotifyRecorder notify;
    FakeCamera camera;
    std::unique_ptr<IpCameraDevice> device = std::make_unique<IpCameraDevice>();
};

}  // namespace kestrova
