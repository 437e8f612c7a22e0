#pragma once
// The frame store as a device offers it. Device derives from this, so that any thread's calls on a device's
// frame read as the device's own (device->NoteShown(), device->FrameNumber()) while the store keeps the
// frame, its lock and its contract (engine/frame_store.h). The kinds publish through `frames_`.

#include <cstdint>
#include <string_view>

#include "engine/frame_store.h"

namespace kestrova {

class DeviceFrames {
public:
    [[nodiscard]] FrameSave SaveFrameAs(std::wstring_view path, PhotoFormat format, int quality) {
        return frames_.SaveFrameAs(path, format, quality);
    }
    void NoteShown() { frames_.NoteShown(); }
    bool IsShown() const { return frames_.IsShown(); }
    bool HasFrame() const { return frames_.HasFrame(); }
    uint64_t FrameNumber() const { return frames_.FrameNumber(); }

protected:
    explicit DeviceFrames(Device& device) : frames_(device) {}
    ~DeviceFrames() = default;

    FrameStore frames_;
};

}  // namespace kestrova
