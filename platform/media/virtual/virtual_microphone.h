#pragma once
// The virtual microphone: a 440 Hz tone in 16-bit PCM, loud or quiet, in buffers of a tenth of a second.
// It offers 44,100 Hz stereo, 22,050 Hz mono and 11,025 Hz mono.

#include "platform/media/fixed_format_source.h"

namespace kestrova::media {

class VirtualMicrophone : public FixedFormatSource {
public:
    static constexpr int16_t kLoudPeak = 24000;
    static constexpr int16_t kQuietPeak = 50;

    VirtualMicrophone();

protected:
    void Stream(StopFlag& stop) override;
};

}  // namespace kestrova::media
