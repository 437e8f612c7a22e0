/*
 * Offers one AVI stream output and a growing set of video inputs, one of which is always left
 * unconnected. On run, each connected input becomes a stream of a new AviWriter, in pin order.
 * Samples then reach the writer one at a time under mutex_. The writer's writes leave through the
 * output pin as positioned samples, and its reads come back from the FileWriter filter downstream.
 * Stopping finishes the file and drops the writer.
 */
#include "platform/media/avi_mux.h"

#include "platform/base/log.h"
#include "platform/media/file_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kestrova::media {
namespace {

bool IsRecordableVideo(const AM_MEDIA_TYPE& type) {
    const VIDEOINFOHEADER* info = type.VideoInfo();
    // Only video with a positive width passes; RGB24 must also be 24 bits per pixel, since the
    // writer declares every stream's bitmap as 24-bit.
    if (type.majortype != MEDIATYPE_Video || !info || info->bmiHeader.biWidth <= 0) return false;
    return type.subtype == MEDIASUBTYPE_MJPG ||
           (type.subtype == MEDIASUBTYPE_RGB24 && info->bmiHeader.biBitCount == 24);
}

std::wstring InputName(size_t number) {
    wchar_t name[16];
    // Numbers count from 1 and are padded to two digits, so 1 gives "Input 01".
    std::swprintf(name, 16, L"Input %02zu", number);
    return name;
}

AviVideoFormat FormatOf(const AM_MEDIA_TYPE& type) {
    const VIDEOINFOHEADER* info = type.VideoInfo();
    AviVideoFormat format;
    format.width = info->bmiHeader.biWidth;
    // Only the size of biHeight is kept; its sign is dropped.
    format.height = std::abs(info->bmiHeader.biHeight);
    format.mjpeg = type.subtype == MEDIASUBTYPE_MJPG;
    // A zero or negative frame time leaves the format's default of 1/25 s in place.
    if (info->AvgTimePerFrame > 0) format.timePerFrame = info->AvgTimePerFrame;
    return format;
}

}  // namespace

AviMux::AviMux(AviLimits limits) : limits_(limits), output_(AddPin(L"AVI Out", PINDIR_OUTPUT)) {
    inputs_.push_back(AddPin(InputName(1), PINDIR_INPUT));
}

std::vector<AM_MEDIA_TYPE> AviMux::PinMediaTypes(IPin& pin) {
    if (&pin != output_) return {};
    AM_MEDIA_TYPE avi;
    avi.majortype = MEDIATYPE_Stream;
    avi.subtype = MEDIASUBTYPE_Avi;
    return {avi};
}

bool AviMux::PinAccepts(IPin& pin, const AM_MEDIA_TYPE& type) {
    if (&pin == output_) {
        return type.majortype == MEDIATYPE_Stream &&
               (type.subtype == MEDIASUBTYPE_Avi || type.subtype == MEDIASUBTYPE_None);
    }
    return IsRecordableVideo(type);
}

void AviMux::PinConnected(IPin& pin) {
    // There is always one free input for the next stream.
    if (&pin == inputs_.back()) inputs_.push_back(AddPin(InputName(inputs_.size() + 1), PINDIR_INPUT));
}

HRESULT AviMux::OnRun() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Each run starts a new writer and rebuilds streams_, so stream numbers follow the connected
    // inputs in pin order and skip unconnected ones: with inputs 1 and 3 connected, input 3
    // becomes stream 1.
    writer_.reset();
    streams_.clear();
    std::vector<AviVideoFormat> formats;
    for (IPin* in : inputs_) {
        if (!in->IsConnected()) continue;
        streams_.push_back(in);
        formats.push_back(FormatOf(in->ConnectedType()));
    }
    if (streams_.empty()) return S_OK;  // nothing to record, nothing written
    writer_ = std::make_unique<AviWriter>(
        std::move(formats),
        [this](int64_t position, uint8_t* data, size_t size, bool syncFirst) {
            return WriteBytes(position, data, size, syncFirst);
        },
        [this](int64_t position, uint8_t* data, size_t size) { return ReadBytes(position, data, size); }, limits_);
    const HRESULT hr = writer_->Begin();
    // Without a writer, Receive returns VFW_E_WRONG_STATE until the next run.
    if (FAILED(hr)) writer_.reset();
    return hr;
}

HRESULT AviMux::Receive(IPin& pin, MediaSample& sample) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!writer_) return VFW_E_WRONG_STATE;
    const auto stream = std::find(streams_.begin(), streams_.end(), &pin);
    if (stream == streams_.end()) return VFW_E_NOT_CONNECTED;
    // The sample's place in streams_ is its stream number for the writer; S_FALSE for a dropped
    // frame comes back as S_OK.
    const HRESULT hr = writer_->WriteFrame(size_t(stream - streams_.begin()), sample.data, sample.length);
    // A frame the file has no room for is dropped; the stream goes on.
    return FAILED(hr) ? hr : S_OK;
}

void AviMux::OnStop() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A finish that fails (a full disk) leaves the file as its last checkpoint made it: readable.
    if (writer_ && FAILED(writer_->Finish()))
        LogError("recording", "the video file could not be finished (is the disk full?); it keeps its last checkpoint");
    writer_.reset();
}

HRESULT AviMux::ReadBytes(int64_t position, uint8_t* data, size_t size) {
    IPin* peer = output_->ConnectedTo();
    // Reading back works only when the downstream peer is a FileWriter; any other peer gives
    // VFW_E_NOT_CONNECTED.
    auto* file = peer ? dynamic_cast<FileWriter*>(peer->Filter()) : nullptr;
    return file ? file->ReadBack(position, data, size) : VFW_E_NOT_CONNECTED;
}

HRESULT AviMux::WriteBytes(int64_t position, uint8_t* data, size_t size, bool syncFirst) {
    if (!output_->IsConnected()) return VFW_E_NOT_CONNECTED;
    MediaSample bytes;
    bytes.data = data;
    bytes.length = size;
    bytes.position = position;
    bytes.syncFirst = syncFirst;
    // Each write goes out as one sample that carries its file position and the sync request.
    return output_->Deliver(bytes);
}

}  // namespace kestrova::media
