/*
 * Checks the capability lists that filter pins publish through IAMStreamConfig, and the filter
 * class registry. VideoEntries walks every capability of a video pin. It checks each one is a
 * VIDEOINFOHEADER video type whose caps agree with its own header, and reduces it to subtype and
 * size so a test can compare whole lists. The microphone test does the same inline for audio. The
 * frame source test picks a format with SetFormat before connecting, then checks that the
 * connection uses it and that the format is locked once connected.
 */
#include "platform/media/stream_config.h"

#include <gtest/gtest.h>

#include "platform/media/filter_classes.h"
#include "platform/media/filter_graph.h"
#include "platform/media/null_renderer.h"
#include "platform/media/virtual/virtual_camera.h"
#include "platform/media/virtual/virtual_microphone.h"

namespace kestrova::mediatest {
namespace {

using namespace media;

// Creates a filter by class id. A failed creation is recorded as a test failure, but the pointer
// is returned either way, so callers that dereference it rely on the class being registered.
std::shared_ptr<IBaseFilter> Create(const CLSID& clsid) {
    std::shared_ptr<IBaseFilter> filter;
    EXPECT_EQ(CoCreateInstance(clsid, &filter), S_OK);
    return filter;
}

struct Entry {
    SubType subtype;
    int width;
    int height;
};

// The second value from GetNumberOfCapabilities is the size of the caps structure, expected to be
// 128 bytes, and each format block is 88 bytes. The caps are read into a VIDEO_STREAM_CONFIG_CAPS
// through a byte pointer.
std::vector<Entry> VideoEntries(IAMStreamConfig& config) {
    int count = 0, size = 0;
    EXPECT_EQ(config.GetNumberOfCapabilities(&count, &size), S_OK);
    EXPECT_EQ(size, 128);
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        AM_MEDIA_TYPE type;
        VIDEO_STREAM_CONFIG_CAPS caps;
        EXPECT_EQ(config.GetStreamCaps(i, &type, reinterpret_cast<uint8_t*>(&caps)), S_OK);
        EXPECT_EQ(type.majortype, MEDIATYPE_Video);
        EXPECT_EQ(type.formattype, FORMAT_VideoInfo);
        EXPECT_EQ(type.cbFormat(), 88u);
        // The largest output size a capability allows equals the width in its own format header.
        EXPECT_EQ(caps.MaxOutputSize.cx, type.VideoInfo()->bmiHeader.biWidth);
        entries.push_back(
            {type.subtype, type.VideoInfo()->bmiHeader.biWidth, type.VideoInfo()->bmiHeader.biHeight});
    }
    return entries;
}

TEST(StreamConfig, TheFrameSourceOffersRgb24AtBothSizesAndConnectsWithTheChosenOne) {
    auto source = Create(CLSID_FrameSource);
    IPin* out = source->GetPin(0);
    ASSERT_EQ(out->Direction(), PINDIR_OUTPUT);
    IAMStreamConfig* config = out->StreamConfig();
    ASSERT_NE(config, nullptr);
    // The order is part of what is checked: 320x240 is listed first, then 640x480.
    const auto entries = VideoEntries(*config);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].subtype, MEDIASUBTYPE_RGB24);
    EXPECT_EQ(entries[0].width, 320);
    EXPECT_EQ(entries[0].height, 240);
    EXPECT_EQ(entries[1].subtype, MEDIASUBTYPE_RGB24);
    EXPECT_EQ(entries[1].width, 640);
    EXPECT_EQ(entries[1].height, 480);

    AM_MEDIA_TYPE large;
    VIDEO_STREAM_CONFIG_CAPS caps;
    // Index 1 is the 640x480 entry, so the larger size is chosen.
    config->GetStreamCaps(1, &large, reinterpret_cast<uint8_t*>(&caps));
    ASSERT_EQ(config->SetFormat(large), S_OK);
    AM_MEDIA_TYPE other = large;
    // 800 is a width that no capability lists, so this copy must be refused.
    other.VideoInfo()->bmiHeader.biWidth = 800;
    EXPECT_EQ(config->SetFormat(other), VFW_E_INVALIDMEDIATYPE);
    // Index 2 lies past the two entries, and the config answers with S_FALSE rather than an error
    // code.
    EXPECT_EQ(config->GetStreamCaps(2, &other, reinterpret_cast<uint8_t*>(&caps)), S_FALSE);

    FilterGraph graph;
    auto renderer = std::make_shared<NullRenderer>();
    ASSERT_EQ(graph.AddFilter(source, L"BRANTLOW Frames"), S_OK);
    ASSERT_EQ(graph.AddFilter(renderer, L"Null"), S_OK);
    // No media type is passed to ConnectDirect, so the type comes from the output pin.
    ASSERT_EQ(graph.ConnectDirect(out, renderer->GetPin(0), nullptr), S_OK);
    // The connection uses the format chosen above, not the first listed 320x240 one.
    EXPECT_EQ(out->ConnectedType(), large);
    EXPECT_EQ(config->SetFormat(large), VFW_E_ALREADY_CONNECTED);
}

// The loop counts every subtype other than YUY2 as RGB. The two counts of 2, together with the
// size check, show there are two sizes of each kind.
TEST(StreamConfig, TheVirtualCameraOffersYuy2AndRgb24AtBothSizes) {
    VirtualCamera camera;
    IPin* capture = camera.GetPin(0);
    EXPECT_EQ(capture->Category(), PIN_CATEGORY_CAPTURE);
    const auto entries = VideoEntries(*capture->StreamConfig());
    ASSERT_EQ(entries.size(), 4u);
    int yuy2 = 0, rgb = 0;
    for (const Entry& e : entries) {
        (e.subtype == MEDIASUBTYPE_YUY2 ? yuy2 : rgb)++;
        EXPECT_TRUE((e.width == 640 && e.height == 480) || (e.width == 320 && e.height == 240));
    }
    EXPECT_EQ(yuy2, 2);
    EXPECT_EQ(rgb, 2);
}

TEST(StreamConfig, TheVirtualMicrophoneOffers16BitPcmWithAudioRecords) {
    VirtualMicrophone microphone;
    IAMStreamConfig* config = microphone.GetPin(0)->StreamConfig();
    int count = 0, size = 0;
    ASSERT_EQ(config->GetNumberOfCapabilities(&count, &size), S_OK);
    // Audio caps are 52 bytes and each WAVEFORMATEX block is 18. Each of the three formats must be
    // 16-bit PCM, and at least one must be 11025 Hz mono.
    EXPECT_EQ(size, 52);
    ASSERT_EQ(count, 3);
    bool eleven = false;
    for (int i = 0; i < count; ++i) {
        AM_MEDIA_TYPE type;
        AUDIO_STREAM_CONFIG_CAPS caps;
        ASSERT_EQ(config->GetStreamCaps(i, &type, reinterpret_cast<uint8_t*>(&caps)), S_OK);
        EXPECT_EQ(type.subtype, MEDIASUBTYPE_PCM);
        EXPECT_EQ(type.cbFormat(), 18u);
        EXPECT_EQ(type.WaveFormat()->wBitsPerSample, 16);
        // The maximum frequency in each capability equals the rate in its own format.
        EXPECT_EQ(caps.MaximumSampleFrequency, type.WaveFormat()->nSamplesPerSec);
        eleven = eleven || (type.WaveFormat()->nSamplesPerSec == 11025 && type.WaveFormat()->nChannels == 1);
    }
    EXPECT_TRUE(eleven);
}

TEST(FilterClasses, AClassWithoutAFactoryCannotBeCreated) {
    std::shared_ptr<IBaseFilter> filter;
    EXPECT_EQ(CoCreateInstance(L"{00000000-0000-0000-0000-000000000000}", &filter), REGDB_E_CLASSNOTREG);
    // Registering nullptr removes the factory. RegisterFilterClass returns the factory it
    // replaced, and the test puts that factory back so that WavDest can still be created
    // afterwards.
    const FilterFactory saved = RegisterFilterClass(CLSID_WavDest, nullptr);
    EXPECT_EQ(CoCreateInstance(CLSID_WavDest, &filter), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(filter, nullptr);
    RegisterFilterClass(CLSID_WavDest, saved);
    EXPECT_EQ(CoCreateInstance(CLSID_WavDest, &filter), S_OK);
    EXPECT_NE(filter, nullptr);
}

}  // namespace
}  // namespace kestrova::mediatest
