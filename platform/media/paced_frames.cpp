/*
 * Drives one frame buffer through the painter and out of the pin at a fixed interval, reusing the
 * same buffer for every frame.
 */
#include "platform/media/paced_frames.h"

#include "platform/media/media_sample.h"
#include "platform/media/stream_pacer.h"

namespace kestrova::media {

HRESULT StreamPacedFrames(IPin& pin, REFERENCE_TIME timePerFrame, StopFlag& stop, const FramePainter& paint) {
    std::vector<uint8_t> frame(FrameBytes(pin.ConnectedType()));
    // The interval goes to the pacer as timePerFrame × 1000 / kUnitsPerSecond, truncated. For the
    // frame source, (kUnitsPerSecond / 20) × 1000 / kUnitsPerSecond gives 50.
    StreamPacer pacer(uint32_t(timePerFrame * 1000 / kUnitsPerSecond));
    while (pacer.WaitNext(stop)) {
        // Frames are numbered from 0, so frame 0 spans 0 to timePerFrame and frame 3 spans 3 to 4
        // × timePerFrame.
        const uint64_t number = pacer.Count() - 1;
        paint(number, frame);
        MediaSample sample;
        sample.data = frame.data();
        sample.length = frame.size();
        sample.hasTime = true;
        sample.start = REFERENCE_TIME(number) * timePerFrame;
        sample.stop = sample.start + timePerFrame;
        const HRESULT hr = pin.Deliver(sample);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

}  // namespace kestrova::media
