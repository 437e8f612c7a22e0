/*
 * Streams black frames paced at kTimePerFrame on the source's streaming thread, in whichever size
 * the pin's format chooses.
 */
#include "platform/media/frame_source.h"

#include <cstring>

#include "platform/media/media_events.h"
#include "platform/media/paced_frames.h"

namespace kestrova::media {

FrameSource::FrameSource()
    : FixedFormatSource(L"Output", PIN_CATEGORY_None,
                        {MakeVideoType(MEDIASUBTYPE_RGB24, 320, 240, 24, kTimePerFrame),
                         MakeVideoType(MEDIASUBTYPE_RGB24, 640, 480, 24, kTimePerFrame)}) {}

void FrameSource::Stream(StopFlag& stop) {
    // An unconnected pin ends the thread at once, so no frames are paced that nobody would
    // receive.
    if (!OutputPin().IsConnected()) return;
    const HRESULT hr =
        StreamPacedFrames(OutputPin(), kTimePerFrame, stop, [](uint64_t, std::vector<uint8_t>& frame) {
            // Cleared every time: downstream may have painted the last frame into this buffer.
            std::memset(frame.data(), 0, frame.size());
        });
    // A failed delivery is reported to the graph as EC_ERRORABORT carrying its result; a requested
    // stop yields S_OK and no event.
    if (FAILED(hr)) NotifyEvent(EC_ERRORABORT, hr, 0);
}

}  // namespace kestrova::media
