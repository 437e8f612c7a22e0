#include "platform/media/frame_source.h"

#include <cstring>

#include "platform/media/media_events.h"
#include "platform/media/paced_frames.h"

namespace kestrova::media {

FrameSource::FrameSource()
    : output_(AddPin(L"Output", PINDIR_OUTPUT)),
      formats_(*output_, {MakeVideoType(MEDIASUBTYPE_RGB24, 320, 240, 24, kTimePerFrame),
                          MakeVideoType(MEDIASUBTYPE_RGB24, 640, 480, 24, kTimePerFrame)}) {}

std::vector<AM_MEDIA_TYPE> FrameSource::PinMediaTypes(IPin&) {
    return {formats_.Current()};
}

bool FrameSource::PinAccepts(IPin&, const AM_MEDIA_TYPE& type) {
    return type == formats_.Current();
}

IAMStreamConfig* FrameSource::PinStreamConfig(IPin&) {
    return &formats_;
}

void FrameSource::Stream(StopFlag& stop) {
    if (!output_->IsConnected()) return;
    const HRESULT hr =
        StreamPacedFrames(*output_, kTimePerFrame, stop, [](uint64_t, std::vector<uint8_t>& frame) {
            // Cleared every time: downstream may have painted the last frame into this buffer.
            std::memset(frame.data(), 0, frame.size());
        });
    if (FAILED(hr)) NotifyEvent(EC_ERRORABORT, hr, 0);
}

}  // namespace kestrova::media
