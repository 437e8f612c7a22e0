/*
 * Ties the single output pin's type negotiation to a StreamFormats list: its current choice is the
 * pin's only proposal and the only type the pin accepts.
 */
#include "platform/media/fixed_format_source.h"

#include <utility>

namespace kestrova::media {

FixedFormatSource::FixedFormatSource(std::wstring pinName, PinCategory category,
                                     std::vector<AM_MEDIA_TYPE> formats)
    : output_(AddPin(std::move(pinName), PINDIR_OUTPUT, category)), formats_(*output_, std::move(formats)) {}

std::vector<AM_MEDIA_TYPE> FixedFormatSource::PinMediaTypes(IPin&) {
    return {formats_.Current()};
}

bool FixedFormatSource::PinAccepts(IPin&, const AM_MEDIA_TYPE& type) {
    return type == formats_.Current();
}

IAMStreamConfig* FixedFormatSource::PinStreamConfig(IPin&) {
    return &formats_;
}

}  // namespace kestrova::media
