#pragma once
// The loop of the live video sources (the recordings' frame source, the virtual camera), on their streaming
// thread: a frame every interval of the installed clock, numbered and time-stamped from 0, delivered on one
// pin until a stop is requested or a delivery fails.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/thread.h"
#include "platform/media/media_type.h"
#include "platform/media/pin.h"
#include "platform/media/results.h"

namespace kestrova::media {

// Makes frame `number` in `frame`, which holds one frame of the pin's connected type and still the last one
// delivered (downstream may have painted into it).
using FramePainter = std::function<void(uint64_t number, std::vector<uint8_t>& frame)>;

// Streams on `pin`, one frame per `timePerFrame`. S_OK once a stop was requested, else the failed
// delivery's result, which the source tells its graph (EC_ERRORABORT).
[[nodiscard]] HRESULT StreamPacedFrames(IPin& pin, REFERENCE_TIME timePerFrame, StopFlag& stop,
                                        const FramePainter& paint);

}  // namespace kestrova::media
