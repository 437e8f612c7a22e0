// The two frame sizes a camera is set to, as the device settings store them, and the picture each one gives.
#pragma once

#include <cstdint>
#include <optional>

namespace kestrova {

// The values are the stored ones: `DeviceSettings::frameSize` and the kinds' parameters keep the number.
enum class FrameSize : int32_t {
    k320x240 = 1,
    k640x480 = 2,
};

struct PixelSize {
    int width;
    int height;
};

// The frame size a stored value names; nothing for any other value.
constexpr std::optional<FrameSize> FrameSizeFromStored(int stored) {
    if (stored == int(FrameSize::k320x240)) return FrameSize::k320x240;
    if (stored == int(FrameSize::k640x480)) return FrameSize::k640x480;
    return std::nullopt;
}

constexpr int32_t StoredFrameSize(FrameSize size) { return static_cast<int32_t>(size); }

// The one place a frame size becomes pixels.
constexpr PixelSize PixelSizeOf(FrameSize size) {
    return size == FrameSize::k320x240 ? PixelSize{320, 240} : PixelSize{640, 480};
}

// The picture of a stored frame size; nothing when the value names neither size.
constexpr std::optional<PixelSize> PixelSizeOfStored(int stored) {
    const std::optional<FrameSize> size = FrameSizeFromStored(stored);
    if (!size) return std::nullopt;
    return PixelSizeOf(*size);
}

}  // namespace kestrova
