#pragma once
// A source filter with one output pin whose formats are a fixed list: the pin proposes and accepts only the
// format chosen through its stream configuration. The frame source and the virtual camera and microphone
// are such sources; each streams through OutputPin().

#include <string>
#include <vector>

#include "platform/media/base_filter.h"
#include "platform/media/stream_formats.h"

namespace kestrova::media {

class FixedFormatSource : public SourceFilter {
protected:
    // The pin is made here; the first of `formats` is chosen until its stream configuration says otherwise.
    FixedFormatSource(std::wstring pinName, PinCategory category, std::vector<AM_MEDIA_TYPE> formats);

    IPin& OutputPin() { return *output_; }

    std::vector<AM_MEDIA_TYPE> PinMediaTypes(IPin& pin) override;
    bool PinAccepts(IPin& pin, const AM_MEDIA_TYPE& type) override;
    IAMStreamConfig* PinStreamConfig(IPin& pin) override;

private:
    IPin* output_;
    StreamFormats formats_;
};

}  // namespace kestrova::media
