// What showing IP cameras costs: N cameras streaming 640 x 480 JPEGs at 25 frames a second from the tests'
// fake camera on loopback, each powered and monitored (detection on), shown on the display's 1-, 4- or
// 25-tile grid the way the display window paints them: its composer bringing the kept 480 x 360 picture up to
// date at most once per frame interval after a shown camera reported a frame, and the picture copied out as
// to the window. Also 25 cameras with only the selected one shown. For each it prints the process's CPU per
// received frame as a ratio to TurboJPEG's bare decode of the same pictures measured in the same run, the
// share of one core, and the resident memory each camera adds.
//
// The fake camera runs in a process of its own, so that only the program's work is counted, and each run
// starts in a fresh process. Every case runs several times, all runs shuffled together, and the medians are
// printed: on a shared machine the speed changes from one second to the next.
//
// Arguments: "[seconds per run] [repetitions] [case]" (4 and 3 unless given; a case, counted from 1 in the
// order printed, runs that one alone, for profiling).

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "app/display_paint.h"
#include "app/display_tiles.h"
#include "bench/ipcam/loopback_camera.h"
#include "bench/ipcam/notify_window.h"
#include "bench/support/camera_stream.h"
#include "bench/support/median.h"
#include "bench/support/run_in_child.h"
#include "engine/device_messages.h"
#include "engine/ipcam/ip_camera_device.h"
#include "platform/ui/gdi.h"
#include "platform/ui/messages.h"

namespace kestrova {
namespace {

constexpr uint32_t kSettleMs = 1500;
constexpr UINT_PTR kEndTimer = 1, kPaintTimer = 2;
constexpr UINT kPaintIntervalMs = 40;  // the display's pace
// Resident memory each camera may add: today's, about 1.4 MB, with room for the machine's noise.
constexpr double kMegabytesPerCamera = 1.5;

struct Case {
    const char* name;
    int cameras;
    int streams;   // the display's tiles; 1 shows the selected camera alone
    double bound;  // at most this many bare decodes per frame; 0: printed for comparison only
    // A reader of whole frames copies each shown camera's frame before every paint, so that its frames are
    // decoded whole and drawn from the whole frame, as every shown frame was before the display asked for
    // its size: the same run's measure of what the scaled decode saves.
    bool wholeFrames = false;
};

const Case kCases[] = {
    {"1 camera on 1 tile", 1, 1, 1.1},        {"4 cameras on 4 tiles", 4, 4, 0.85},
    {"25 cameras on 25 tiles", 25, 25, 0.8},  {"25 cameras, 1 shown", 25, 1, 0.4},
    {"4 on 4, decoded whole", 4, 4, 0, true}, {"25 on 25, decoded whole", 25, 25, 0, true},
};

// A camera that also tells how many of its JPEGs it decoded, whole or scaled.
class CountedIpCamera : public IpCameraDevice {
public:
    int64_t DecodedJpegs() { return frames_.DecodedJpegs(); }
};

struct Measure {
    int64_t frames = 0;
    int64_t decodes = 0;
    int64_t paints = 0;
    double cpuSeconds = 0;
    double seconds = 0;
    double megabytesPerCamera = 0;
    double bareSeconds = 0;  // per 1,000 frames
};

// The display: a kept picture its composer brings up to date, copied out as to the window.
class Display {
public:
    Display() : canvas_(CreateCompatibleDC(nullptr)), window_(CreateCompatibleDC(nullptr)) {
        canvasBitmap_ = CreateCompatibleBitmap(canvas_, kDisplayWidth, kDisplayHeight);
        windowBitmap_ = CreateCompatibleBitmap(window_, kDisplayWidth, kDisplayHeight);
        SelectObject(canvas_, canvasBitmap_);
        SelectObject(window_, windowBitmap_);
    }
    ~Display() {
        DeleteDC(canvas_);
        DeleteDC(window_);
        DeleteObject(canvasBitmap_);
        DeleteObject(windowBitmap_);
    }
    void Paint(Device* head, Device* selected, int streams) {
        composer_.Compose(canvas_, head, selected, streams);
        BitBlt(window_, 0, 0, kDisplayWidth, kDisplayHeight, canvas_, 0, 0, SRCCOPY);
    }

private:
    HDC canvas_, window_;
    HBITMAP canvasBitmap_ = nullptr, windowBitmap_ = nullptr;
    DisplayComposer composer_;
};

int64_t FramesMade(const std::vector<std::unique_ptr<CountedIpCamera>>& cameras) {
    int64_t frames = 0;
    for (const auto& camera : cameras) frames += int64_t(camera->FrameNumber());
    return frames;
}

int64_t Decodes(const std::vector<std::unique_ptr<CountedIpCamera>>& cameras) {
    int64_t decodes = 0;
    for (const auto& camera : cameras) decodes += camera->DecodedJpegs();
    return decodes;
}

// Takes the window's messages for `ms` milliseconds as the main window and its display do: a frame of a shown
// camera keeps it shown and asks for a paint, which comes at the display's next turn. The number of paints.
int64_t Run(HWND window, uint32_t ms, Display& display, Device* head, Device* selected, int streams,
            bool wholeFrames) {
    std::vector<uint8_t> copy(kFrameBytes640x480);
    std::vector<Device*> shown;
    for (const ShownDevice& s : ShownDevices(head, selected, streams)) shown.push_back(s.device);
    SetTimer(window, kEndTimer, ms, nullptr);
    SetTimer(window, kPaintTimer, kPaintIntervalMs, nullptr);
    bool paintDue = false;
    int64_t paints = 0;
    MSG msg;
    while (GetMessageW(&msg, window, 0, 0) > 0) {
        if (msg.message == WM_TIMER && msg.wParam == kEndTimer) break;
        if (msg.message == WM_TIMER && msg.wParam == kPaintTimer && paintDue) {
            if (wholeFrames)
                for (Device* device : shown) (void)device->CopyFrame(copy.data(), int(copy.size()), nullptr);
            display.Paint(head, selected, streams);
            paintDue = false;
            ++paints;
        }
        if (msg.message != WM_DEVICE_NOTIFY || (msg.wParam & 0xFFFF) != kNotifyFrame) continue;
        Device* device = reinterpret_cast<Device*>(msg.lParam);
        if (std::find(shown.begin(), shown.end(), device) == shown.end()) continue;
        device->NoteShown();
        paintDue = true;
    }
    KillTimer(window, kEndTimer);
    KillTimer(window, kPaintTimer);
    return paints;
}

Measure MeasureCase(const Case& c, int port, uint32_t measureMs) {
    const HWND window = bench::MakeNotifyWindow();
    // The display's pictures and skin are the program's whatever the number of cameras.
    Display display;
    display.Paint(nullptr, nullptr, 1);
    const bench::Resident residentBefore = bench::ResidentMegabytes();
    std::vector<std::unique_ptr<CountedIpCamera>> cameras;
    for (int i = 0; i < c.cameras; ++i) {
        IpCameraParams params = bench::LoopbackCameraParams(port, window);
        auto camera = std::make_unique<CountedIpCamera>();
        camera->Init(&params);
        camera->Start();
        camera->StartDetection();
        if (!cameras.empty()) cameras.back()->SetNext(camera.get());
        cameras.push_back(std::move(camera));
    }
    Device* head = cameras.front().get();
    Run(window, kSettleMs, display, head, head, c.streams, c.wholeFrames);
    Measure measure;
    const int64_t framesBefore = FramesMade(cameras);
    const int64_t decodesBefore = Decodes(cameras);
    const double cpuBefore = bench::ProcessCpuSeconds();
    measure.paints = Run(window, measureMs, display, head, head, c.streams, c.wholeFrames);
    measure.cpuSeconds = bench::ProcessCpuSeconds() - cpuBefore;
    measure.frames = FramesMade(cameras) - framesBefore;
    measure.decodes = Decodes(cameras) - decodesBefore;
    measure.seconds = measureMs / 1000.0;
    measure.megabytesPerCamera = (bench::ResidentMegabytes().own - residentBefore.own) / c.cameras;
    for (auto& camera : cameras) camera->Stop();
    for (auto& camera : cameras) camera->SetNext(nullptr);
    DestroyWindow(window);
    return measure;
}

// One run in a child process of its own; false when it did not report.
bool MeasureInChild(const Case& c, int port, uint32_t measureMs, const std::vector<std::string>& pictures,
                    Measure* measure) {
    return bench::RunInChild(
        [&] {
            Measure measured = MeasureCase(c, port, measureMs);
            measured.bareSeconds = bench::BareDecodeSeconds(pictures);
            return measured;
        },
        measure);
}

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
    using namespace kestrova;
    const uint32_t measureMs = uint32_t((argc > 1 ? std::atof(argv[1]) : 4.0) * 1000);
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::vector<std::string> pictures = bench::ScenePictures();
    const bench::CameraProcess camera = bench::StartCameraProcess(pictures);
    if (camera.pid <= 0) {
        std::fprintf(stderr, "the fake camera did not start\n");
        return 1;
    }
    std::printf(
        "IP cameras, 640 x 480 JPEG (%zu bytes each on average) at %d frames a second, detection on;\n"
        "%.1f s per run, medians of %d runs, shuffled\n",
        bench::AverageBytes(pictures), bench::kStreamFramesPerSecond, measureMs / 1000.0, repetitions);

    const size_t only = argc > 3 ? size_t(std::atoi(argv[3])) : 0;
    std::vector<size_t> order;
    for (size_t c = 0; c < std::size(kCases); ++c)
        for (int r = 0; r < repetitions && (only == 0 || only == c + 1); ++r) order.push_back(c);
    std::shuffle(order.begin(), order.end(), std::mt19937(std::random_device{}()));
    std::vector<std::vector<Measure>> runs(std::size(kCases));
    for (const size_t c : order) {
        Measure m;
        if (!MeasureInChild(kCases[c], camera.port, measureMs, pictures, &m) || m.frames <= 0) {
            std::fprintf(stderr, "a run of \"%s\" did not report\n", kCases[c].name);
            return 1;
        }
        runs[c].push_back(m);
    }

    std::printf(
        "%-24s  frames/s  decodes/frame  paints/s  CPU-ms/frame  bare decode ms  x bare  cores  MB/camera  "
        "target\n",
        "case");
    bool met = true;
    for (size_t c = 0; c < std::size(kCases); ++c) {
        if (runs[c].empty()) continue;
        std::vector<double> ratios, cores, megabytes, perFrame, bare, framesPerSecond, paintsPerSecond,
            decodes;
        for (const Measure& m : runs[c]) {
            const double msPerFrame = m.cpuSeconds * 1000.0 / double(m.frames);
            perFrame.push_back(msPerFrame);
            bare.push_back(m.bareSeconds);  // ms per frame: seconds per 1,000
            ratios.push_back(msPerFrame / m.bareSeconds);
            cores.push_back(m.cpuSeconds / m.seconds);
            megabytes.push_back(m.megabytesPerCamera);
            framesPerSecond.push_back(double(m.frames) / m.seconds);
            paintsPerSecond.push_back(double(m.paints) / m.seconds);
            decodes.push_back(double(m.decodes) / double(m.frames));
        }
        const Case& k = kCases[c];
        const double ratio = bench::Median(ratios), mb = bench::Median(megabytes);
        const bool ok = (k.bound == 0 || ratio <= k.bound) && mb <= kMegabytesPerCamera;
        met = met && ok;
        std::printf("%-24s  %8.0f  %13.2f  %8.1f  %12.3f  %14.3f  %6.2f  %5.3f  %9.2f", k.name,
                    bench::Median(framesPerSecond), bench::Median(decodes), bench::Median(paintsPerSecond),
                    bench::Median(perFrame), bench::Median(bare), ratio, bench::Median(cores), mb);
        if (k.bound > 0) std::printf("  <= %.2f %s", k.bound, ok ? "met" : "NOT MET");
        std::printf("\n");
    }
    std::printf("\ntargets (x bare decode per frame, and <= %.1f MB per camera): %s\n", kMegabytesPerCamera,
                met ? "met" : "NOT MET");
    close(camera.hold);
    waitpid(camera.pid, nullptr, 0);
    return met ? 0 : 1;
}
