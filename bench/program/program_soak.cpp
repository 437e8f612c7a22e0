// A soak of the whole program as a person leaves it running: the real binary on an X server of its own
// (Xvfb), N IP cameras of the tests' fake camera on 127.0.0.1 (640 x 480 JPEGs at 25 frames a second, a scene
// that moves in every frame), each powered, monitored and shown on the 25-tile display through the main
// window. The first K cameras save photos and record video on alarm, and as their scene never rests they stay
// in alarm throughout; every odd camera (the 1st, 3rd, 5th... counted from 1) drops its stream every S
// seconds, as a camera that restarts does, and the program connects again.
//
// At the start and at every report it prints, from /proc, the program's anonymous resident memory (RssAnon),
// open descriptors and threads, the cores it used since the previous report, the stream requests the cameras
// got, the cameras streaming and the photos written so far. At the end it closes the program by its close
// button, waits for it to end, and reads every recording with the tests' AVI reader, following its index to
// every frame. It judges: the memory at the end within 3 % of its value at the reference report (the first
// at 10 minutes, or at a sixth of the run for shorter runs), descriptors and threads within 2 of theirs, and
// every recording whole.
//
// Usage: bench_program_soak [minutes, 60] [N cameras, 25] [K in alarm, 5] [seconds between an odd camera's
// drops, 150] [minutes between reports, 5]. Needs Xvfb and xdotool. Not run in CI.
//
// To profile the program under the same load, start it under another command, its words split at spaces:
//   KESTROVA_PROGRAM_WRAPPER="heaptrack -o /some/file" bench_program_soak 30
// The figures are still the program's own process's. The program inherits this one's environment, so that
// MALLOC_ARENA_MAX and the like reach it.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/program/process_figures.h"
#include "bench/program/watched_program.h"
#include "bench/support/camera_stream.h"
#include "tests/e2e/storage_files.h"
#include "tests/e2e/virtual_display.h"
#include "tests/peers/fakecam/fake_camera.h"
#include "tests/platform/media/support/probe.h"
#include "tests/support/temp_folder.h"

namespace kestrova {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr int kTiles = 25;
constexpr double kAllowedMemoryDrift = 0.03;
constexpr long kFlatSlack = 2;  // descriptors or threads a moment's work may hold
constexpr double kReferenceMinute = 10;
// A profiler the program runs under may take minutes to write its findings after the program's end.
constexpr auto kCloseLimit = std::chrono::minutes(10);

struct Plan {
    double minutes = 60;
    int cameras = 25;
    int alarmed = 5;
    int dropSeconds = 150;
    double reportMinutes = 5;
};

struct Report {
    double minute = 0;
    double residentMegabytes = 0;
    long descriptors = 0;
    long threads = 0;
    double cores = 0;  // since the previous report; at the start, since the program started
    int streamRequests = 0;
    int streaming = 0;  // cameras with a stream open
    size_t photos = 0;
};

class SoakCameras {
public:
    SoakCameras(int count, const std::vector<std::string>& pictures) {
        for (int i = 0; i < count; ++i) {
            cameras_.push_back(std::make_unique<testing::FakeCamera>());
            bench::StreamForever(*cameras_.back(), pictures);
        }
    }

    std::vector<bench::ListedCamera> Listed(int alarmed) const {
        std::vector<bench::ListedCamera> listed;
        for (size_t i = 0; i < cameras_.size(); ++i) listed.push_back({cameras_[i]->Port(), int(i) < alarmed});
        return listed;
    }

    // The 1st, 3rd, 5th... camera drops its stream.
    void DropOddStreams() {
        for (size_t i = 0; i < cameras_.size(); i += 2) cameras_[i]->CloseStreams();
    }

    int StreamRequests() const {
        int requests = 0;
        for (const auto& camera : cameras_) requests += camera->StreamsServed();
        return requests;
    }

    int Streaming() const {
        return int(std::count_if(cameras_.begin(), cameras_.end(),
                                 [](const auto& camera) { return camera->OpenStreams() > 0; }));
    }

private:
    std::vector<std::unique_ptr<testing::FakeCamera>> cameras_;
};

class Reporter {
public:
    Reporter(const bench::WatchedProgram& program, const SoakCameras& cameras, SteadyClock::time_point started)
        : program_(program), cameras_(cameras), lastTime_(started) {}

    // The figures now, at `minute`; false when the program's are gone (it ended).
    bool Take(double minute, Report* report) {
        const pid_t pid = program_.Pid();
        const double cpu = bench::ProcessCpuSecondsOf(pid);
        const auto now = SteadyClock::now();
        report->minute = minute;
        report->residentMegabytes = bench::ResidentMegabytesOf(pid);
        report->descriptors = bench::OpenDescriptorsOf(pid);
        report->threads = bench::ThreadsOf(pid);
        if (cpu < 0 || report->residentMegabytes < 0 || report->descriptors < 0 || report->threads < 0)
            return false;
        report->cores = (cpu - lastCpu_) / std::chrono::duration<double>(now - lastTime_).count();
        lastCpu_ = cpu;
        lastTime_ = now;
        report->streamRequests = cameras_.StreamRequests();
        report->streaming = cameras_.Streaming();
        report->photos = e2e::FilesBelow(program_.StorageFolder() + "Photos").size();
        return true;
    }

private:
    const bench::WatchedProgram& program_;
    const SoakCameras& cameras_;
    double lastCpu_ = 0;
    SteadyClock::time_point lastTime_;
};

void PrintHeading() {
    std::printf("minute  RssAnon MB  descriptors  threads  cores  stream requests  streaming  photos\n");
}

void Print(const Report& r) {
    std::printf("%6.1f  %10.1f  %11ld  %7ld  %5.2f  %15d  %9d  %6zu\n", r.minute, r.residentMegabytes,
                r.descriptors, r.threads, r.cores, r.streamRequests, r.streaming, r.photos);
    std::fflush(stdout);
}

// Reads every recording through its index; prints each one's frames and whether it is whole. The number that
// read whole.
size_t ReadRecordings(const std::vector<e2e::StoredFile>& recordings) {
    size_t whole = 0;
    for (const e2e::StoredFile& file : recordings) {
        const auto layout = mediatest::ReadAviLayout(file.path);
        const bool readsWhole = layout && layout->sizesFit && layout->indexedFrames > 0 &&
                                layout->indexedFrames == int64_t(layout->streamFrames);
        whole += readsWhole ? 1 : 0;
        std::printf("  %s/%s: %lld frames indexed of %u in its header, %s\n", file.folder.c_str(),
                    file.name.c_str(), static_cast<long long>(layout ? layout->indexedFrames : -1),
                    layout ? layout->streamFrames : 0u, readsWhole ? "whole" : "NOT WHOLE");
    }
    return whole;
}

std::string OddCameras(int cameras) {
    std::string list;
    for (int i = 1; i <= cameras; i += 2) list += (list.empty() ? "" : ", ") + std::to_string(i);
    return list;
}

bool ParsePlan(int argc, char** argv, Plan* plan) {
    if (argc > 1) plan->minutes = std::atof(argv[1]);
    if (argc > 2) plan->cameras = std::atoi(argv[2]);
    if (argc > 3) plan->alarmed = std::atoi(argv[3]);
    if (argc > 4) plan->dropSeconds = std::atoi(argv[4]);
    if (argc > 5) plan->reportMinutes = std::atof(argv[5]);
    return plan->minutes > 0 && plan->cameras > 0 && plan->alarmed >= 0 && plan->alarmed <= plan->cameras &&
           plan->dropSeconds > 0 && plan->reportMinutes > 0;
}

// Runs the plan's load on a started, watching program, taking the reports.
bool Soak(const Plan& plan, SoakCameras& cameras, Reporter& reporter, std::vector<Report>* reports) {
    const auto begun = SteadyClock::now();
    const auto at = [&](double minutes) {
        return begun + std::chrono::duration_cast<SteadyClock::duration>(
                           std::chrono::duration<double, std::ratio<60>>(minutes));
    };
    const auto end = at(plan.minutes);
    const auto minuteNow = [&] {
        return std::chrono::duration<double, std::ratio<60>>(SteadyClock::now() - begun).count();
    };
    const auto report = [&] {
        Report r;
        if (!reporter.Take(minuteNow(), &r)) return false;
        Print(r);
        reports->push_back(r);
        return true;
    };
    if (!report()) return false;
    int reportsDone = 0;
    auto nextReport = at(plan.reportMinutes);
    auto nextDrop = begun + std::chrono::seconds(plan.dropSeconds);
    for (;;) {
        const auto next = std::min({nextReport, nextDrop, end});
        std::this_thread::sleep_until(next);
        if (next >= end) break;
        // A report due with a drop comes first, so that it sees every camera streaming.
        if (nextReport <= next) {
            if (!report()) return false;
            nextReport = at(plan.reportMinutes * (++reportsDone + 1));
        }
        if (nextDrop <= next) {
            cameras.DropOddStreams();
            nextDrop += std::chrono::seconds(plan.dropSeconds);
        }
    }
    return report();
}

bool Within(double value, double reference, double drift) {
    return std::fabs(value - reference) <= reference * drift;
}

// Prints the judgement of the run; true when every target is met.
bool Judge(const Plan& plan, const std::vector<Report>& reports, size_t recordings, size_t whole) {
    const double referenceMinute = std::min(kReferenceMinute, plan.minutes / 6);
    const auto reference = std::find_if(reports.begin(), reports.end(),
                                        [&](const Report& r) { return r.minute >= referenceMinute; });
    const Report& last = reports.back();
    if (reference == reports.end() || &*reference == &last) {
        std::printf("\ntoo short a run: no report between minute %.1f and the end\n", referenceMinute);
        return false;
    }
    const bool memory = Within(last.residentMegabytes, reference->residentMegabytes, kAllowedMemoryDrift);
    const bool descriptors = std::labs(last.descriptors - reference->descriptors) <= kFlatSlack;
    const bool threads = std::labs(last.threads - reference->threads) <= kFlatSlack;
    const bool allWhole = whole == recordings && (plan.alarmed == 0 || recordings > 0);
    std::printf("\nfrom minute %.1f to the end: RssAnon %.1f -> %.1f MB (%+.1f %%, within %.0f %%: %s), "
                "descriptors %ld -> %ld (flat: %s), threads %ld -> %ld (flat: %s)\n",
                reference->minute, reference->residentMegabytes, last.residentMegabytes,
                100.0 * (last.residentMegabytes / reference->residentMegabytes - 1), kAllowedMemoryDrift * 100,
                memory ? "yes" : "no", reference->descriptors, last.descriptors, descriptors ? "yes" : "no",
                reference->threads, last.threads, threads ? "yes" : "no");
    std::printf("%zu of %zu recordings read whole; %zu photos; %d stream requests for %d cameras\n", whole,
                recordings, last.photos, last.streamRequests, plan.cameras);
    const bool met = memory && descriptors && threads && allWhole;
    std::printf("targets: %s\n", met ? "met" : "NOT MET");
    return met;
}

}  // namespace
}  // namespace kestrova

int main(int argc, char** argv) {
    using namespace kestrova;
    Plan plan;
    if (!ParsePlan(argc, argv, &plan)) {
        std::fprintf(stderr,
                     "usage: %s [minutes] [cameras] [cameras in alarm] [seconds between drops] "
                     "[minutes between reports]\n",
                     argv[0]);
        return 2;
    }
    const std::vector<std::string> pictures = bench::ScenePictures();
    SoakCameras cameras(plan.cameras, pictures);
    const TempFolder logs;
    const e2e::VirtualDisplay display(logs.native() + "xvfb.log");
    if (display.Name().empty()) {
        std::fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    std::printf(
        "%d IP cameras, %d x %d JPEG at %d frames a second, moving always, each powered, monitored and shown "
        "on %d tiles;\nthe first %d save photos and video on alarm; cameras %s (counted from 1) drop their "
        "stream every %d s;\n%g minutes, a report every %g\n",
        plan.cameras, bench::kStreamWidth, bench::kStreamHeight, bench::kStreamFramesPerSecond, kTiles,
        plan.alarmed, OddCameras(plan.cameras).c_str(), plan.dropSeconds, plan.minutes, plan.reportMinutes);

    bench::WatchedProgram program(display.Name());
    const auto started = SteadyClock::now();
    if (!program.Start(cameras.Listed(plan.alarmed), kTiles) || !program.WatchAll()) {
        std::fprintf(stderr, "%s\n", program.Failure().c_str());
        return 1;
    }
    Reporter reporter(program, cameras, started);
    PrintHeading();
    std::vector<Report> reports;
    if (!Soak(plan, cameras, reporter, &reports)) {
        std::fprintf(stderr, "the program ended during the soak\n");
        return 1;
    }
    if (!program.Close(kCloseLimit)) {
        std::fprintf(stderr, "%s\n", program.Failure().c_str());
        return 1;
    }
    std::printf("closed by its close button\nrecordings:\n");
    std::vector<e2e::StoredFile> recordings = e2e::FilesBelow(program.StorageFolder() + "Videos");
    std::erase_if(recordings, [](const e2e::StoredFile& file) { return !file.name.ends_with(".avi"); });
    const size_t whole = ReadRecordings(recordings);
    return Judge(plan, reports, recordings.size(), whole) ? 0 : 1;
}
