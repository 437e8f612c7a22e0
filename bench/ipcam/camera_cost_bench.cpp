// What monitored IP cameras cost the whole program: 1, 4 and 25 cameras streaming 640 x 480 JPEGs at 25
// frames a second from the tests' fake camera on loopback, with detection on, first as nobody watches them,
// then as the display shows them. It prints the process's CPU-seconds per 1,000 received frames beside
// TurboJPEG's bare decoding of the same pictures, the ratio of the two, the share of one core, and the
// resident memory each added camera costs: the memory it takes for itself (frames, pictures, buffers, its
// threads' stacks), apart from the code of the program and its libraries that its work pages in once,
// whatever the number of cameras, which is printed beside it. Last comes the bare decode again, each picture
// decoded after sleeping as long as detection sleeps between its passes: on a machine where a processor that
// has been idle runs slowly at first, every detection pass pays that, and the tight loop does not.
//
// The fake camera runs in a process of its own, so that only the program's work is counted, and each run
// starts in a fresh process, so that no run's memory serves the next unseen. The bare decode is measured
// again beside each run, as the machine's load changes both alike.

#include <sys/resource.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/ipcam/loopback_camera.h"
#include "bench/ipcam/notify_window.h"
#include "bench/support/camera_stream.h"
#include "bench/support/run_in_child.h"
#include "engine/device_messages.h"
#include "engine/ipcam/ip_camera_device.h"
#include "platform/ui/messages.h"
#include "tests/peers/fakecam/fake_camera.h"

namespace kestrova {
namespace {

using bench::BareDecodeSeconds;
using bench::CameraProcess;
using bench::ProcessCpuSeconds;
using bench::Resident;
using bench::ResidentMegabytes;
using bench::ScenePictures;
using bench::StartCameraProcess;
using bench::ThreadCpuSeconds;
constexpr int kWidth = bench::kStreamWidth;
constexpr int kHeight = bench::kStreamHeight;
constexpr int kFramesPerSecond = bench::kStreamFramesPerSecond;
constexpr int kCameraCounts[] = {1, 4, 25};
constexpr uint32_t kSettleMs = 2000;
constexpr uint32_t kMeasureMs = 6000;
constexpr UINT_PTR kEndTimer = 1;
constexpr int kDetectionPassMs = 200;  // how long the detection worker waits between its passes

// Targets: an unwatched camera at most 0.3 of a bare decode per frame and 25 of them under 0.15 of a core; a
// shown camera at most 1.4 bare decodes, 25 of them well under a core; at most 1.5 MB resident per camera.
constexpr double kUnwatchedRatio = 0.3;
constexpr double kUnwatchedCores25 = 0.15;
constexpr double kShownRatio = 1.4;
constexpr double kShownCores25 = 1.0;
constexpr double kMegabytesPerCamera = 1.5;

// The same, each decode after the thread has slept as long as detection sleeps between its passes: the cost
// of decoding on a processor that has been idle, which every detection pass of an unwatched camera pays,
// apart from the tight loop's warm one. Printed beside the targets to tell the machine's part from the
// program's.
double IdleStartDecodeSeconds(const std::vector<std::string>& pictures) {
    constexpr int kDecodes = 10;
    tjhandle decoder = tjInitDecompress();
    std::vector<uint8_t> frame(size_t(kWidth) * kHeight * 3);
    double seconds = 0;
    for (int i = 0; i < kDecodes; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kDetectionPassMs));
        const std::string& jpeg = pictures[size_t(i) % pictures.size()];
        const double start = ThreadCpuSeconds();
        bench::DecodeFrame(decoder, jpeg, frame);
        seconds += ThreadCpuSeconds() - start;
    }
    tjDestroy(decoder);
    return seconds * 1000.0 / kDecodes;
}

// Takes the window's messages for `ms` milliseconds; counts the frame notifications and, for shown cameras,
// marks each device shown as the display does when it learns of a frame.
int64_t PumpFrames(HWND window, uint32_t ms, bool shown) {
    SetTimer(window, kEndTimer, ms, nullptr);
    int64_t frames = 0;
    MSG msg;
    while (GetMessageW(&msg, window, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.wParam == kEndTimer) break;
        if (msg.message != WM_DEVICE_NOTIFY || (msg.wParam & 0xFFFF) != kNotifyFrame) continue;
        ++frames;
        if (shown) reinterpret_cast<Device*>(msg.lParam)->NoteShown();
    }
    KillTimer(window, kEndTimer);
    return frames;
}

struct Measure {
    int64_t frames = 0;
    double cpuSeconds = 0;
    double megabytesPerCamera = 0;
    double codeMegabytes = 0;     // paged in once for all the cameras
    double bareSeconds = 0;       // per 1,000 frames
    double idleStartSeconds = 0;  // the same
};

Measure MeasureCameras(int count, bool shown, int port) {
    const HWND window = bench::MakeNotifyWindow();
    const Resident residentBefore = ResidentMegabytes();
    std::vector<std::unique_ptr<IpCameraDevice>> cameras;
    for (int i = 0; i < count; ++i) {
        IpCameraParams params = bench::LoopbackCameraParams(port, window);
        auto camera = std::make_unique<IpCameraDevice>();
        camera->Init(&params);
        camera->Start();
        camera->StartDetection();
        cameras.push_back(std::move(camera));
    }
    PumpFrames(window, kSettleMs, shown);
    Measure measure;
    const double cpuBefore = ProcessCpuSeconds();
    measure.frames = PumpFrames(window, kMeasureMs, shown);
    measure.cpuSeconds = ProcessCpuSeconds() - cpuBefore;
    const Resident residentAfter = ResidentMegabytes();
    measure.megabytesPerCamera = (residentAfter.own - residentBefore.own) / count;
    measure.codeMegabytes = residentAfter.code - residentBefore.code;
    for (auto& camera : cameras) camera->Stop();
    DestroyWindow(window);
    return measure;
}

// One run in a child process of its own; false when it did not report.
bool MeasureInChild(int count, bool shown, int port, const std::vector<std::string>& pictures,
                    Measure* measure) {
    return bench::RunInChild(
        [&] {
            Measure measured = MeasureCameras(count, shown, port);
            measured.bareSeconds = BareDecodeSeconds(pictures);
            measured.idleStartSeconds = IdleStartDecodeSeconds(pictures);
            return measured;
        },
        measure);
}

const char* Verdict(bool met) {
    return met ? "met" : "NOT MET";
}

}  // namespace
}  // namespace kestrova

// With arguments "<cameras> <shown: yes|no>" it measures that one run only, for profiling.
int main(int argc, char** argv) {
    using namespace kestrova;
    std::vector<int> counts(std::begin(kCameraCounts), std::end(kCameraCounts));
    std::vector<bool> shownRuns = {false, true};
    if (argc == 3) {
        counts = {std::atoi(argv[1])};
        shownRuns = {std::strcmp(argv[2], "yes") == 0};
    }
    const std::vector<std::string> pictures = ScenePictures();
    const CameraProcess camera = StartCameraProcess(pictures);
    if (camera.pid <= 0) {
        std::fprintf(stderr, "the fake camera did not start\n");
        return 1;
    }
    size_t bytes = 0;
    for (const std::string& picture : pictures) bytes += picture.size();
    std::printf(
        "IP cameras, 640 x 480 JPEG (%zu bytes each on average) at %d frames a second, detection on\n",
        bytes / pictures.size(), kFramesPerSecond);
    std::printf(
        "cameras  shown  frames  CPU-s/1000 frames  bare decode  x bare  cores  MB/camera  code MB"
        "  idle-start decode\n");
    bool met = true;
    for (const bool shown : shownRuns) {
        for (const int count : counts) {
            Measure m;
            if (!MeasureInChild(count, shown, camera.port, pictures, &m)) {
                std::fprintf(stderr, "the run of %d cameras did not report\n", count);
                return 1;
            }
            const double bare = m.bareSeconds;
            const double perThousand = m.frames > 0 ? m.cpuSeconds * 1000.0 / double(m.frames) : 0;
            const double ratio = perThousand / bare;
            const double cores = m.cpuSeconds * 1000.0 / kMeasureMs;
            std::printf("%7d  %5s  %6lld  %17.3f  %11.3f  %6.2f  %5.3f  %9.2f  %7.2f  %17.3f\n", count,
                        shown ? "yes" : "no", static_cast<long long>(m.frames), perThousand, bare, ratio,
                        cores, m.megabytesPerCamera, m.codeMegabytes, m.idleStartSeconds);
            met = met && ratio <= (shown ? kShownRatio : kUnwatchedRatio) &&
                  m.megabytesPerCamera <= kMegabytesPerCamera;
            if (count == 25) met = met && cores < (shown ? kShownCores25 : kUnwatchedCores25);
        }
    }
    std::printf(
        "\ntargets: unwatched <= %.2f x bare and 25 under %.2f core; shown <= %.2f x bare and 25 under %.0f "
        "core; <= %.1f MB per camera: %s\n",
        kUnwatchedRatio, kUnwatchedCores25, kShownRatio, kShownCores25, kMegabytesPerCamera, Verdict(met));
    close(camera.hold);
    waitpid(camera.pid, nullptr, 0);
    return met ? 0 : 1;
}
