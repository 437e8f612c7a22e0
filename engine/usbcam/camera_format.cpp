#include "engine/usbcam/camera_format.h"

#include <vector>

#include "engine/frame_size.h"

namespace kestrova {

using namespace media;

void ChooseCameraFormat(IAMStreamConfig& config, int count, int size, int frameSize) {
    if (size != int(sizeof(VIDEO_STREAM_CONFIG_CAPS))) return;
    // Another setting matches no entry: the camera keeps its own format.
    const PixelSize picture = PixelSizeOfStored(frameSize).value_or(PixelSize{0, 0});
    const int width = picture.width, height = picture.height;
    std::vector<uint8_t> caps(static_cast<size_t>(size));
    for (int index = 0; index < count; ++index) {
        AM_MEDIA_TYPE type;
        if (FAILED(config.GetStreamCaps(index, &type, caps.data()))) continue;
        const VIDEOINFOHEADER* info = type.VideoInfo();
        // The subtype does not matter: the graph converts what the camera gives.
        if (type.majortype == MEDIATYPE_Video && info != nullptr && info->bmiHeader.biWidth == width &&
            info->bmiHeader.biHeight == height) {
            config.SetFormat(type);  // an entry of the pin's own list, before it connects: never refused
        }
    }
}

}  // namespace kestrova
