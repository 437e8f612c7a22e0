// The two image formats a photo is saved in, as the device settings store them.
#pragma once

#include <cstdint>

namespace kestrova {

// The values are the stored ones: `DeviceSettings::photoFormat` and the power window keep the number.
enum class PhotoFormat : int32_t {
    kPng = 0,
    kJpeg = 1,
};

// The format a stored value names: 1 JPEG, any other value PNG.
constexpr PhotoFormat PhotoFormatFromStored(int stored) {
    return stored == int(PhotoFormat::kJpeg) ? PhotoFormat::kJpeg : PhotoFormat::kPng;
}

constexpr int32_t StoredPhotoFormat(PhotoFormat format) { return static_cast<int32_t>(format); }

// The file name extension of a photo in `format`, without the dot.
constexpr const wchar_t* PhotoExtension(PhotoFormat format) {
    return format == PhotoFormat::kJpeg ? L"jpg" : L"png";
}

}  // namespace kestrova
