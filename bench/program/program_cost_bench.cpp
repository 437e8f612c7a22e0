// What the whole program costs watching IP cameras, measured from outside as a person runs it: the real
// binary on an X server of its own (Xvfb), N cameras of the tests' fake camera on loopback (640 x 480 JPEGs
// at 25 frames a second), each powered, monitored and shown through the main window. Over the measured time
// it reads the program's CPU from /proc and counts the frames the camera sent, and then decodes the same
// pictures with bare TurboJPEG in this process, the yardstick. It prints the CPU per frame as a ratio to the
// bare decode, the share of one core, and the resident memory each powered camera adds, for 1, 4 and 25
// cameras on the 1-, 4- and 25-tile displays and for 25 cameras with one shown.
//
// Every case runs several times in a fresh program and home, all runs shuffled together, and the medians are
// printed: on a shared machine the speed changes from one minute to the next.
//
// Arguments: "[seconds per run] [repetitions] [case]" (40 and 3 unless given; a case, counted from 1 in the
// order printed, runs that one alone). Needs Xvfb and xdotool.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/program/process_figures.h"
#include "bench/program/watched_program.h"
#include "bench/support/camera_stream.h"
#include "bench/support/median.h"
#include "tests/e2e/virtual_display.h"
#include "tests/peers/fakecam/fake_camera.h"
#include "tests/support/temp_folder.h"

namespace kestrova {
namespace {

constexpr auto kSettle = std::chrono::seconds(3);
// Resident memory each camera may add: about 1.4 MB before the scaled decode, with room for the noise. It is
// judged where many cameras share what the first one powered brings in once for all of them (the buffers and
// tables that any shown and watched picture needs), which a single camera's figure carries alone.
constexpr double kMegabytesPerCamera = 1.5;
constexpr int kCamerasForMemory = 25;

struct Case {
    const char* name;
    int cameras;
    int tiles;     // 1 shows the selected camera alone
    double bound;  // at most this many bare decodes per frame
};

const Case kCases[] = {
    {"1 camera on 1 tile", 1, 1, 1.1},
    {"4 cameras on 4 tiles", 4, 4, 0.85},
    {"25 cameras on 25 tiles", 25, 25, 0.8},
    {"25 cameras, 1 shown", 25, 1, 0.4},
};

struct Measure {
    double frames = 0;
    double cpuSeconds = 0;
    double seconds = 0;
    double megabytesPerCamera = 0;
    double bareMilliseconds = 0;  // a bare decode of one frame
};

// One run: a fresh program set up, settled and measured. False, said on standard error, when it failed.
bool MeasureCase(const Case& c, std::chrono::seconds measured, const std::vector<std::string>& pictures,
                 Measure* measure) {
    const TempFolder logs;
    const e2e::VirtualDisplay display(logs.native() + "xvfb.log");
    if (display.Name().empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return false;
    }
    testing::FakeCamera camera;
    bench::StreamForever(camera, pictures);
    const std::string stream = camera.StreamBytes();
    const double bytesPerFrame =
        double(stream.size() - (stream.find("\r\n\r\n") + 4)) / double(pictures.size());

    bench::WatchedProgram program(display.Name());
    if (!program.Start(c.cameras, c.tiles, camera.Port())) {
        std::fprintf(stderr, "%s: %s\n", c.name, program.Failure().c_str());
        return false;
    }
    std::this_thread::sleep_for(kSettle);  // the program's start, its pictures and skin loaded
    const double residentBefore = bench::ResidentMegabytesOf(program.Pid());
    if (!program.WatchAll()) {
        std::fprintf(stderr, "%s: %s\n", c.name, program.Failure().c_str());
        return false;
    }
    if (camera.OpenStreams() != c.cameras) {
        std::fprintf(stderr, "%s: %d of %d cameras stream\n", c.name, camera.OpenStreams(), c.cameras);
        return false;
    }
    std::this_thread::sleep_for(kSettle);

    const double cpuBefore = bench::ProcessCpuSecondsOf(program.Pid());
    const int64_t bytesBefore = camera.StreamBytesSent();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(measured);
    const double cpuAfter = bench::ProcessCpuSecondsOf(program.Pid());
    measure->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    measure->frames = double(camera.StreamBytesSent() - bytesBefore) / bytesPerFrame;
    const double residentAfter = bench::ResidentMegabytesOf(program.Pid());
    if (cpuBefore < 0 || cpuAfter < 0 || residentBefore < 0 || residentAfter < 0) {
        std::fprintf(stderr, "%s: the program's /proc figures could not be read\n", c.name);
        return false;
    }
    measure->cpuSeconds = cpuAfter - cpuBefore;
    measure->megabytesPerCamera = (residentAfter - residentBefore) / c.cameras;
    return true;
}

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
    using namespace kestrova;
    const auto measured = std::chrono::seconds(argc > 1 ? std::max(1, std::atoi(argv[1])) : 40);
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const size_t only = argc > 3 ? size_t(std::atoi(argv[3])) : 0;
    const std::vector<std::string> pictures = bench::ScenePictures();
    std::printf(
        "The program watching IP cameras, 640 x 480 JPEG (%zu bytes each on average) at %d frames a second,\n"
        "each powered, monitored and shown; %lld s per run, medians of %d runs, shuffled\n",
        bench::AverageBytes(pictures), bench::kStreamFramesPerSecond,
        static_cast<long long>(measured.count()), repetitions);

    std::vector<size_t> order;
    for (size_t c = 0; c < std::size(kCases); ++c)
        for (int r = 0; r < repetitions && (only == 0 || only == c + 1); ++r) order.push_back(c);
    std::shuffle(order.begin(), order.end(), std::mt19937(std::random_device{}()));
    std::vector<std::vector<Measure>> runs(std::size(kCases));
    for (size_t done = 0; done < order.size(); ++done) {
        const Case& c = kCases[order[done]];
        std::fprintf(stderr, "run %zu of %zu: %s\n", done + 1, order.size(), c.name);
        Measure m;
        if (!MeasureCase(c, measured, pictures, &m) || m.frames <= 0) return 1;
        // The yardstick in the same run, once the program is gone.
        m.bareMilliseconds = bench::BareDecodeSeconds(pictures);  // seconds per 1,000: ms per frame
        runs[order[done]].push_back(m);
    }

    std::printf("%-24s  frames/s  CPU-ms/frame  bare decode ms  x bare  cores  MB/camera  target\n", "case");
    bool met = true;
    for (size_t c = 0; c < std::size(kCases); ++c) {
        if (runs[c].empty()) continue;
        std::vector<double> framesPerSecond, perFrame, bare, ratios, cores, megabytes;
        for (const Measure& m : runs[c]) {
            const double msPerFrame = m.cpuSeconds * 1000.0 / m.frames;
            framesPerSecond.push_back(m.frames / m.seconds);
            perFrame.push_back(msPerFrame);
            bare.push_back(m.bareMilliseconds);
            ratios.push_back(msPerFrame / m.bareMilliseconds);
            cores.push_back(m.cpuSeconds / m.seconds);
            megabytes.push_back(m.megabytesPerCamera);
        }
        const double ratio = bench::Median(ratios), perCamera = bench::Median(megabytes);
        const bool memoryMet = kCases[c].cameras < kCamerasForMemory || perCamera <= kMegabytesPerCamera;
        const bool caseMet = ratio <= kCases[c].bound && memoryMet;
        met = met && caseMet;
        std::printf("%-24s  %8.0f  %12.3f  %14.3f  %6.2f  %5.3f  %9.2f  <= %.2f %s\n", kCases[c].name,
                    bench::Median(framesPerSecond), bench::Median(perFrame), bench::Median(bare), ratio,
                    bench::Median(cores), perCamera, kCases[c].bound, caseMet ? "met" : "NOT MET");
    }
    std::printf("\ntargets (x bare decode per frame, and <= %.1f MB per camera of %d): %s\n",
                kMegabytesPerCamera, kCamerasForMemory, met ? "met" : "NOT MET");
    return 0;
}
