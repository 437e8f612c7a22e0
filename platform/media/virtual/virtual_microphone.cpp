/*
 * Produces the virtual microphone's sound on the streaming thread. With the output pin connected,
 * it reads the connected wave format, then on each pacer tick fills a tenth of a second with a
 * sine tone, copies each value into every channel and delivers the buffer with times taken from a
 * running sample count. The peak is chosen afresh for each buffer, so a loud or quiet switch shows
 * at the next buffer. A failed delivery reports EC_ERRORABORT and ends the stream.
 */
#include "platform/media/virtual/virtual_microphone.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/media/media_events.h"
#include "platform/media/stream_pacer.h"
#include "platform/media/virtual/virtual_devices.h"

namespace kestrova::media {
namespace {

constexpr uint32_t kBuffersPerSecond = 10;
constexpr double kToneHz = 440.0;

}  // namespace

VirtualMicrophone::VirtualMicrophone()
    : FixedFormatSource(L"Capture", PIN_CATEGORY_CAPTURE,
                        {MakePcmType(44100, 2, 16), MakePcmType(22050, 1, 16), MakePcmType(11025, 1, 16)}) {}

void VirtualMicrophone::Stream(StopFlag& stop) {
    if (!OutputPin().IsConnected()) return;
    const WAVEFORMATEX wave = *OutputPin().ConnectedType().WaveFormat();
    // At 44,100 Hz this gives 4,410 frames; in stereo that is 8,820 samples, or 17,640 bytes.
    const uint32_t frames = wave.nSamplesPerSec / kBuffersPerSecond;
    std::vector<int16_t> buffer(size_t(frames) * wave.nChannels);
    StreamPacer pacer(1000 / kBuffersPerSecond);
    uint64_t sampleNumber = 0;
    while (pacer.WaitNext(stop)) {
        const double peak = VirtualMicrophoneLoud() ? kLoudPeak : kQuietPeak;
        for (uint32_t i = 0; i < frames; ++i, ++sampleNumber) {
            // The phase comes from the running sample number, not the index within the buffer, so
            // the tone carries on across buffers without a jump.
            const double phase =
                2.0 * std::numbers::pi * kToneHz * double(sampleNumber) / wave.nSamplesPerSec;
            const auto value = int16_t(std::lround(peak * std::sin(phase)));
            for (uint16_t c = 0; c < wave.nChannels; ++c) buffer[size_t(i) * wave.nChannels + c] = value;
        }
        MediaSample sample;
        sample.data = reinterpret_cast<uint8_t*>(buffer.data());
        sample.length = buffer.size() * sizeof(int16_t);
        sample.hasTime = true;
        // sampleNumber has already moved past this buffer, so subtracting frames gives its first
        // sample: the first buffer at 22,050 Hz runs from 0 to 2,205 samples, a tenth of
        // kUnitsPerSecond.
        sample.start = REFERENCE_TIME(sampleNumber - frames) * kUnitsPerSecond / wave.nSamplesPerSec;
        sample.stop = REFERENCE_TIME(sampleNumber) * kUnitsPerSecond / wave.nSamplesPerSec;
        const HRESULT hr = OutputPin().Deliver(sample);
        if (FAILED(hr)) {
            NotifyEvent(EC_ERRORABORT, hr, 0);
            return;
        }
    }
}

}  // namespace kestrova::media
