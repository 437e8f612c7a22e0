// ALSA capture devices through ALSA's file plugin: listing, the device enumerator's audio inputs, the
// formats offered and capture into a Sample Grabber.

#include "platform/media/alsa/alsa_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <mutex>

#include "alsa_file_devices.h"
#include "platform/media/alsa/alsa_devices.h"
#include "platform/media/capture_graph_builder.h"
#include "platform/media/device_enumerator.h"
#include "platform/media/sample_grabber.h"
#include "tests/support/wait_until.h"

namespace kestrova::media {
namespace {

using mediatest::AlsaFileDevices;

// Samples 0, 1, 2 ... so that every position of the input shows where it came from.
std::vector<int16_t> Ramp(int count) {
    // Values are exact up to 32767; the longest ramp here, 11025 * 2 = 22050, stays below that.
    std::vector<int16_t> samples(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) samples[size_t(i)] = int16_t(i);
    return samples;
}

// Keeps the first buffers it is shown.
class FirstBuffers : public ISampleGrabberCB {
public:
    HRESULT SampleCB(double, MediaSample*) override { return E_NOTIMPL; }
    // Copies only the first three buffers with their times and ignores the rest; the mutex guards
    // against the streaming thread writing while WaitFor reads.
    HRESULT BufferCB(double time, uint8_t* buffer, long length) override {
        std::lock_guard<std::mutex> lock(mutex_);
        if (buffers_.size() < 3) {
            buffers_.emplace_back(buffer, buffer + length);
            times_.push_back(time);
        }
        return S_OK;
    }
    // Polls for up to ten seconds until at least `count` buffers were kept and returns false on
    // timeout; since at most three are kept, a count above three can only time out.
    bool WaitFor(size_t count) {
        return testing::WaitUntil(
            [&] {
                std::lock_guard<std::mutex> lock(mutex_);
                return buffers_.size() >= count;
            },
            std::chrono::seconds(10));
    }
    // The test reads these directly, without the mutex, and only after stopping the graph.
    std::vector<std::vector<uint8_t>> buffers_;
    std::vector<double> times_;

private:
    std::mutex mutex_;
};

TEST(AlsaDevices, ListsTheCaptureDevicesThatOpen) {
    AlsaFileDevices devices;
    // The listing keeps only the part of the name before the line feed, as the expected L"Desk
    // Microphone" shows.
    devices.Add("deskmic", "Desk Microphone\nUSB audio", Ramp(100), 10);
    devices.AddBroken("brokenmic", "Broken Microphone");
    devices.Add("roommic", "Room Microphone", Ramp(100), 10);

    // The devices are expected in the order they were added.
    const std::vector<AlsaDevice> listed = ListAlsaCaptureDevices();
    ASSERT_EQ(listed.size(), 2u);  // the system's "null" and the device that does not open are left out
    EXPECT_EQ(listed[0].pcmName, "deskmic");
    EXPECT_EQ(listed[0].friendlyName, L"Desk Microphone");
    EXPECT_EQ(listed[1].pcmName, "roommic");
    EXPECT_EQ(listed[1].friendlyName, L"Room Microphone");
}

TEST(AlsaDevices, EnumeratorNumbersTheAudioInputs) {
    AlsaFileDevices devices;
    devices.Add("deskmic", "Desk Microphone", Ramp(100), 10);
    devices.Add("roommic", "Room Microphone", Ramp(100), 10);
    // With virtual devices switched on, the enumerator lists a third input after the two ALSA
    // ones, named kVirtualMicrophoneName.
    ScopedEnv virtualDevices("KESTROVA_VIRTUAL_DEVICES", "1");

    SystemDeviceEnum enumerator;
    std::vector<std::shared_ptr<IMoniker>> monikers;
    ASSERT_EQ(enumerator.CreateClassEnumerator(CLSID_AudioInputDeviceCategory, &monikers), S_OK);
    ASSERT_EQ(monikers.size(), 3u);
    const wchar_t* names[] = {L"Desk Microphone", L"Room Microphone", kVirtualMicrophoneName};
    for (size_t i = 0; i < monikers.size(); ++i) {
        std::shared_ptr<IPropertyBag> bag;
        ASSERT_EQ(monikers[i]->BindToStorage(&bag), S_OK);
        VARIANT value;
        ASSERT_EQ(bag->Read(L"FriendlyName", &value), S_OK);
        EXPECT_EQ(value.bstrVal, names[i]);
        ASSERT_EQ(bag->Read(L"WaveInID", &value), S_OK);
        EXPECT_EQ(value.vt, VT_I4);
        // WaveInID is the input's place in the enumeration (0, 1, 2), and none of the inputs has a
        // DevicePath.
        EXPECT_EQ(value.lVal, int32_t(i));
        EXPECT_EQ(bag->Read(L"DevicePath", &value), E_FAIL);
    }
    // A microphone is bound twice, for the live and the recording graph.
    std::shared_ptr<IBaseFilter> live, recording;
    EXPECT_EQ(monikers[0]->BindToObject(&live), S_OK);
    EXPECT_EQ(monikers[0]->BindToObject(&recording), S_OK);
    // Each bind gives a filter of its own, so the live and the recording graph never share one.
    EXPECT_NE(live, recording);
}

TEST(AlsaCaptureFormats, OfferEverySixteenBitRateAndChannelCountTheDeviceTakes) {
    AlsaFileDevices devices;
    devices.Add("deskmic", "Desk Microphone", Ramp(100), 10);
    AlsaCapture capture("deskmic");
    ASSERT_TRUE(capture.Usable());
    IAMStreamConfig* config = capture.GetPin(0)->StreamConfig();
    int count = 0, size = 0;
    ASSERT_EQ(config->GetNumberOfCapabilities(&count, &size), S_OK);
    // Each capability record is 52 bytes, the room the caps buffer is given below.
    EXPECT_EQ(size, 52);
    ASSERT_EQ(count, 12);
    bool sawMono11025 = false;
    for (int i = 0; i < count; ++i) {
        AM_MEDIA_TYPE type;
        AUDIO_STREAM_CONFIG_CAPS caps;
        ASSERT_EQ(config->GetStreamCaps(i, &type, reinterpret_cast<uint8_t*>(&caps)), S_OK);
        EXPECT_EQ(type.majortype, MEDIATYPE_Audio);
        EXPECT_EQ(type.subtype, MEDIASUBTYPE_PCM);
        // 18 bytes is a WAVEFORMATEX with no extra data after it.
        EXPECT_EQ(type.cbFormat(), 18u);
        const WAVEFORMATEX* wave = type.WaveFormat();
        ASSERT_NE(wave, nullptr);
        EXPECT_EQ(wave->wBitsPerSample, 16);
        EXPECT_EQ(wave->nBlockAlign, wave->nChannels * 2);
        // Each capability's minimum frequency is its type's own rate.
        EXPECT_EQ(caps.MinimumSampleFrequency, wave->nSamplesPerSec);
        sawMono11025 |= wave->nSamplesPerSec == 11025 && wave->nChannels == 1;
    }
    EXPECT_TRUE(sawMono11025);

    // A PCM name with no device behind it still constructs, but reports itself unusable.
    AlsaCapture missing("nosuchmic");
    EXPECT_FALSE(missing.Usable());
}

TEST(AlsaCaptureStream, DeliversTheDevicesBytesATenthOfASecondAtATime) {
    AlsaFileDevices devices;
    // Two seconds of mono at 11025 Hz, holding the ramp values 0 to 22049.
    devices.Add("deskmic", "Desk Microphone", Ramp(11025 * 2), 1);
    auto capture = std::make_shared<AlsaCapture>("deskmic");
    auto graph = std::make_shared<FilterGraph>();
    CaptureGraphBuilder builder;
    ASSERT_EQ(builder.SetFiltergraph(graph), S_OK);
    ASSERT_EQ(graph->AddFilter(capture, L"Audio Capture"), S_OK);
    std::shared_ptr<IAMStreamConfig> config;
    ASSERT_EQ(builder.FindInterface(PIN_CATEGORY_CAPTURE, MEDIATYPE_Audio, capture.get(), &config), S_OK);
    // At 11025 Hz mono 16-bit, a tenth of a second is 1102 frames (11025 / 10, rounded down) of 2
    // bytes each.
    ASSERT_EQ(config->SetFormat(MakePcmType(11025, 1, 16)), S_OK);

    auto grabberFilter = std::make_shared<SampleGrabber>();
    ASSERT_EQ(graph->AddFilter(grabberFilter, L"Sample Grabber"), S_OK);
    AM_MEDIA_TYPE pcm;
    pcm.majortype = MEDIATYPE_Audio;
    pcm.subtype = MEDIASUBTYPE_PCM;
    pcm.formattype = FORMAT_WaveFormatEx;
    grabberFilter->SetMediaType(pcm);
    FirstBuffers callback;
    // Mode 1 calls BufferCB, which FirstBuffers implements; its SampleCB only returns E_NOTIMPL.
    grabberFilter->SetCallback(&callback, 1);
    ASSERT_EQ(builder.RenderStream(PIN_CATEGORY_CAPTURE, MEDIATYPE_Audio, capture.get(), nullptr,
                                   grabberFilter.get()),
              S_OK);

    // Buffers and times are cleared after each run, so the second run must start again at sample 0
    // and time 0.
    for (int run = 0; run < 2; ++run) {  // a stopped device starts again
        ASSERT_EQ(graph->Run(), S_OK);
        ASSERT_TRUE(callback.WaitFor(2));
        graph->Stop();
        ASSERT_GE(callback.buffers_.size(), 2u);
        const std::vector<uint8_t>& first = callback.buffers_[0];
        // 1102 samples of 2 bytes each make 2204 bytes.
        ASSERT_EQ(first.size(), 1102u * 2);
        const std::vector<int16_t> expected = Ramp(1102 * 2);
        EXPECT_EQ(std::memcmp(first.data(), expected.data(), first.size()), 0);
        // The second buffer continues at sample 1102, with no gap and no overlap.
        EXPECT_EQ(std::memcmp(callback.buffers_[1].data(), expected.data() + 1102, first.size()), 0);
        EXPECT_DOUBLE_EQ(callback.times_[0], 0.0);
        // 1102 / 11025 is about 0.09995 s, the length of the first buffer.
        EXPECT_NEAR(callback.times_[1], 1102.0 / 11025.0, 1e-6);
        callback.buffers_.clear();
        callback.times_.clear();
    }
}

}  // namespace
}  // namespace kestrova::media
