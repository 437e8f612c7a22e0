#include "app/windows/camera_level_calls.h"

#include <deque>
#include <mutex>
#include <string>
#include <system_error>

#include "engine/device_settings.h"
#include "engine/ipcam/ip_camera_device.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/base/thread.h"
#include "platform/ui/messages.h"

namespace kestrova {
namespace {

constexpr char kComponent[] = "camera levels";

struct Request {
    PictureLevel level;
    bool set;
    int value;
};

// A camera of its own with the listed camera's address, port and credentials: the calls' copy of the
// connection. It is never powered, so it runs no thread and reports to no window.
std::unique_ptr<Device> ConnectionCopy(Device& camera) {
    auto settings = std::make_unique<DeviceSettings>();
    camera.GetSettings(*settings);
    IpCameraParams params;
    params.port = settings->GetCameraPort();
    settings->GetCameraHost().copy(params.host, sizeof params.host - 1);
    settings->GetCameraUser().copy(params.user, sizeof params.user - 1);
    settings->GetCameraPassword().copy(params.password, sizeof params.password - 1);
    auto copy = std::make_unique<IpCameraDevice>();
    // An IP camera's Init answers 0 whatever the record holds, so its result tells nothing. The record is
    // well-formed by construction: every text is cut to its field and terminated by the zero fill.
    (void)copy->Init(&params);
    return copy;
}

std::string CameraName(Device& camera) {
    wchar_t name[256] = {};
    camera.GetFriendlyName(name, int(std::size(name)));
    return ToUtf8(name);
}

const char* LevelName(PictureLevel level) {
    return level == PictureLevel::Brightness ? "brightness" : "contrast";
}

int Run(Device& camera, const Request& r) {
    if (r.level == PictureLevel::Brightness)
        return r.set ? camera.SetBrightness(r.value, 0) : camera.GetBrightness(0);
    return r.set ? camera.SetContrast(r.value, 0) : camera.GetContrast(0);
}

}  // namespace

struct CameraLevelCalls::Calls {
    std::unique_ptr<Device> camera;  // touched only by the thread that runs the requests
    std::string cameraName;          // the listed camera's, for the log
    HWND replyTo;
    UINT replyMessage;

    std::mutex mutex;  // guards the fields below
    std::deque<Request> pending;
    bool running = false;  // set when the thread starts, cleared by the thread as it runs out of requests
    bool abandoned = false;

    void RunPending(const StopFlag& stop) {
        for (;;) {
            Request next;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (pending.empty() || abandoned || stop.Requested()) {
                    running = false;
                    return;
                }
                next = pending.front();
                pending.pop_front();
            }
            const int result = Run(*camera, next);
            std::lock_guard<std::mutex> lock(mutex);
            if (!abandoned)
                PostMessageW(replyTo, replyMessage, MAKEWPARAM(int(next.level), next.set ? 1 : 0), LPARAM(result));
        }
    }
};

namespace {

// Every window's calls run on threads of this group, so that a window that closes never waits for a camera
// that is slow to answer; the program ends them as it ends.
ThreadGroup& CallThreads() {
    static ThreadGroup threads;
    return threads;
}

}  // namespace

void EndCameraLevelCalls() {
    CallThreads().StopAll();
}

CameraLevelCalls::CameraLevelCalls(Device& camera, HWND replyTo, UINT replyMessage)
    : calls_(std::make_shared<Calls>()) {
    calls_->camera = ConnectionCopy(camera);
    calls_->cameraName = CameraName(camera);
    calls_->replyTo = replyTo;
    calls_->replyMessage = replyMessage;
}

CameraLevelCalls::~CameraLevelCalls() {
    {
        std::lock_guard<std::mutex> lock(calls_->mutex);
        calls_->abandoned = true;
        calls_->pending.clear();
    }
}

void CameraLevelCalls::Read(PictureLevel level) {
    Queue(level, false, 0);
}

void CameraLevelCalls::Set(PictureLevel level, int value) {
    Queue(level, true, value);
}

void CameraLevelCalls::Queue(PictureLevel level, bool set, int value) {
    const Request request{level, set, value};
    std::lock_guard<std::mutex> lock(calls_->mutex);
    bool replaced = false;
    for (Request& queued : calls_->pending) {
        if (queued.level == level && queued.set && request.set) {
            queued.value = value;
            replaced = true;
        }
    }
    if (!replaced) calls_->pending.push_back(request);
    if (calls_->running) return;
    try {
        calls_->running = CallThreads().Start([calls = calls_](StopFlag& stop) { calls->RunPending(stop); });
    } catch (const std::system_error& error) {
        LogError(kComponent, calls_->cameraName + ": no thread to ask the camera for its " + LevelName(level) +
                                 ", so its slider stays as it is: " + error.what());
    }
    if (!calls_->running) calls_->pending.clear();
}

}  // namespace kestrova
