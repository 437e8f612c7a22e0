#pragma once
// What the IP camera benchmarks share: camera-like pictures, the tests' fake camera serving them at 25 frames
// a second from a process of its own (so that only the program's work is counted), the process's CPU time and
// resident memory, and TurboJPEG's bare decode of the same pictures, the yardstick the costs are printed
// against.

#include <sys/resource.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/peers/fakecam/fake_camera.h"

namespace kestrova::bench {

constexpr int kStreamWidth = 640;
constexpr int kStreamHeight = 480;
constexpr int kStreamFramesPerSecond = 25;

// Camera-like pictures: a lit scene with fine texture and a bright block that moves from one to the next,
// coded as cameras code them (4:2:0, quality 80), about 24 KB each, the size of a 640 x 480 frame of an
// indoor camera. The texture's grain sets the size: entropy decoding is most of what a decode costs, so a
// grainier scene weighs on every decode alike, scaled or whole.
inline std::vector<std::string> ScenePictures() {
    tjhandle encoder = tjInitCompress();
    std::vector<uint8_t> pixels(size_t(kStreamWidth) * kStreamHeight * 3);
    std::vector<std::string> pictures;
    for (int n = 0; n < 8; ++n) {
        for (int y = 0; y < kStreamHeight; ++y) {
            for (int x = 0; x < kStreamWidth; ++x) {
                const unsigned texture = ((unsigned(x) * 2654435761u) ^ (unsigned(y) * 40503u)) >> 29;
                const bool block = x / 80 == n && y >= 160 && y < 320;
                uint8_t* p = &pixels[(size_t(y) * kStreamWidth + x) * 3];
                p[0] = uint8_t(block ? 240 : x / 4 + texture);
                p[1] = uint8_t(block ? 230 : y / 3 + texture);
                p[2] = uint8_t(block ? 220 : (x + y) / 8 + texture);
            }
        }
        unsigned char* jpeg = nullptr;
        unsigned long size = 0;
        tjCompress2(encoder, pixels.data(), kStreamWidth, 0, kStreamHeight, TJPF_BGR, &jpeg, &size,
                    TJSAMP_420, 80, 0);
        pictures.emplace_back(reinterpret_cast<char*>(jpeg), size);
        tjFree(jpeg);
    }
    tjDestroy(encoder);
    return pictures;
}

inline size_t AverageBytes(const std::vector<std::string>& pictures) {
    size_t bytes = 0;
    for (const std::string& picture : pictures) bytes += picture.size();
    return bytes / pictures.size();
}

inline double ProcessCpuSeconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline double ThreadCpuSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

struct Resident {
    double own = 0;   // anonymous memory, in MB
    double code = 0;  // pages of files: the program's code and its libraries, in MB
};

inline Resident ResidentMegabytes() {
    Resident resident;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        long kilobytes = 0;
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "RssAnon: %ld kB", &kilobytes) == 1)
                resident.own = double(kilobytes) / 1024.0;
            if (std::sscanf(line, "RssFile: %ld kB", &kilobytes) == 1)
                resident.code = double(kilobytes) / 1024.0;
        }
        std::fclose(status);
    }
    return resident;
}

// One picture decoded into `frame`, bottom-up BGR as frames lie.
inline void DecodeFrame(tjhandle decoder, const std::string& jpeg, std::vector<uint8_t>& frame) {
    tjDecompress2(decoder, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(), frame.data(),
                  kStreamWidth, kStreamWidth * 3, kStreamHeight, TJPF_BGR, TJFLAG_BOTTOMUP);
}

// CPU-seconds TurboJPEG takes to decode 1,000 of the pictures.
inline double BareDecodeSeconds(const std::vector<std::string>& pictures) {
    constexpr int kDecodes = 1000;
    tjhandle decoder = tjInitDecompress();
    std::vector<uint8_t> frame(size_t(kStreamWidth) * kStreamHeight * 3);
    const double start = ThreadCpuSeconds();
    for (int i = 0; i < kDecodes; ++i) DecodeFrame(decoder, pictures[size_t(i) % pictures.size()], frame);
    const double seconds = ThreadCpuSeconds() - start;
    tjDestroy(decoder);
    return seconds * 1000.0 / kDecodes;
}

// `camera` serves `pictures` over and over on every stream, at 25 frames a second, until the client goes.
inline void StreamForever(testing::FakeCamera& camera, const std::vector<std::string>& pictures) {
    camera.SetFrames(pictures, /*repeat=*/0);
    // A part's worth of bytes every frame interval.
    camera.SetDelivery(AverageBytes(pictures) + 100, std::chrono::milliseconds(1000 / kStreamFramesPerSecond));
}

struct CameraProcess {
    pid_t pid = -1;
    int hold = -1;  // closing it ends the process
    int port = 0;   // what `serve` reported
};

// Cameras serving from a child process of their own until the parent closes `hold` (or ends), so that only
// the program's work is counted in the parent. `serve` sets them up in the child, keeps them alive in what it
// returns and puts the port to report in `port`; the call returns once they serve.
inline CameraProcess StartServingProcess(const std::function<std::shared_ptr<void>(int* port)>& serve) {
    CameraProcess process;
    int report[2], hold[2];
    if (pipe(report) != 0 || pipe(hold) != 0) return process;
    process.pid = fork();
    if (process.pid == 0) {
        close(report[0]);
        close(hold[1]);
        {
            int port = 0;
            const std::shared_ptr<void> serving = serve(&port);
            if (write(report[1], &port, sizeof port) != sizeof port) _exit(1);
            char byte;
            while (read(hold[0], &byte, 1) > 0) {
            }
        }
        _exit(0);
    }
    close(report[1]);
    close(hold[0]);
    process.hold = hold[1];
    if (read(report[0], &process.port, sizeof process.port) != sizeof process.port) process.pid = -1;
    close(report[0]);
    return process;
}

// The fake camera at 25 frames a second, from a process of its own.
inline CameraProcess StartCameraProcess(const std::vector<std::string>& pictures) {
    return StartServingProcess([&](int* port) {
        auto camera = std::make_shared<testing::FakeCamera>();
        StreamForever(*camera, pictures);
        *port = camera->Port();
        return camera;
    });
}

}  // namespace kestrova::bench
