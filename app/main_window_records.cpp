// The property records of the main window's commands: each is copied out of the device, edited in its modal
// window and, after OK, copied back into the device if it is still listed when the window closes.
#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "app/main_window.h"
#include "app/main_window_controls.h"
#include "app/message_texts.h"
#include "app/windows/alarm_window.h"
#include "app/windows/mask_window.h"
#include "app/windows/power_window.h"
#include "app/windows/property_window.h"
#include "app/windows/schedule_window.h"
#include "engine/device.h"
#include "engine/frame_size.h"
#include "engine/grids.h"
#include "toolkit/message_box.h"

namespace kestrova {
namespace {

// The still of the mask window when the camera has no frame yet: light grey, in blue, green, red order.
constexpr uint8_t kNoFrameGrey[3] = {219, 217, 217};

bool AnyCellSet(const MaskGrid& mask) {
    return std::any_of(mask.begin(), mask.end(), [](int32_t cell) { return cell != 0; });
}

// The alarm record's fields beside the settings store's accessors of the same values. They are the store's
// members, called on the device's store: the sanitizer takes a call through a Device member pointer made from
// one of them for a call on the wrong object, as the store lies inside the device at an offset.
template <class Record>
struct NumberField {
    int32_t Record::*field;
    int (DeviceSettingsStore::*get)();
    void (DeviceSettingsStore::*set)(int);
};
constexpr NumberField<AlarmActions> kActionFields[] = {
    {&AlarmActions::save, &DeviceSettingsStore::GetSaveFiles, &DeviceSettingsStore::SetSaveFiles},
    {&AlarmActions::photo, &DeviceSettingsStore::GetSavePhotos, &DeviceSettingsStore::SetSavePhotos},
    {&AlarmActions::video, &DeviceSettingsStore::GetRecordVideo, &DeviceSettingsStore::SetRecordVideo},
    {&AlarmActions::audio, &DeviceSettingsStore::GetRecordAudio, &DeviceSettingsStore::SetRecordAudio},
    {&AlarmActions::playSound, &DeviceSettingsStore::GetPlaySound, &DeviceSettingsStore::SetPlaySound},
    {&AlarmActions::sound, &DeviceSettingsStore::GetSoundKind, &DeviceSettingsStore::SetSoundKind},
    {&AlarmActions::preview, &DeviceSettingsStore::GetPreview, &DeviceSettingsStore::SetPreview},
    {&AlarmActions::previewKind, &DeviceSettingsStore::GetPreviewKind, &DeviceSettingsStore::SetPreviewKind},
    {&AlarmActions::run, &DeviceSettingsStore::GetRunFile, &DeviceSettingsStore::SetRunFile},
    {&AlarmActions::sendEmail, &DeviceSettingsStore::GetSendEmail, &DeviceSettingsStore::SetSendEmail},
};
constexpr NumberField<EmailSettings> kEmailNumbers[] = {
    {&EmailSettings::port, &DeviceSettingsStore::GetSmtpPort, &DeviceSettingsStore::SetSmtpPort},
    {&EmailSettings::protocol, &DeviceSettingsStore::GetSmtpProtocol, &DeviceSettingsStore::SetSmtpProtocol},
};
// The device keeps these as UTF-8 and converts them both ways.
struct EmailText {
    wchar_t (EmailSettings::*field)[kEmailTextCapacity];
    int (DeviceSettingsStore::*get)(wchar_t*, int);
    int (DeviceSettingsStore::*set)(std::wstring_view);
};
constexpr EmailText kEmailTexts[] = {
    {&EmailSettings::host, &DeviceSettingsStore::GetSmtpServer, &DeviceSettingsStore::SetSmtpServer},
    {&EmailSettings::user, &DeviceSettingsStore::GetSmtpUser, &DeviceSettingsStore::SetSmtpUser},
    {&EmailSettings::password, &DeviceSettingsStore::GetSmtpPassword, &DeviceSettingsStore::SetSmtpPassword},
    {&EmailSettings::sender, &DeviceSettingsStore::GetEmailSender, &DeviceSettingsStore::SetEmailSender},
    {&EmailSettings::recipient, &DeviceSettingsStore::GetEmailRecipient,
     &DeviceSettingsStore::SetEmailRecipient},
};

void ReadAlarmActions(Device& owner, AlarmActions& actions) {
    actions.type = owner.GetType();
    DeviceSettingsStore& device = owner;
    for (const auto& f : kActionFields) actions.*f.field = (device.*f.get)();
    device.GetRunFilePath(actions.fileToRun, kRunFileCapacity - 2);
    for (const auto& f : kEmailNumbers) actions.email.*f.field = (device.*f.get)();
    for (const auto& f : kEmailTexts) (device.*f.get)(actions.email.*f.field, kEmailTextChars);
}

void WriteAlarmActions(DeviceSettingsStore& device, const AlarmActions& actions) {
    for (const auto& f : kActionFields) (device.*f.set)(actions.*f.field);
    device.SetRunFilePath(actions.fileToRun);
    for (const auto& f : kEmailNumbers) (device.*f.set)(actions.email.*f.field);
    for (const auto& f : kEmailTexts) (device.*f.set)(actions.email.*f.field);
}

}  // namespace

int MainWindow::EditPowerSettings(Device* device) {
    const HeldDevice held(device);
    PowerSettings power{device->GetFrameSize(), device->GetFlipVertical(), device->GetVideoCompression(),
                        device->GetPhotoFormat()};
    if (ShowPowerWindow(window_, &power) == kPropertyCancelled || !held.StillListed()) return 0;
    PowerOff(device);
    device->SetFrameSize(power.frameSize);
    device->SetFlipVertical(power.verticalFlip);
    device->SetVideoCompression(power.compression);
    device->SetPhotoFormat(power.photoFormat);
    PowerOn(device);
    return 1;
}

int MainWindow::EditAlarmActions(Device* device) {
    const HeldDevice held(device);
    AlarmActions actions;
    ReadAlarmActions(*device, actions);
    if (ShowAlarmWindow(window_, &actions) == kPropertyCancelled || !held.StillListed()) return 0;
    device->StopDetection();
    WriteAlarmActions(*device, actions);
    device->StartDetection();
    return 1;
}

int MainWindow::EditMasks(Device* device) {
    const std::optional<PixelSize> size = PixelSizeOfStored(device->GetFrameSize());
    if (!size) {
        ShowMessageEx(window_, kErrorOccurredText, kMessageOkStyle, kMessageError, 1);
        return 0;
    }
    // 640 and 320 pixels of 3 bytes make rows that need no padding.
    std::vector<uint8_t> pixels(size_t(size->width) * size->height * 3);
    imaging::BitmapInfo info;  // 24-bit, bottom-up; the copy fills it with the frame's own header
    if (!device->CopyFrame(pixels.data(), int(pixels.size()), &info)) {
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = kNoFrameGrey[i % 3];
        info.bmiHeader.biWidth = size->width;
        info.bmiHeader.biHeight = size->height;
    }
    MaskGrid motion{}, privacy{};
    device->GetMasks(&motion, &privacy);

    const HeldDevice held(device);
    MaskEditParams params;
    params.type = device->GetType();
    params.motion = &motion;
    params.privacy = &privacy;
    params.pixels = pixels.data();
    params.header = info.bmiHeader;
    if (ShowMaskWindow(window_, &params) == kPropertyCancelled || !held.StillListed()) return 0;
    device->SetMasks(&motion, &privacy);
    device->SetState(kStateMaskSet, AnyCellSet(motion) || AnyCellSet(privacy));
    return 1;
}

int MainWindow::EditSchedule(Device* device) {
    const HeldDevice held(device);
    WeekGrid grid{};
    device->GetSchedule(&grid);
    ScheduleOptions options;
    options.type = device->GetType();
    options.monitoring = device->GetScheduleMonitoring();
    options.streaming = device->GetScheduleStreaming();
    options.grid = &grid;
    if (ShowScheduleWindow(window_, &options, &streaming_) == kPropertyCancelled || !held.StillListed())
        return 0;
    device->StopSchedule();
    device->SetScheduleMonitoring(options.monitoring);
    device->SetScheduleStreaming(options.streaming);
    device->SetSchedule(&grid);
    device->StartSchedule();
    return 1;
}

}  // namespace kestrova
