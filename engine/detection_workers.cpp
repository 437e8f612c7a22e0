// The detection worker of a monitored device: cameras compare each frame with the previous one and post the
// motion level every 200 ms; microphones post the level their capture callback keeps.
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/device.h"
#include "platform/base/log.h"

namespace kestrova {
namespace {

constexpr char kComponent[] = "detection";
constexpr uint32_t kDetectionPassMs = 200;

}  // namespace

int Device::StartDetection() {
    {
        std::lock_guard<CriticalSection> lock(detectionLock_);
        // The worker sets its running flag only once it runs: a start right after a start must not take the
        // thread that is on its way for a failure and tear down the graph it is about to use.
        if (detectionRunning_ || detectionWorker_.Running()) return 1;
    }
    const DeviceOptions options = CopyOptions();
    const int video = options.actions[kActionVideo];
    const int audio = options.actions[kActionAudio];
    const bool microphone = GetType() == kDeviceMicrophone;
    // Detection goes on without a recording graph; only the alarm's recording is lost, so say so now.
    if (video && !microphone && !BuildVideoRecordingGraph())
        LogError(kComponent, NameForLog() + ": no video recording graph, alarms will not record video");
    if (audio && microphone && !BuildAudioRecordingGraph())
        LogError(kComponent, NameForLog() + ": no audio recording graph, alarms will not record sound");
    try {
        // No worker runs (tested above): Start begins one or throws.
        detectionWorker_.Start([this, microphone](StopFlag& stop) { RunDetection(stop, microphone); });
    } catch (const std::system_error& error) {
        LogError(kComponent, NameForLog() + ": no thread for detection: " + error.what());
        // Tearing down what was built just now; a graph that was not built has nothing to tear down.
        if ((video && !microphone) || (audio && microphone)) (void)TearDownRecordingGraph();
        return 0;
    }
    return 1;
}

int Device::StopDetection() {
    if (!detectionWorker_.Running()) return 1;
    detectionWorker_.Stop();
    return 1;
}

void Device::RunDetection(StopFlag& stop, bool microphone) {
    {
        std::lock_guard<CriticalSection> lock(detectionLock_);
        detectionRunning_ = 1;
    }
    const int recording = microphone ? GetRecordAudio() : GetRecordVideo();
    const HWND window = GetNotifyWindow();
    SetStateBits(kStateMonitoring);

    while (!stop.Requested()) {
        if (microphone) {
            Notify(window, kNotifyLevel, uint16_t(frames_.SoundLevel()));
        } else {
            PostMotionLevel(window);
        }
        stop.SleepUnlessStopped(kDetectionPassMs);  // a stop cuts it short; the loop's test sees it
    }

    if (!microphone) frames_.ForgetMotionReference();
    if (recording) (void)TearDownRecordingGraph();  // 0 only when no graph was built, which was logged at the start
    {
        std::lock_guard<CriticalSection> lock(detectionLock_);
        detectionRunning_ = 0;
    }
    ClearStateBits(kStateMonitoring);
}

void Device::PostMotionLevel(HWND window) {
    MaskGrid ignore;
    {
        std::lock_guard<CriticalSection> lock(detectionLock_);
        ignore = ignoreMask_;
    }
    // The store holds its lock for the whole pass, so the capture thread never replaces the frame half-way.
    const std::optional<MotionCount> count = frames_.CompareMotion(ignore);
    if (count) Notify(window, kNotifyLevel, uint16_t(MotionLevel(*count, GetSensitivity())));
}

}  // namespace kestrova
