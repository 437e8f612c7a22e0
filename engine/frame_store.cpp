// The frame store's smaller operations: what detection reads and keeps, the microphone's level picture, the
// privacy mask, and clearing the store. Publishing and decoding are in frame_publishing.cpp, reading the
// frame out and the web snapshot in frame_output.cpp.
#include "engine/frame_store.h"

#include <new>
#include <utility>

#include "engine/device.h"
#include "engine/mic/level_picture.h"

namespace kestrova {
namespace {

// The level picture as the current frame, allocated (and drawn white with the symbol) when there is none;
// false when it cannot be allocated.
bool EnsureLevelPicture(FrameState& state) {
    if (state.frame.size() == size_t(kFrameBytes480x360)) return true;
    state.info = imaging::BitmapInfo{};  // 40 bytes, 1 plane, 24 bits, BI_RGB, the rest 0
    state.info.bmiHeader.biWidth = kLevelPictureWidth;
    state.info.bmiHeader.biHeight = kLevelPictureHeight;  // positive: the rows are bottom-up
    try {
        state.frame.resize(size_t(kFrameBytes480x360));
    } catch (const std::bad_alloc&) {
        state.frame.clear();
        return false;
    }
    DrawLevelBackground(state.frame.data(), state.symbolPicture);
    return true;
}

}  // namespace

void FrameStore::ClearPicture() {
    state_.Write([](FrameState& state) {
        state.info = imaging::BitmapInfo{};
        state.info.bmiHeader.biSize = 0;  // a header of zeros: no frame
        state.info.bmiHeader.biPlanes = 0;
        state.info.bmiHeader.biBitCount = 0;
        state.frame.clear();
        state.frame.shrink_to_fit();
    });
}

void FrameStore::PublishSoundLevel(int level) {
    state_.Write([&](FrameState& state) {
        state.soundLevel = level;
        // Without a picture the level still counts for detection.
        if (EnsureLevelPicture(state)) DrawLevelBar(state.frame.data(), level);
        NoteFrameChanged();
    });
}

int64_t FrameStore::DecodedJpegs() const {
    return state_.Read([](const FrameState& state) { return state.decodedJpegs; });
}

std::optional<MotionCount> FrameStore::CompareMotion(const MaskGrid& ignore) {
    return state_.Write([&](FrameState& state) -> std::optional<MotionCount> {
        MotionSample sample;
        int32_t frameBytes = 0;
        if (!SampleCurrentFrame(state, sample, &frameBytes)) return std::nullopt;
        std::optional<MotionCount> count;
        if (state.motionReferenceSize == frameBytes)
            count = CompareMotionSamples(sample, state.motionReference, ignore);
        state.motionReference = sample;
        state.motionReferenceSize = frameBytes;
        return count;
    });
}

void FrameStore::ForgetMotionReference() {
    state_.Write([](FrameState& state) { state.motionReferenceSize = 0; });
}

int FrameStore::SoundLevel() const {
    return state_.Read([](const FrameState& state) { return state.soundLevel; });
}

MaskGrid FrameStore::PrivacyMask() const {
    return state_.Read([](const FrameState& state) { return state.privacyMask; });
}

void FrameStore::SetPrivacyMask(const MaskGrid& privacy) {
    state_.Write([&](FrameState& state) { state.privacyMask = privacy; });
}

void FrameStore::SetSymbolPicture(std::vector<uint8_t> picture) {
    state_.Write([&](FrameState& state) { state.symbolPicture = std::move(picture); });
}

void FrameStore::Reset() {
    state_.Write([](FrameState& state) {
        state.frame.clear();
        state.frame.shrink_to_fit();
        state.info = imaging::BitmapInfo{};
        state.motionReferenceSize = 0;
        state.symbolPicture.clear();
        state.symbolPicture.shrink_to_fit();
        state.soundLevel = 0;
        state.privacyMask.fill(0);
        state.lastWebSnapshotTime = 0;
    });
}

}  // namespace kestrova
