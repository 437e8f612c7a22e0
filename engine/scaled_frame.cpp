#include "engine/scaled_frame.h"

#include <algorithm>

namespace kestrova {
namespace {

// The scales the decoder runs vector code for, smallest first. Its 3/8 and 5/8 to 7/8 run plain loops: on a
// 24 KB 640 x 480 camera picture 3/8 takes 0.51 ms against the half's 0.39, and 6/8 0.91 ms against a whole
// decode's 0.58, more than the whole decode and its average down to the drawn size together.
constexpr int kFastEighths[] = {1, 2, 4};

// How long a drawing or a whole read keeps its say in how the next frames are decoded: windows draw at
// least every 40 ms, a recorder copies several frames a second.
constexpr uint64_t kLeaseMs = 1000;

// Paints black every block of the frame whose privacy cell is set, in a picture of it `width` x `height`:
// `topLeft` is its top-left pixel, `rowStep` the bytes to the row shown below it. The cells are those the
// whole frame blacks out (frame_publishing.cpp), each widened to whole pixels of the picture, so that none
// of its colour reaches the picture's edge pixels.
void BlackOutCells(uint8_t* topLeft, ptrdiff_t rowStep, int width, int height, const FrameShape& frame,
                   const MaskGrid& privacy) {
    const int64_t cellColumns = frame.width / kMaskSide, cellRows = frame.height / kMaskSide;
    // The whole frame's cells start from its bottom row.
    const int64_t topOffset = frame.height - kMaskSide * cellRows;
    const auto low = [](int64_t at, int64_t picture, int64_t whole) { return int(at * picture / whole); };
    const auto high = [](int64_t at, int64_t picture, int64_t whole) {
        return int((at * picture + whole - 1) / whole);
    };
    for (int row = 0; row < kMaskSide; ++row) {
        const int top = low(topOffset + row * cellRows, height, frame.height);
        const int bottom = std::min(height, high(topOffset + (row + 1) * cellRows, height, frame.height));
        for (int column = 0; column < kMaskSide; ++column) {
            if (privacy[MaskCell(row, column)] == 0) continue;
            const int left = low(column * cellColumns, width, frame.width);
            const int right = std::min(width, high((column + 1) * cellColumns, width, frame.width));
            for (int y = top; y < bottom; ++y)
                std::fill_n(topLeft + y * rowStep + ptrdiff_t(left) * 3, size_t(right - left) * 3,
                            uint8_t(0));
        }
    }
}

}  // namespace

int EighthsToShow(const FrameShape& frame, int width, int height) {
    for (const int eighths : kFastEighths) {
        if (imaging::ScaledJpegSide(frame.width, eighths) >= width &&
            imaging::ScaledJpegSide(frame.height, eighths) >= height)
            return eighths;
    }
    return kWholeEighths;
}

bool DecodeScaledFrame(const KeptJpeg& jpeg, int eighths, const MaskGrid& privacy, ScaledFrame& scaled) {
    const FrameShape& shape = jpeg.shape;
    int decodedWidth = 0, decodedHeight = 0;
    scaled.eighths = 0;
    // Frames are bottom-up: unless the picture is to show upside down, its top row goes last.
    if (shape.width <= 0 || shape.height <= 0 ||
        !imaging::DecodeJpegScaled(jpeg.bytes.data(), jpeg.bytes.size(), eighths, shape.flip, scaled.pixels,
                                   &decodedWidth, &decodedHeight))
        return false;
    scaled.info = imaging::BitmapInfo{};
    scaled.info.bmiHeader.biWidth = decodedWidth;
    scaled.info.bmiHeader.biHeight = decodedHeight;
    scaled.width = std::min(decodedWidth, imaging::ScaledJpegSide(shape.width, eighths));
    scaled.height = std::min(decodedHeight, imaging::ScaledJpegSide(shape.height, eighths));
    // The JPEG's top rows lie last in memory, or first when it shows upside down.
    scaled.sourceY = shape.flip ? 0 : decodedHeight - scaled.height;
    const ptrdiff_t stride = (ptrdiff_t(decodedWidth) * 3 + 3) / 4 * 4;
    uint8_t* shownTop = scaled.pixels.data() + (scaled.sourceY + scaled.height - 1) * stride;
    BlackOutCells(shownTop, -stride, scaled.width, scaled.height, shape, privacy);
    scaled.eighths = eighths;
    return true;
}

void ShownScales::NoteDrawn(int eighths, uint64_t nowMs) {
    drawnUntilMs_[size_t(std::clamp(eighths, 1, kWholeEighths))] = nowMs + kLeaseMs;
}

void ShownScales::NoteWholeRead(uint64_t nowMs) {
    wholeReadUntilMs_ = nowMs + kLeaseMs;
}

int ShownScales::Largest(uint64_t nowMs) const {
    for (int eighths = kWholeEighths; eighths >= 1; --eighths)
        if (nowMs < drawnUntilMs_[size_t(eighths)]) return eighths;
    return 0;
}

}  // namespace kestrova
