/*
 * Builds the capture graphs the recording tests run, and paints test frames for them.
 * RecordingGraph::Build chains the frame source, an RGB24 Sample Grabber, a Smart Tee and an AVI
 * mux that writes a file, with an MJPEG compressor between tee and mux when one is asked for.
 * WavGraph::Build chains the microphone, its grabber, the given WAV filter and a file writer. Both
 * give the grabber the object's callback before anything runs. Both return the first failing
 * HRESULT among the steps they check.
 */
#include "tests/platform/media/support/recording_graphs.h"

#include "platform/media/filter_classes.h"
#include "platform/media/mjpeg_compressor.h"
#include "platform/media/stream_config.h"

namespace kestrova::mediatest {

using namespace media;

// Paints a bottom-up RGB24 frame whose bytes run in blue, green, red order. The lower half is
// blue, the upper half red, and a green pattern varies pixel by pixel. The size is inferred from
// the length: exactly 640*480*3 bytes means 640 wide, and anything else is taken as 320 wide. For
// 320, the height is 320*3/4 = 240, and rows 120 to 239 come out red.
void PaintHalves(uint8_t* buffer, long length) {
    const int width = length == kFrameBytes640x480 ? 640 : 320;
    const int height = width * 3 / 4;
    for (int row = 0; row < height; ++row) {
        const bool top = row >= height / 2;  // bottom-up: the last rows are the top of the picture
        uint8_t* p = buffer + size_t(row) * size_t(width) * 3;
        for (int x = 0; x < width; ++x, p += 3) {
            p[0] = top ? 0 : 255;
            // The mask keeps green between 0 and 63, so it stays small next to the 255 of the main
            // colour.
            p[1] = uint8_t(((x * 7) ^ (row * 13)) & 0x3F);
            p[2] = top ? 255 : 0;
        }
    }
}

// width picks the source format, and a quality below zero leaves the compressor empty. In that
// case the last RenderStream gets a null intermediate filter.
HRESULT RecordingGraph::Build(int width, double quality, const std::wstring& file) {
    std::shared_ptr<IBaseFilter> source, grabberFilter, tee, compressor, mux;
    std::shared_ptr<IFileSinkFilter> sink;
    IPin* out = nullptr;
    // The builder is tied to the graph first, because FindPin, SetOutputFileName and RenderStream
    // below all go through it.
    HRESULT hr = builder.SetFiltergraph(graph);
    if (SUCCEEDED(hr)) hr = CoCreateInstance(CLSID_FrameSource, &source);
    if (SUCCEEDED(hr)) hr = graph->AddFilter(source, L"BRANTLOW Frames");
    if (SUCCEEDED(hr))
        hr = builder.FindPin(source.get(), PINDIR_OUTPUT, PIN_CATEGORY_None, MEDIATYPE_None, false, 0, &out);
    if (FAILED(hr)) return hr;
    IAMStreamConfig* config = out->StreamConfig();
    int count = 0, size = 0;
    config->GetNumberOfCapabilities(&count, &size);
    // Every capability whose width matches is set, so the last match wins. With no match, the
    // source keeps its current format.
    for (int i = 0; i < count; ++i) {
        AM_MEDIA_TYPE type;
        VIDEO_STREAM_CONFIG_CAPS caps;
        config->GetStreamCaps(i, &type, reinterpret_cast<uint8_t*>(&caps));
        if (type.VideoInfo()->bmiHeader.biWidth == width) config->SetFormat(type);
    }
    if (FAILED(hr = CoCreateInstance(CLSID_SampleGrabber, &grabberFilter)) ||
        FAILED(hr = graph->AddFilter(grabberFilter, L"Sample Grabber"))) {
        return hr;
    }
    auto grabber = QueryInterface<ISampleGrabber>(grabberFilter);
    AM_MEDIA_TYPE rgb;
    rgb.majortype = MEDIATYPE_Video;
    rgb.subtype = MEDIASUBTYPE_RGB24;
    rgb.formattype = FORMAT_VideoInfo;
    grabber->SetMediaType(rgb);
    // Mode 1 makes the grabber call BufferCB, the method CountingCallback counts in; its SampleCB
    // only returns E_NOTIMPL.
    grabber->SetCallback(&callback, 1);
    if (FAILED(hr = CoCreateInstance(CLSID_SmartTee, &tee)) ||
        FAILED(hr = graph->AddFilter(tee, L"Smart Tee")) ||
        FAILED(hr = builder.SetOutputFileName(MEDIASUBTYPE_Avi, file, &mux, &sink))) {
        return hr;
    }
    if (quality >= 0) {
        if (FAILED(hr = CoCreateInstance(CLSID_MjpegCompressor, &compressor)) ||
            FAILED(hr = graph->AddFilter(compressor, L"MJPEG Compressor"))) {
            return hr;
        }
        QueryInterface<IAMVideoCompression>(compressor)->put_Quality(quality);
    }
    // The chain is rendered in three steps, in this order: source to grabber, grabber to tee, then
    // tee through the optional compressor to the mux.
    if (FAILED(hr = builder.RenderStream(PIN_CATEGORY_None, MEDIATYPE_None, source.get(), nullptr,
                                         grabberFilter.get())) ||
        FAILED(hr = builder.RenderStream(PIN_CATEGORY_None, MEDIATYPE_None, grabberFilter.get(), nullptr,
                                         tee.get()))) {
        return hr;
    }
    return builder.RenderStream(PIN_CATEGORY_None, MEDIATYPE_None, tee.get(), compressor.get(), mux.get());
}

HRESULT WavGraph::Build(std::shared_ptr<IBaseFilter> wav, uint32_t rate, uint16_t channels,
                        const std::wstring& file) {
    IAMStreamConfig* config = microphone->GetPin(0)->StreamConfig();
    // The microphone's format is fixed to 16-bit PCM at the requested rate and channel count
    // before anything is connected.
    config->SetFormat(MakePcmType(rate, channels, 16));
    std::shared_ptr<IBaseFilter> writer;
    HRESULT hr = builder.SetFiltergraph(graph);
    if (SUCCEEDED(hr)) hr = CoCreateInstance(CLSID_FileWriter, &writer);
    // The file name is given to the writer before it joins the graph.
    if (SUCCEEDED(hr)) hr = QueryInterface<IFileSinkFilter>(writer)->SetFileName(file, nullptr);
    if (SUCCEEDED(hr)) hr = graph->AddFilter(microphone, L"Audio Capture");
    if (SUCCEEDED(hr)) hr = graph->AddFilter(grabber, L"Sample Grabber");
    if (SUCCEEDED(hr)) hr = graph->AddFilter(wav, L"WavDest");
    if (SUCCEEDED(hr)) hr = graph->AddFilter(writer, L"File Writer");
    if (FAILED(hr)) return hr;
    grabber->SetCallback(&callback, 1);
    // The capture pin's audio runs through the grabber into the WAV filter, and only then is the
    // WAV filter's output rendered to the writer.
    hr = builder.RenderStream(PIN_CATEGORY_CAPTURE, MEDIATYPE_Audio, microphone.get(), grabber.get(),
                              wav.get());
    if (SUCCEEDED(hr))
        hr = builder.RenderStream(PIN_CATEGORY_None, MEDIATYPE_None, wav.get(), nullptr, writer.get());
    return hr;
}

}  // namespace kestrova::mediatest
