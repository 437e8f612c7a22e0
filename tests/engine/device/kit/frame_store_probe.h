#pragma once
// What the tests read and set inside a device's frame store that the program itself never asks for: the
// current frame as it lies, a sound level without a level picture, and detection's sample of the frame.

#include <cstdint>
#include <vector>

#include "engine/frame_store.h"

namespace kestrova {

class FrameStoreProbe {
public:
    // The current frame, empty when there is none.
    static std::vector<uint8_t> Picture(const FrameStore& store) {
        return store.state_.Read([](const FrameState& state) { return state.frame; });
    }
    static imaging::BitmapInfoHeader PictureHeader(const FrameStore& store) {
        return store.state_.Read([](const FrameState& state) { return state.info.bmiHeader; });
    }
    static void SetSoundLevel(FrameStore& store, int level) {
        store.state_.Write([&](FrameState& state) { state.soundLevel = level; });
    }
    // Motion detection's sample of the current frame, taken as a detection pass takes it; false without one.
    static bool SampleFrame(FrameStore& store, MotionSample& sample) {
        return store.state_.Write([&](FrameState& state) {
            int32_t frameBytes = 0;
            return FrameStore::SampleCurrentFrame(state, sample, &frameBytes);
        });
    }
};

}  // namespace kestrova
