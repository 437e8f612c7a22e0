// A soak of the engine as a program left alone for weeks runs it: 25 IP cameras streaming 640 x 480 JPEGs at
// 25 frames a second from cameras on loopback, every camera shown and monitored, its alarm saving photos and
// recording video whenever its scene moves (a 2 s movement every 2 minutes, the cameras' turns spread over
// that time), and half of the cameras closing their stream every 150 s, as cameras that reboot or drop off
// the network do. The devices are driven as the main window drives them (a frame keeps its device shown, a
// level at the Tolerance raises its alarm), without the windows themselves and the web server. It prints the
// resident memory, open descriptors and threads of the process at the start and at every report, with frames
// received against frames sent, photos and recordings written and reconnects; at the end the memory,
// descriptors and threads must lie within 5 % of their values at the first report, and every recording must
// read whole with the project's AVI reader.
//
// Usage: bench_ipcam_lost_camera_soak [minutes, 30] [minutes between reports, 5]. Not run in CI.
//
// The cameras serve from a child process, so that only the engine's own work is counted in this one.

#include <sys/mman.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "bench/ipcam/loopback_camera.h"
#include "bench/ipcam/notify_window.h"
#include "bench/support/camera_stream.h"
#include "engine/device_messages.h"
#include "engine/ipcam/ip_camera_device.h"
#include "engine/photo_format.h"
#include "platform/base/log.h"
#include "platform/ui/messages.h"
#include "tests/peers/fakecam/loopback_server.h"
#include "tests/platform/media/support/probe.h"
#include "tests/support/temp_folder.h"

namespace kestrova {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kCameras = 25;
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kFramesPerSecond = 25;
constexpr int kFrameMs = 1000 / kFramesPerSecond;
constexpr int kMotionEveryFrames = 120 * kFramesPerSecond;
constexpr int kMotionFrames = 2 * kFramesPerSecond;
constexpr int kCloseAfterFrames = 150 * kFramesPerSecond;  // for every second camera
constexpr double kAllowedDrift = 0.05;
constexpr UINT_PTR kTickTimer = 1;
constexpr uint32_t kTickMs = 1000;

// A lit scene with fine texture; from the second picture on a bright block stands in a new place each time,
// so that a run of them is movement and the first alone is a still scene.
std::vector<std::string> ScenePictures() {
    tjhandle encoder = tjInitCompress();
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 3);
    std::vector<std::string> pictures;
    for (int n = 0; n < 9; ++n) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const unsigned texture = ((unsigned(x) * 2654435761u) ^ (unsigned(y) * 40503u)) >> 27;
                const bool block = n > 0 && x / 80 == n - 1 && y >= 160 && y < 320;
                uint8_t* p = &pixels[(size_t(y) * kWidth + x) * 3];
                p[0] = uint8_t(block ? 240 : x / 4 + texture);
                p[1] = uint8_t(block ? 230 : y / 3 + texture);
                p[2] = uint8_t(block ? 220 : (x + y) / 8 + texture);
            }
        }
        unsigned char* jpeg = nullptr;
        unsigned long size = 0;
        tjCompress2(encoder, pixels.data(), kWidth, 0, kHeight, TJPF_BGR, &jpeg, &size, TJSAMP_420, 80, 0);
        pictures.emplace_back(reinterpret_cast<char*>(jpeg), size);
        tjFree(jpeg);
    }
    tjDestroy(encoder);
    return pictures;
}

// What the camera process tells this one, in memory both share.
struct CameraCounts {
    std::atomic<int64_t> framesSent[kCameras];
    std::atomic<int> ports[kCameras];
};

// One camera: every request but a stream gets "200 OK"; a stream gets one part every 40 ms until the client
// goes away or, for a closing camera, until it has sent its share and closes.
class SoakCamera {
public:
    SoakCamera(int index, const std::vector<std::string>& pictures, CameraCounts& counts)
        : index_(index),
          pictures_(pictures),
          counts_(counts),
          server_("127.0.0.1", 16, "the soak camera", [this](int connection) { Serve(connection); }) {}

    int Port() const { return server_.Port(); }

private:
    void Serve(int connection) {
        const std::string head = testing::ReadRequestHead(connection);
        if (head.find("videostream.cgi") == std::string::npos) {
            const std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nok\r\n";
            testing::SendBytes(connection, reply.data(), reply.size());
            return;
        }
        const std::string start =
            "HTTP/1.0 200 OK\r\nContent-Type: multipart/x-mixed-replace;boundary=soak\r\n\r\n";
        if (!testing::SendBytes(connection, start.data(), start.size())) return;
        const bool closing = index_ % 2 == 1;
        auto next = SteadyClock::now();
        for (int sent = 0; !closing || sent < kCloseAfterFrames; ++sent) {
            const std::string& jpeg = pictures_[PictureAt(SteadyClock::now())];
            const std::string part =
                "--soak\r\nContent-Type: image/jpeg\r\nContent-Length: " + std::to_string(jpeg.size()) +
                "\r\n\r\n" + jpeg + "\r\n";
            if (!testing::SendBytes(connection, part.data(), part.size())) return;
            counts_.framesSent[index_].fetch_add(1);
            next += std::chrono::milliseconds(kFrameMs);
            if (!server_.PauseUntil(next)) return;
        }
    }

    // The still scene, or during this camera's turn to move, the block's next place.
    size_t PictureAt(SteadyClock::time_point now) const {
        const int64_t frame =
            std::chrono::duration_cast<std::chrono::milliseconds>(now - started_).count() / kFrameMs;
        const int64_t turn = (frame + int64_t(index_) * kMotionEveryFrames / kCameras) % kMotionEveryFrames;
        return turn < kMotionFrames ? size_t(1 + turn % (int64_t(pictures_.size()) - 1)) : 0;
    }

    const int index_;
    const std::vector<std::string>& pictures_;
    CameraCounts& counts_;
    const SteadyClock::time_point started_ = SteadyClock::now();
    testing::LoopbackServer server_;
};

bench::CameraProcess StartCameras(const std::vector<std::string>& pictures, CameraCounts& counts) {
    return bench::StartServingProcess([&](int*) {
        auto cameras = std::make_shared<std::vector<std::unique_ptr<SoakCamera>>>();
        for (int i = 0; i < kCameras; ++i) {
            cameras->push_back(std::make_unique<SoakCamera>(i, pictures, counts));
            counts.ports[i].store(cameras->back()->Port());
        }
        return cameras;
    });
}

struct Sample {
    double minutes = 0;
    long residentKb = 0;
    int descriptors = 0;
    int threads = 0;
    int64_t framesReceived = 0;
    int64_t framesSent = 0;
    size_t photos = 0;
    size_t recordings = 0;
    int reconnects = 0;
};

long StatusValue(const char* key) {
    long value = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t length = std::strlen(key);
        while (std::fgets(line, sizeof line, status)) {
            if (std::strncmp(line, key, length) == 0) value = std::atol(line + length);
        }
        std::fclose(status);
    }
    return value;
}

int OpenDescriptors() {
    int count = 0;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", error);
         it != std::filesystem::directory_iterator(); it.increment(error)) {
        ++count;
    }
    return count - 1;  // the listing's own
}

std::vector<std::string> FilesEndingIn(const std::string& folder, std::string_view extension) {
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::string path = it->path().string();
        if (path.ends_with(extension)) files.push_back(path);
    }
    return files;
}

struct Soak {
    TempFolder storage;
    HWND window = bench::MakeNotifyWindow();
    std::vector<std::unique_ptr<IpCameraDevice>> cameras;
    int64_t frameNotices = 0;
    std::atomic<int> lost{0};
    std::atomic<int> back{0};

    void Begin(const CameraCounts& counts) {
        for (int i = 0; i < kCameras; ++i) {
            IpCameraParams params = bench::LoopbackCameraParams(counts.ports[i].load(), window);
            std::wcsncpy(params.storageFolder, storage.path().c_str(), 1023);
            auto camera = std::make_unique<IpCameraDevice>();
            camera->Init(&params);
            camera->SetPhotoFormat(StoredPhotoFormat(PhotoFormat::kJpeg));
            camera->SetRecordVideo(1);
            camera->SetPlaySound(0);
            camera->Start();
            camera->StartDetection();
            cameras.push_back(std::move(camera));
        }
    }

    // Takes the messages as the main window would: a frame keeps its camera shown, a level at or above the
    // Tolerance raises the alarm. Returns at the next tick.
    void PumpUntilTick() {
        MSG msg;
        while (GetMessageW(&msg, window, 0, 0) > 0) {
            if (msg.message == WM_TIMER && msg.wParam == kTickTimer) return;
            if (msg.message != WM_DEVICE_NOTIFY) continue;
            auto* device = reinterpret_cast<Device*>(msg.lParam);
            const int kind = int(msg.wParam & 0xFFFF);
            const int level = int(msg.wParam >> 16);
            if (kind == kNotifyFrame) {
                ++frameNotices;
                device->NoteShown();
            } else if (kind == kNotifyLevel && level > 0 && level >= device->GetTolerance()) {
                device->TriggerAlarm();
            }
        }
    }

    Sample Take(double minutes, const CameraCounts& counts) {
        Sample sample;
        sample.minutes = minutes;
        sample.residentKb = StatusValue("VmRSS:");
        sample.descriptors = OpenDescriptors();
        sample.threads = int(StatusValue("Threads:"));
        // Each loss posts a frame notice of its own, with no frame.
        sample.framesReceived = frameNotices - lost.load();
        for (int i = 0; i < kCameras; ++i) sample.framesSent += counts.framesSent[i].load();
        sample.photos = FilesEndingIn(storage.native() + "Photos", ".jpg").size();
        sample.recordings = FilesEndingIn(storage.native() + "Videos", ".avi").size();
        sample.reconnects = back.load();
        return sample;
    }
};

void Print(const Sample& s) {
    std::printf("%7.1f  %8.1f  %11d  %7d  %15lld  %11lld  %6zu  %10zu  %10d\n", s.minutes,
                double(s.residentKb) / 1024, s.descriptors, s.threads,
                static_cast<long long>(s.framesReceived), static_cast<long long>(s.framesSent), s.photos,
                s.recordings, s.reconnects);
    std::fflush(stdout);
}

bool Within(double value, double reference) {
    return reference > 0 && value >= reference * (1 - kAllowedDrift) &&
           value <= reference * (1 + kAllowedDrift);
}

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
    using namespace kestrova;
    const double minutes = argc > 1 ? std::atof(argv[1]) : 30;
    const double reportMinutes = argc > 2 ? std::atof(argv[2]) : 5;
    if (minutes <= 0 || reportMinutes <= 0) {
        std::fprintf(stderr, "usage: %s [minutes] [minutes between reports]\n", argv[0]);
        return 2;
    }

    void* shared =
        mmap(nullptr, sizeof(CameraCounts), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return 1;
    auto* counts = new (shared) CameraCounts();
    const std::vector<std::string> pictures = ScenePictures();
    const bench::CameraProcess cameraProcess = StartCameras(pictures, *counts);
    if (cameraProcess.pid <= 0) {
        std::fprintf(stderr, "the cameras did not start\n");
        return 1;
    }

    Soak soak;
    // Losses and returns are counted; anything else the engine logs is shown as it would be.
    SetLogSink([&soak](LogLevel level, std::string_view component, std::string_view message) {
        if (component == "ip camera" && message.find("camera lost") != std::string_view::npos) {
            ++soak.lost;
        } else if (component == "ip camera" && message.find("camera back") != std::string_view::npos) {
            ++soak.back;
        } else {
            std::fprintf(stderr, "kestrova: %s: %.*s: %.*s\n",
                         level == LogLevel::kError ? "error" : "warning", int(component.size()),
                         component.data(), int(message.size()), message.data());
        }
    });
    std::printf(
        "%d IP cameras, 640 x 480 at %d frames a second, shown and monitored, photos and video on alarm; "
        "every second camera closes its stream every %d s; %.1f minutes, a report every %.1f\n",
        kCameras, kFramesPerSecond, kCloseAfterFrames / kFramesPerSecond, minutes, reportMinutes);
    std::printf(
        "minutes  RSS (MB)  descriptors  threads  frames received  frames sent  photos  recordings  "
        "reconnects\n");
    const auto begun = SteadyClock::now();
    soak.Begin(*counts);
    SetTimer(soak.window, kTickTimer, kTickMs, nullptr);
    std::vector<Sample> samples;
    const auto elapsed = [&] {
        return std::chrono::duration<double, std::ratio<60>>(SteadyClock::now() - begun).count();
    };
    samples.push_back(soak.Take(0, *counts));
    Print(samples.back());
    double nextReport = reportMinutes;
    while (elapsed() < minutes) {
        soak.PumpUntilTick();
        if (elapsed() >= nextReport || elapsed() >= minutes) {
            samples.push_back(soak.Take(elapsed(), *counts));
            Print(samples.back());
            nextReport += reportMinutes;
        }
    }
    KillTimer(soak.window, kTickTimer);
    for (auto& camera : soak.cameras) camera->Stop();
    const Sample last = soak.Take(elapsed(), *counts);
    soak.cameras.clear();
    close(cameraProcess.hold);
    waitpid(cameraProcess.pid, nullptr, 0);
    SetLogSink({});

    // Every recording, stopped with its camera, must read to its last frame through its index.
    const std::vector<std::string> recordings = FilesEndingIn(soak.storage.native() + "Videos", ".avi");
    size_t whole = 0;
    for (const std::string& path : recordings) {
        const auto layout = mediatest::ReadAviLayout(path);
        const bool readsWhole = layout && layout->sizesFit && layout->indexedFrames > 0 &&
                                layout->indexedFrames == int64_t(layout->streamFrames);
        if (readsWhole) {
            ++whole;
        } else {
            std::printf("recording not whole: %s\n", path.c_str());
        }
    }

    bool met =
        samples.size() >= 3 && last.reconnects > 0 && whole == recordings.size() && !recordings.empty();
    if (samples.size() >= 3) {
        const Sample& reference = samples[1];
        const Sample& end = samples.back();
        met = met && Within(double(end.residentKb), double(reference.residentKb)) &&
              Within(end.descriptors, reference.descriptors) && Within(end.threads, reference.threads);
        std::printf(
            "\nfrom the first report to the last: memory %+.1f %%, descriptors %+.1f %%, threads %+.1f %%\n",
            100.0 * (double(end.residentKb) / double(reference.residentKb) - 1),
            100.0 * (double(end.descriptors) / reference.descriptors - 1),
            100.0 * (double(end.threads) / reference.threads - 1));
    }
    std::printf(
        "frames received %lld of %lld sent (%.1f %%); %zu photos; %zu of %zu recordings read whole; "
        "%d reconnects\n",
        static_cast<long long>(last.framesReceived), static_cast<long long>(last.framesSent),
        last.framesSent > 0 ? 100.0 * double(last.framesReceived) / double(last.framesSent) : 0.0,
        last.photos, whole, recordings.size(), last.reconnects);
    std::printf(
        "targets: within %.0f %% of the first report, at least one reconnect, every recording whole: %s\n",
        kAllowedDrift * 100, met ? "met" : "NOT MET");
    munmap(shared, sizeof(CameraCounts));
    return met ? 0 : 1;
}
