// The part of a kind's GetSettings and SetSettings that every kind shares.
#include "engine/device.h"
#include "engine/device_settings.h"

namespace kestrova {

void Device::WriteSharedSettings(DeviceSettings& record, bool masks) {
    WriteOptions(record);
    if (!masks) return;
    MaskGrid motion{};
    MaskGrid privacy{};
    GetMasks(&motion, &privacy);
    record.SetMotionMask(motion);
    record.SetPrivacyMask(privacy);
}

void Device::ApplySharedSettings(const DeviceSettings& record, bool masks) {
    ApplyOptions(record);
    if (!masks) return;
    const MaskGrid motion = record.GetMotionMask();
    const MaskGrid privacy = record.GetPrivacyMask();
    SetMasks(&motion, &privacy);
}

}  // namespace kestrova
