// The device's recording operations: the integer forms, where 1 builds or starts and 0 tears down or stops,
// and the named forms they forward to. The graph itself is built by engine/recording_graph_builder.h.
#include <memory>
#include <mutex>

#include "engine/device.h"
#include "engine/recording_graph_builder.h"
#include "engine/video_recording.h"

namespace kestrova {

// A nonzero build makes the video graph; zero tears down the one graph that video and audio share,
// whichever of them built it.
int Device::BuildVideoGraph(int build) {
    return build ? BuildVideoRecordingGraph() : TearDownRecordingGraph();
}

int Device::RecordVideo(int start) {
    return start ? StartVideoRecording() : StopRecording();
}

int Device::BuildAudioGraph(int build) {
    return build ? BuildAudioRecordingGraph() : TearDownRecordingGraph();
}

int Device::RecordAudio(int start) {
    return start ? StartAudioRecording() : StopRecording();
}

// The options are copied before the builder is made, so it takes the frame size and compression as
// they stand at that moment.
int Device::BuildVideoRecordingGraph() {
    const DeviceOptions options = CopyOptions();
    VideoGraphBuilder builder(*this, options.frameSize, options.videoCompression);
    return BuildRecordingGraph(builder);
}

int Device::BuildAudioRecordingGraph() {
    AudioGraphBuilder builder;
    return BuildRecordingGraph(builder);
}

// Both kinds build into the same recording_: once it has a control, the call returns 1 and builds
// nothing, so a video build after an audio one keeps the audio graph. The graph object is made on
// first use.
int Device::BuildRecordingGraph(RecordingGraphBuilder& builder) {
    std::lock_guard<CriticalSection> lock(recordingLock_);
    if (recording_ && recording_->control) return 1;  // built already
    if (!recording_) recording_ = std::make_shared<RecordingGraph>();
    return builder.Build(*recording_, GetNotifyWindow());
}

// Returns 0 when no graph is built or Stop fails, and the recording bit is then left as it was.
int Device::TearDownRecordingGraph() {
    std::lock_guard<CriticalSection> lock(recordingLock_);
    if (!recording_ || !recording_->control) return 0;
    if (media::FAILED(recording_->control->Stop())) return 0;
    recording_->Release();  // the microphone's capture filter stays for the next build
    if (GetState(kStateRecording)) ClearStateBits(kStateRecording);
    return 1;
}

int Device::StartVideoRecording() {
    return StartRecording(L"Videos", L"avi");
}

int Device::StartAudioRecording() {
    return StartRecording(L"Audio", L"wav");
}

// recording_.get() is null when no graph was ever built.
int Device::StartRecording(std::wstring_view kind, std::wstring_view extension) {
    std::lock_guard<CriticalSection> lock(recordingLock_);
    return StartRecordingInto(*this, recording_.get(), kind, extension);
}

// Stopping when not recording returns 1; with no graph or no control, the bit is cleared without
// calling Stop.
int Device::StopRecording() {
    std::lock_guard<CriticalSection> lock(recordingLock_);
    if (!GetState(kStateRecording)) return 1;
    if (recording_ && recording_->control && media::FAILED(recording_->control->Stop())) return 0;
    ClearStateBits(kStateRecording);
    return 1;
}

}  // namespace kestrova
