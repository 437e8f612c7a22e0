#pragma once
// A frame decoded at the size it is shown. The display's tiles, the popup and the fullscreen view draw a
// camera's picture smaller than it arrives (a 25-stream tile is 95 x 71 of a 640 x 480 frame); a JPEG decoded
// at an eighth, a quarter or half of its size, the smallest whose picture is at least the drawn size, costs a
// fraction of a whole decode, and drawing's area average takes it to the exact size as it would the whole
// frame. A device keeps one such picture, and what it needs to choose the scale, under its frame lock.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/captured_frame.h"
#include "engine/grids.h"
#include "platform/imaging/bitmap.h"

namespace kestrova {

// The scale of a whole decode, in eighths.
inline constexpr int kWholeEighths = 8;

struct ScaledFrame {
    std::vector<uint8_t> pixels;  // 24-bit rows, bottom-up, each padded to 4 bytes
    imaging::BitmapInfo info{};   // of the whole decoded picture
    int eighths = 0;              // the scale it was decoded at; 0: none
    uint64_t frameNumber = 0;     // the published frame it shows
    // The part of the decoded picture that is the frame (a JPEG larger than its frame is cut to the frame at
    // its top-left corner): a source rectangle as drawing takes it, measured from the bottom-left corner.
    int sourceY = 0, width = 0, height = 0;
};

// The eighths of a frame's size at which to decode it to show it `width` x `height`: the smallest of an
// eighth, a quarter and a half whose picture is at least that large on both sides, else kWholeEighths. The
// decoder's other scales cost more than the next of these, or than the whole decode and its average down.
int EighthsToShow(const FrameShape& frame, int width, int height);

// Decodes `jpeg` at `eighths` / 8 of its size into `scaled`, with the cells set in `privacy` black, so that
// no scale shows them. False, with `scaled` left empty (eighths 0), when it does not decode.
bool DecodeScaledFrame(const KeptJpeg& jpeg, int eighths, const MaskGrid& privacy, ScaledFrame& scaled);

// What decides how a shown device's capture thread decodes its frames: the scales windows drew its picture at
// lately, the largest of which serves them all, and whether a reader of whole frames (a recorder copying
// them, alarm photos) took one lately, for then a whole decode serves that reader and the windows at once.
class ShownScales {
public:
    void NoteDrawn(int eighths, uint64_t nowMs);
    void NoteWholeRead(uint64_t nowMs);
    // The largest scale drawn within the last second; 0 when none was.
    int Largest(uint64_t nowMs) const;
    bool WholeReadLately(uint64_t nowMs) const { return nowMs < wholeReadUntilMs_; }

private:
    std::array<uint64_t, kWholeEighths + 1> drawnUntilMs_{};  // by eighths
    uint64_t wholeReadUntilMs_ = 0;
};

}  // namespace kestrova
