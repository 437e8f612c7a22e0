/*
 * Tests video recording on the test device: where files go and how they are named, what they
 * contain, and how recording behaves under teardown and concurrency. Each Camera pairs a
 * RecordingDevice with a temporary storage folder and a notification recorder. A test builds the
 * graph with BuildVideoGraph(1), starts and stops recording with RecordVideo, and tears down with
 * BuildVideoGraph(0). The written AVI files are then probed and decoded. The file-naming tests run
 * on a frozen TestClock, so recordings started at the same moment differ only in their trailing
 * number.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "engine/device_messages.h"
#include "platform/base/clock.h"
#include "platform/base/text.h"
#include "platform/media/filter_classes.h"
#include "platform/media/frame_source.h"
#include "platform/media/running_object_table.h"
#include "tests/engine/device/kit/notify_recorder.h"
#include "tests/engine/device/kit/stepping_clock.h"
#include "tests/engine/recording/recording_device.h"
#include "tests/platform/media/support/probe.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace kestrova::testing {
namespace {

using namespace media;
using mediatest::DecodeFirstFrameRgb;
using mediatest::ProbeFirstStream;

// With the clock frozen at its start, successive recordings get the same date folder and time and
// differ only in the last three digits: 000 first, then 001.
constexpr char kFirst[] = "26-01-05/26-01-05 00-00-00 000.avi";  // the test clock's start
constexpr char kSecond[] = "26-01-05/26-01-05 00-00-00 001.avi";

// A camera recording into a temporary storage folder, reporting to a recorder window.
struct Camera {
    TempFolder storage;
    NotifyRecorder notes;
    RecordingDevice device;

    // Frame size 1 records 320 wide and 2 records 640 wide, as the content test checks.
    // Compression 2 records without the MJPEG compressor.
    explicit Camera(int frameSize = 2, int compression = 0) {
        device.SetStorageFolder(storage.path());
        device.SetNotifyWindow(notes.window());
        device.SetFrameSize(frameSize);
        device.SetVideoCompression(compression);
    }
    // Paths come back relative to "<storage>Videos/" and sorted, so they compare directly with
    // kFirst and kSecond; Path turns one back into a full narrow path.
    std::vector<std::string> Files() { return RecordedFiles(storage.path(), L"Videos/"); }
    std::string Path(const std::string& file) { return storage.native() + "Videos/" + file; }
};

// Paints the picture whose colours the recording must give back: red over the top half, blue below, and
// a fine pattern in green that makes the JPEG quality show in the size.
void PutHalves(RecordingDevice& device, int width, int height) {
    device.PutFrame(width, height, [&](int x, int y, int c) -> uint8_t {
        // Stored rows run bottom-up, so rows at y >= height / 2 are the picture's top half.
        const bool top = y >= height / 2;
        if (c == 1) return uint8_t(((x * 7) ^ (y * 13)) & 0x3F);
        // Channels are in BGR order, as the bgr24 raw recording shows, so channel 2 is red. For
        // example, at y = height - 1, channel 2 gives (true == true) → 230 and channel 0 gives
        // (false == true) → 20.
        return (c == 2) == top ? 230 : 20;
    });
}

// Records `frames` frames: the frame source paces itself on the stepping clock, one frame a step.
void RecordFrames(RecordingDevice& device, int frames) {
    // Integer division: one step of the clock is one frame interval in whole milliseconds.
    constexpr uint32_t kFrameMs = 1000 / FrameSource::kFramesPerSecond;
    SteppingClock clock;
    ASSERT_EQ(device.RecordVideo(1), 1);
    // After this wait, one frame is already recorded. Each of the frames - 1 steps below releases
    // exactly one more, so the file ends up with `frames` frames.
    ASSERT_TRUE(clock.AwaitWaits(1));  // the first frame is recorded and the source waits for the next
    for (int frame = 1; frame < frames; ++frame) ASSERT_TRUE(clock.Step(kFrameMs));
    ASSERT_EQ(device.RecordVideo(0), 1);
}

// frameSize sets the recording's size and frameWidth the painted frame's size. When they differ,
// as in the last case (320 painted into a 640 recording), the frames are not copied in.
struct ContentCase {
    int frameSize;
    int compression;
    int frameWidth;  // of the device's current frame
    const char* codec;
    bool painted;  // false: the frame does not fit the recording, whose samples stay black
};

class VideoRecordingContent : public ::testing::TestWithParam<ContentCase> {};

TEST_P(VideoRecordingContent, TheFileCarriesTheDevicesFramesInTheChosenCodec) {
    const ContentCase c = GetParam();
    Camera camera(c.frameSize, c.compression);
    PutHalves(camera.device, c.frameWidth, c.frameWidth * 3 / 4);
    ASSERT_EQ(camera.device.BuildVideoGraph(1), 1);
    // The compressor is in the graph for compressions 0 and 1; compression 2 leaves it out.
    EXPECT_EQ(camera.device.HasFilter(L"MJPEG Compressor"), c.compression != 2);
    RecordFrames(camera.device, 6);

    const auto files = camera.Files();
    ASSERT_EQ(files.size(), 1u);
    const auto probed = ProbeFirstStream(camera.Path(files[0]));
    ASSERT_TRUE(probed);
    const int width = c.frameSize == 1 ? 320 : 640;
    EXPECT_EQ(probed->codecName, c.codec);
    EXPECT_EQ(probed->width, width);
    EXPECT_EQ(probed->height, width * 3 / 4);
    if (probed->codecName == "rawvideo") {
        EXPECT_EQ(probed->pixelFormat, "bgr24");
    }
    EXPECT_EQ(probed->readFrames, 6);
    // The frame count in the file's header matching the frames actually read shows the file was
    // properly finished.
    EXPECT_EQ(probed->headerFrames, probed->readFrames);

    const std::vector<uint8_t> rgb = DecodeFirstFrameRgb(camera.Path(files[0]));
    // Decoded RGB is top row first, three bytes a pixel: 640 × 480 × 3 = 921,600 bytes.
    ASSERT_EQ(rgb.size(), size_t(width) * size_t(width * 3 / 4) * 3);
    const uint8_t* top = rgb.data();
    // top is the first pixel of the first row and bottom the first pixel of the last row. Index 0
    // is red and index 2 is blue.
    const uint8_t* bottom = rgb.data() + rgb.size() - size_t(width) * 3;
    if (c.painted) {
        // The wide tolerance absorbs JPEG loss around the painted 230 and 20.
        EXPECT_NEAR(top[0], 230, 30);
        EXPECT_NEAR(top[2], 20, 30);
        EXPECT_NEAR(bottom[0], 20, 30);
        EXPECT_NEAR(bottom[2], 230, 30);
    } else {
        // A channel sum below 30 means the pixel is still black.
        EXPECT_LT(top[0] + top[1] + top[2], 30);
        EXPECT_LT(bottom[0] + bottom[1] + bottom[2], 30);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoRecordingContent,
                         ::testing::Values(ContentCase{1, 0, 320, "mjpeg", true},
                                           ContentCase{2, 1, 640, "mjpeg", true},
                                           ContentCase{2, 2, 640, "rawvideo", true},
                                           ContentCase{2, 0, 320, "mjpeg", false}));

TEST(VideoRecording, MediumCompressionKeepsMoreThanHighCompression) {
    double bytesPerFrame[2];
    for (int compression = 0; compression < 2; ++compression) {
        Camera camera(2, compression);
        PutHalves(camera.device, 640, 480);
        EXPECT_EQ(camera.device.BuildVideoGraph(1), 1);
        RecordFrames(camera.device, 5);
        const auto files = camera.Files();
        ASSERT_EQ(files.size(), 1u);
        const auto probed = ProbeFirstStream(camera.Path(files[0]));
        ASSERT_TRUE(probed && probed->readFrames == 5);
        bytesPerFrame[compression] =
            double(std::filesystem::file_size(camera.Path(files[0]))) / double(probed->readFrames);
    }
    // Compression 1 must keep over 1.5 times the bytes per frame of compression 0. Each figure
    // divides the whole file size, headers included, by the frames read.
    EXPECT_GT(bytesPerFrame[1], 1.5 * bytesPerFrame[0]);
}

// Installs a TestClock for the whole test and removes it afterwards, so every recording in the
// test starts at the same clock time.
class FrozenClock : public ::testing::Test {
protected:
    FrozenClock() { SetClock(&clock_); }
    ~FrozenClock() override { SetClock(nullptr); }
    TestClock clock_;
};

using VideoRecordingFiles = FrozenClock;

TEST_F(VideoRecordingFiles, EachRecordingGetsTheNextNumberAndStartingTwiceMakesOneFile) {
    TempFolder current;
    const std::string previous = std::filesystem::current_path();
    // Runs from an empty temporary folder so that anything written relative to the working
    // directory shows up in current.Entries() at the end.
    std::filesystem::current_path(current.native());
    {
        Camera camera;
        EXPECT_EQ(camera.device.BuildVideoGraph(1), 1);
        // Drops whatever building the graph posted, so the next Drain holds only what stopping
        // posts.
        camera.notes.Drain();
        EXPECT_EQ(camera.device.RecordVideo(0), 1);
        EXPECT_TRUE(camera.notes.Drain().empty()) << "stopping without a recording posts nothing";

        EXPECT_EQ(camera.device.RecordVideo(1), 1);
        // A second start while already recording still returns 1 but adds neither a file nor a
        // notice. Only two state notices, one for the start and one for the stop, arrive below.
        EXPECT_EQ(camera.device.RecordVideo(1), 1);
        EXPECT_EQ(camera.device.GetState(kStateRecording), 1);
        EXPECT_EQ(camera.Files(), std::vector<std::string>{kFirst});
        EXPECT_EQ(camera.device.RecordVideo(0), 1);
        EXPECT_EQ(camera.device.GetState(kStateRecording), 0);
        const std::vector<Note> expected{{kNotifyState, kStateRecording, &camera.device},
                                         {kNotifyState, kStateRecording, &camera.device}};
        EXPECT_EQ(camera.notes.Drain(), expected);

        // The next recording, at the same frozen time, takes the next number and lands in kSecond.
        EXPECT_EQ(camera.device.RecordVideo(1), 1);
        EXPECT_EQ(camera.device.RecordVideo(0), 1);
        EXPECT_EQ(camera.Files(), (std::vector<std::string>{kFirst, kSecond}));
    }
    EXPECT_TRUE(current.Entries().empty()) << "the placeholder file is never made";
    std::filesystem::current_path(previous);
}

TEST_F(VideoRecordingFiles, TearingDownWhileRecordingEndsTheRecordingAndTheNextOneGoesToANewFile) {
    Camera camera;
    ASSERT_EQ(camera.device.BuildVideoGraph(1), 1);
    ASSERT_EQ(camera.device.RecordVideo(1), 1);
    camera.notes.Drain();

    // Teardown ends the running recording itself and posts a single state notice for it.
    EXPECT_EQ(camera.device.BuildVideoGraph(0), 1);
    EXPECT_EQ(camera.device.GetState(kStateRecording), 0);
    EXPECT_EQ(camera.notes.Drain(), (std::vector<Note>{{kNotifyState, kStateRecording, &camera.device}}));
    EXPECT_EQ(camera.device.Graph(), nullptr);
    EXPECT_EQ(camera.device.RecordVideo(0), 1) << "the alarm's own stop finds nothing to do";
    EXPECT_TRUE(camera.notes.Drain().empty());
    EXPECT_EQ(camera.device.BuildVideoGraph(0), 0) << "nothing left to tear down";

    // A graph rebuilt after the teardown numbers on from the first file rather than reusing its
    // name.
    ASSERT_EQ(camera.device.BuildVideoGraph(1), 1);
    ASSERT_EQ(camera.device.RecordVideo(1), 1);
    ASSERT_EQ(camera.device.RecordVideo(0), 1);
    EXPECT_EQ(camera.Files(), (std::vector<std::string>{kFirst, kSecond}));
}

TEST_F(VideoRecordingFiles, TwoCamerasStartingInTheSameSecondWriteTwoFiles) {
    TempFolder storage;
    RecordingDevice a, b;
    for (RecordingDevice* d : {&a, &b}) {
        d->SetStorageFolder(storage.path());
        ASSERT_EQ(d->BuildVideoGraph(1), 1);
    }
    // The two starts race on another thread. Comparing the sorted list checks only that they got
    // distinct numbers, not which device got which.
    std::thread other([&] { EXPECT_EQ(b.RecordVideo(1), 1); });
    EXPECT_EQ(a.RecordVideo(1), 1);
    other.join();
    EXPECT_EQ(a.RecordVideo(0), 1);
    EXPECT_EQ(b.RecordVideo(0), 1);
    EXPECT_EQ(RecordedFiles(storage.path(), L"Videos/"), (std::vector<std::string>{kFirst, kSecond}));
}

TEST_F(VideoRecordingFiles, TheGraphIsInTheRunningObjectTableWhileItIsBuilt) {
    Camera camera;
    ASSERT_EQ(camera.device.BuildVideoGraph(1), 1);
    const auto graph = camera.device.Graph();
    wchar_t expected[64];
    // The expected name holds the graph pointer's low 32 bits and the process id, each as eight
    // hex digits.
    std::swprintf(expected, 64, L"!FilterGraph %08x pid %08x", unsigned(uintptr_t(graph.get())),
                  unsigned(getpid()));
    EXPECT_EQ(RotFind(expected), graph);
    EXPECT_EQ(camera.device.BuildVideoGraph(0), 1);
    EXPECT_EQ(RotFind(expected), nullptr);
}

TEST_F(VideoRecordingFiles, WithoutTheFrameSourceThereIsNoGraphAndNothingRecords) {
    // RegisterFilterClass returns the factory it replaces. Registering null removes the frame
    // source until the restore below; only EXPECTs come before that restore, so a failure still
    // reaches it.
    const FilterFactory saved = RegisterFilterClass(CLSID_FrameSource, nullptr);
    Camera camera;
    EXPECT_EQ(camera.device.BuildVideoGraph(1), 0);
    EXPECT_EQ(camera.device.Graph(), nullptr);
    // With no graph, starting a recording fails and leaves the recording state off.
    EXPECT_EQ(camera.device.RecordVideo(1), 0);
    EXPECT_EQ(camera.device.GetState(kStateRecording), 0);
    RegisterFilterClass(CLSID_FrameSource, saved);
    EXPECT_TRUE(camera.Files().empty());
}

TEST(VideoRecordingFallback, WithoutTheCompressorTheRecordingIsUncompressed) {
    const FilterFactory saved = RegisterFilterClass(CLSID_MjpegCompressor, nullptr);
    Camera camera(1, 0);
    PutHalves(camera.device, 320, 240);
    // Without the compressor, the graph still builds with compression 0 and simply leaves the
    // compressor out.
    ASSERT_EQ(camera.device.BuildVideoGraph(1), 1);
    EXPECT_FALSE(camera.device.HasFilter(L"MJPEG Compressor"));
    RecordFrames(camera.device, 4);
    RegisterFilterClass(CLSID_MjpegCompressor, saved);
    const auto files = camera.Files();
    ASSERT_EQ(files.size(), 1u);
    const auto probed = ProbeFirstStream(camera.Path(files[0]));
    ASSERT_TRUE(probed);
    EXPECT_EQ(probed->codecName, "rawvideo");
}

TEST(VideoRecordingThreads, ATeardownNeverMeetsAStartOrStopHalfway) {
    Camera camera(1, 0);
    PutHalves(camera.device, 320, 240);
    std::atomic<bool> done{false};
    std::atomic<int> started{0};
    // The alarm starts and stops recordings back to back, so that a teardown comes while it is inside one
    // or the other.
    std::thread alarm([&] {
        while (!done.load()) {
            // Counts only successful starts, which succeed only while a graph exists; started
            // tells the main loop that the current graph has seen one.
            if (camera.device.RecordVideo(1) == 1) ++started;
            (void)camera.device.RecordVideo(0);  // it may find its graph torn down under it
        }
    });
    // Forty build-and-teardown rounds, each of which may land while the alarm is inside a start or
    // a stop.
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(camera.device.BuildVideoGraph(1), 1);
        // Each graph is torn down only once the alarm has started a recording in it.
        const int before = started.load();
        // Waiting for a new start guarantees that each teardown happens on a graph that has
        // recorded.
        EXPECT_TRUE(WaitUntil([&] { return started.load() > before; }));
        EXPECT_EQ(camera.device.BuildVideoGraph(0), 1);
    }
    done = true;
    alarm.join();
    // The alarm is joined and the last graph is torn down, so nothing may be left recording or
    // built.
    EXPECT_EQ(camera.device.GetState(kStateRecording), 0);
    EXPECT_EQ(camera.device.Graph(), nullptr);
    // Files that were started were also finished.
    const auto files = camera.Files();
    // Probes at most the first five files. Matching header and read counts show that each file was
    // closed properly.
    for (size_t i = 0; i < files.size() && i < 5; ++i) {
        const auto probed = ProbeFirstStream(camera.Path(files[i]));
        ASSERT_TRUE(probed) << files[i];
        EXPECT_EQ(probed->headerFrames, probed->readFrames) << files[i];
    }
}

}  // namespace
}  // namespace kestrova::testing
