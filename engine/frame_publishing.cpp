// Storing a new frame: the one path by which the kinds' capture threads make the current frame, and the
// decoding of a kept JPEG when the frame is read. Why a JPEG waits, and at which scale: frame_store.h.
#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include "engine/device.h"
#include "engine/frame_store.h"
#include "platform/base/clock.h"

namespace kestrova {
namespace {

// How long a window's NoteShown keeps the device decoding every frame.
constexpr uint64_t kShownLeaseMs = 1000;
// How long the frame notification of a device that nobody shows may wait for the notify window's thread to
// wake for something else. It changes nothing on the screen, and 25 such cameras would otherwise wake that
// thread 625 times a second; a display that starts to show the device learns of its frames within this time.
// Longer than a detection pass, whose level notification wakes the thread while the device is monitored.
constexpr uint32_t kUnshownFrameNoticeMs = 250;

// Gives the frame its header and room for width x height pixels (a new header only when the size changes, as
// readers copy it with the frame). False, with no frame left, when there is no memory for it.
bool SizeFrame(std::vector<uint8_t>& frame, imaging::BitmapInfo& info, const FrameShape& shape) {
    const size_t bytes = size_t(shape.width) * size_t(shape.height) * 3;
    if (frame.size() == bytes) return true;
    info = imaging::BitmapInfo{};  // 40 bytes, 1 plane, 24 bits, BI_RGB, the rest 0
    info.bmiHeader.biWidth = shape.width;
    info.bmiHeader.biHeight = shape.height;  // positive: the rows are bottom-up
    try {
        frame.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        frame.clear();
        return false;
    }
    return true;
}

void StorePixels(const CapturedFrame& captured, uint8_t* frame) {
    const FrameShape& shape = captured.shape;
    if (!shape.flip) {
        std::memcpy(frame, captured.bytes, captured.size);
        return;
    }
    const size_t stride = size_t(shape.width) * 3;
    for (int row = 0; row < shape.height; ++row) {
        std::memcpy(frame + size_t(row) * stride, captured.bytes + size_t(shape.height - 1 - row) * stride, stride);
    }
}

// Decodes the JPEG into the frame, cut to the frame's size at its top-left corner, never scaled. False when it
// does not decode, which may leave the frame partly written.
bool DecodeJpegFrame(const KeptJpeg& jpeg, std::vector<uint8_t>& frame, imaging::BitmapInfo& info) {
    const FrameShape& shape = jpeg.shape;
    if (!SizeFrame(frame, info, shape)) return false;
    // Frames are bottom-up: unless the picture is to show upside down, its top row goes last.
    const int stride = shape.width * 3;
    uint8_t* top = shape.flip ? frame.data() : frame.data() + size_t(shape.height - 1) * size_t(stride);
    const int rowStep = shape.flip ? stride : -stride;
    const uint8_t* bytes = jpeg.bytes.data();
    const size_t size = jpeg.bytes.size();
    const imaging::Status exact = imaging::DecodeInto(bytes, size, shape.width, shape.height, top, rowStep);
    if (exact != imaging::Status::InvalidParameter) return exact == imaging::Status::Ok;
    // A larger picture: decoded whole, then its corner copied.
    try {
        const std::unique_ptr<imaging::Bitmap> picture = imaging::Bitmap::Decode(bytes, size);
        return picture &&
               picture->LockBitsInto({0, 0, shape.width, shape.height}, top, rowStep) == imaging::Status::Ok;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

void FrameStore::PublishFrame(const CapturedFrame& captured, HWND notifyWindow) {
    const bool shown = IsShown();
    // The web index when a snapshot is due, else 0; nothing when no new frame was made.
    const std::optional<int> webIndex = state_.Write([&](FrameState& state) -> std::optional<int> {
        try {
            if (captured.form == CapturedFrame::Form::kJpeg) {
                // One that nobody decoded stays as the earlier one, in case this one turns out damaged.
                if (!state.newestJpeg.bytes.empty()) std::swap(state.earlierJpeg, state.newestJpeg);
                if (captured.handOver != nullptr) {
                    state.newestJpeg.bytes.swap(*captured.handOver);
                } else {
                    state.newestJpeg.bytes.assign(captured.bytes, captured.bytes + captured.size);
                }
                state.newestJpeg.shape = captured.shape;
            } else {
                // Newer than any kept JPEG, and not made from one.
                state.newestJpeg.bytes.clear();
                state.earlierJpeg.bytes.clear();
                // Without memory for the frame there is nothing to show.
                if (!SizeFrame(state.frame, state.info, captured.shape)) return std::nullopt;
                StorePixels(captured, state.frame.data());
                BlackOutPrivacyCells(state);
            }
        } catch (const std::bad_alloc&) {
            state.newestJpeg.bytes.clear();
            return std::nullopt;  // the JPEG could not be kept: the frame stays as it was
        }
        NoteFrameChanged();
        const int due = TakeWebSnapshotTurn(state);
        if (shown && captured.form == CapturedFrame::Form::kJpeg) DecodeShownJpeg(state, due > 0);
        return due;
    });
    if (!webIndex) return;  // no new frame: nothing is posted
    if (*webIndex > 0) WriteWebSnapshot(*webIndex);
    device_.Notify(notifyWindow, kNotifyFrame, 0, shown ? 0 : kUnshownFrameNoticeMs);
}

void FrameStore::DropFrame() {
    state_.Write([&](FrameState& state) {
        state.frame.clear();
        state.frame.shrink_to_fit();
        state.info = imaging::BitmapInfo{};
        state.newestJpeg = KeptJpeg{};
        state.earlierJpeg = KeptJpeg{};
        state.scaled = ScaledFrame{};
        // The next frame comes after a gap (a lost camera's return): it starts detection afresh rather
        // than being compared with a picture from before the gap.
        state.motionReferenceSize = 0;
        NoteFrameChanged();
    });
}

void FrameStore::NoteShown() {
    shownUntilMs_.store(GetClock().Milliseconds() + kShownLeaseMs, std::memory_order_relaxed);
}

bool FrameStore::IsShown() const {
    return GetClock().Milliseconds() < shownUntilMs_.load(std::memory_order_relaxed);
}

void FrameStore::DecodeKeptJpeg(FrameState& state) {
    if (state.newestJpeg.bytes.empty()) return;
    ++state.decodedJpegs;
    if (DecodeJpegFrame(state.newestJpeg, state.frame, state.info)) {
        std::swap(state.earlierJpeg, state.newestJpeg);
    } else if (state.earlierJpeg.bytes.empty() ||
               !DecodeJpegFrame(state.earlierJpeg, state.frame, state.info)) {
        state.frame.clear();
        state.info = imaging::BitmapInfo{};
        state.earlierJpeg.bytes.clear();
    }
    state.newestJpeg.bytes.clear();
    BlackOutPrivacyCells(state);
}

bool FrameStore::DecodeScaledKeptJpeg(FrameState& state, int eighths) {
    ++state.decodedJpegs;
    if (!DecodeScaledFrame(state.newestJpeg, eighths, state.privacyMask, state.scaled)) return false;
    state.scaled.frameNumber = FrameNumber();
    return true;
}

void FrameStore::DecodeShownJpeg(FrameState& state, bool wholeNeeded) {
    const uint64_t now = GetClock().Milliseconds();
    const int eighths = state.shownScales.Largest(now);
    const bool whole =
        wholeNeeded || state.shownScales.WholeReadLately(now) || eighths == 0 || eighths == kWholeEighths;
    if (whole || !DecodeScaledKeptJpeg(state, eighths)) DecodeKeptJpeg(state);
}

const ScaledFrame* FrameStore::ScaledFrameToDraw(FrameState& state, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    // Once decoded whole, the frame's JPEG is the earlier one; neither is kept for a frame never a JPEG.
    const bool decodedWhole = state.newestJpeg.bytes.empty();
    const KeptJpeg& jpeg = decodedWhole ? state.earlierJpeg : state.newestJpeg;
    if (jpeg.bytes.empty()) return nullptr;
    const uint64_t now = GetClock().Milliseconds();
    const int eighths = EighthsToShow(jpeg.shape, width, height);
    // Noted for a frame decoded whole too (the first one shown, before any window drew it; the web
    // snapshot's): else the next frames would decode whole for want of a drawn scale, and so would every
    // frame after them.
    state.shownScales.NoteDrawn(eighths, now);
    // The whole frame serves every size.
    if (decodedWhole) return nullptr;
    if (state.scaled.frameNumber == FrameNumber() && state.scaled.eighths >= eighths) return &state.scaled;
    // Decoded once for every window that shows the device: at the largest scale any of them draws.
    const int scale = std::max(eighths, state.shownScales.Largest(now));
    if (scale == kWholeEighths || !DecodeScaledKeptJpeg(state, scale)) return nullptr;
    return &state.scaled;
}

bool FrameStore::SampleCurrentFrame(FrameState& state, MotionSample& sample, int32_t* frameBytes) {
    const KeptJpeg& jpeg = state.newestJpeg;
    if (!jpeg.bytes.empty() &&
        TakeMotionSampleFromJpeg(jpeg.bytes.data(), jpeg.bytes.size(), jpeg.shape, sample)) {
        BlackOutPrivateSamples(state.privacyMask, sample);
        *frameBytes = jpeg.shape.width * jpeg.shape.height * 3;
        return true;
    }
    DecodeKeptJpeg(state);
    if (state.frame.empty() || !TakeMotionSample(state.frame.data(), state.frame.size(), sample))
        return false;
    *frameBytes = int32_t(state.frame.size());
    return true;
}

void FrameStore::BlackOutPrivacyCells(FrameState& state) {
    const int width = state.info.bmiHeader.biWidth;
    const int height = state.info.bmiHeader.biHeight;
    if (width <= 0 || height <= 0 || state.frame.size() != size_t(width) * size_t(height) * 3) return;
    const size_t stride = size_t(width) * 3;
    const int cellRows = height / kMaskSide;
    const size_t cellBytes = stride / kMaskSide;
    for (int cy = 0; cy < kMaskSide; ++cy) {
        for (int cx = 0; cx < kMaskSide; ++cx) {
            // Stored rows run bottom-up, mask rows top-down.
            if (state.privacyMask[MaskCell(kMaskSide - 1 - cy, cx)] == 0) continue;
            for (int y = cy * cellRows; y < (cy + 1) * cellRows; ++y) {
                std::memset(state.frame.data() + size_t(y) * stride + size_t(cx) * cellBytes, 0, cellBytes);
            }
        }
    }
}

int FrameStore::TakeWebSnapshotTurn(FrameState& state) {
    const int64_t now = GetClock().CalendarSeconds();
    const int webIndex = device_.GetWebIndex();
    if (webIndex <= 0 || now <= state.lastWebSnapshotTime) return 0;
    state.lastWebSnapshotTime = now;
    return webIndex;
}

}  // namespace kestrova
