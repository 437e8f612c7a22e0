// Restoring "DevList.db" and adding the attached USB cameras when the main window is created.
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/device_enumeration.h"
#include "app/device_list_file.h"
#include "app/main_window.h"
#include "app/main_window_controls.h"
#include "app/microphone_matching.h"
#include "engine/device_settings.h"
#include "engine/ipcam/ip_camera_device.h"
#include "engine/mic/microphone_device.h"
#include "engine/usbcam/usb_camera_device.h"
#include "platform/base/log.h"
#include "platform/base/text.h"

namespace kestrova {
namespace {

constexpr int32_t kIpCameraTimeoutSeconds = 5;

// A new device of the kind, initialised with `params`, with the record applied when there is one, added
// to the list (which destroys it, logged, when no name is free for it). Whether it is listed.
template <class Kind, class Params>
[[nodiscard]] bool AddDevice(DeviceList& devices, const Params& params, const DeviceSettings* record) {
    auto device = std::make_unique<Kind>();
    device->SetDeletedMark(0);
    device->Init(&params);  // answers 0 whatever it takes: nothing to read
    if (record != nullptr) device->SetSettings(*record);
    return AddToList(devices, std::move(device)) != nullptr;
}

// The capture filter of an attached device; false, logged, when it cannot be had (the device went since it
// was listed, or another program holds it).
bool BindCaptureFilter(const CaptureDeviceEntry& entry, std::shared_ptr<media::IBaseFilter>* filter) {
    const media::HRESULT bound = entry.moniker->BindToObject(filter);
    if (media::SUCCEEDED(bound)) return true;
    char result[16];
    std::snprintf(result, sizeof result, "0x%08x", unsigned(bound));
    LogWarning("devices",
               ToUtf8(entry.friendlyName) + ": cannot be opened, so it is not listed (" + result + ")");
    return false;
}

void AddUsbCamera(MainWindow& window, const CaptureDeviceEntry& camera, const DeviceSettings* record) {
    UsbCameraParams params;
    if (!BindCaptureFilter(camera, &params.captureFilter)) return;
    CopyWide(camera.friendlyName, params.friendlyName, std::size(params.friendlyName) - 1);
    CopyWide(camera.devicePath, params.devicePath, std::size(params.devicePath) - 1);
    window.FillNewDeviceParams(params);
    // AddToList logs a camera the list refuses; there is nothing more to do about it here.
    (void)AddDevice<UsbCameraDevice>(window.GetDeviceList(), params, record);
}

// For each record, the attached microphone it restores, or none (and none for the other kinds). A microphone
// that is listed already takes no record.
std::vector<std::optional<size_t>> MatchSavedMicrophones(const std::vector<DeviceSettings>& records,
                                                         const std::vector<CaptureDeviceEntry>& attached,
                                                         const DeviceList& devices) {
    std::vector<std::wstring> savedKeys, attachedKeys;
    for (const DeviceSettings& record : records) {
        savedKeys.push_back(record.GetDeviceType() == kDeviceMicrophone ? record.GetDeviceKey() : L"");
    }
    for (const CaptureDeviceEntry& mic : attached) {
        std::wstring key = MicrophoneKey(mic);
        attachedKeys.push_back(devices.FindByKey(key) == nullptr ? std::move(key) : L"");
    }
    return MatchMicrophones(savedKeys, attachedKeys);
}

}  // namespace

void MainWindow::RestoreDevices() {
    std::vector<DeviceSettings> records;
    absentMicrophones_.clear();
    if (!DeviceListFile::Load(records)) return;
    const std::vector<CaptureDeviceEntry> mics = EnumerateCaptureDevices(CaptureCategory::kAudioInput);
    const std::vector<std::optional<size_t>> micOf = MatchSavedMicrophones(records, mics, devices_);
    for (size_t i = 0; i < records.size(); ++i) {
        const DeviceSettings& record = records[i];
        switch (record.GetDeviceType()) {
            case kDeviceMicrophone:
                // A microphone that is not there now may be plugged in again: its record is kept.
                if (!micOf[i] || !RestoreMicrophone(record, mics[*micOf[i]]))
                    absentMicrophones_.push_back(record);
                break;
            case kDeviceUsbCamera:
                RestoreUsbCamera(record);
                break;
            case kDeviceIpCamera:
                RestoreIpCamera(record);
                break;
            default:  // a kind this program does not know
                break;
        }
    }
}

bool MainWindow::RestoreMicrophone(const DeviceSettings& record, const CaptureDeviceEntry& mic) {
    MicrophoneParams params;
    // One filter for the live graph, one for the recording graph.
    if (!BindCaptureFilter(mic, &params.captureFilter) ||
        !BindCaptureFilter(mic, &params.recordingCaptureFilter)) {
        return false;
    }
    CopyWide(mic.friendlyName, params.friendlyName, std::size(params.friendlyName) - 1);
    // The key it has now: its wave-in number may not be the record's.
    CopyWide(MicrophoneKey(mic), params.deviceKey, std::size(params.deviceKey) - 1);
    params.pictureResourceId = kMicrophoneSymbolResource;
    FillNewDeviceParams(params);
    return AddDevice<MicrophoneDevice>(devices_, params, &record);
}

void MainWindow::RestoreUsbCamera(const DeviceSettings& record) {
    const std::wstring wanted = record.GetDeviceKey();
    if (wanted.empty() || devices_.FindByKey(wanted) != nullptr) return;
    for (const CaptureDeviceEntry& camera : EnumerateCaptureDevices(CaptureCategory::kVideoInput)) {
        if (camera.devicePath != wanted) continue;
        AddUsbCamera(*this, camera, &record);
        return;
    }
}

void MainWindow::RestoreIpCamera(const DeviceSettings& record) {
    IpCameraParams params;
    params.port = record.GetCameraPort();
    // The record's texts are at most 255 bytes and the fields start zeroed, so each stays terminated.
    record.GetCameraHost().copy(params.host, sizeof params.host - 1);
    record.GetCameraUser().copy(params.user, sizeof params.user - 1);
    record.GetCameraPassword().copy(params.password, sizeof params.password - 1);
    params.connectTimeout = kIpCameraTimeoutSeconds;
    params.receiveTimeout = kIpCameraTimeoutSeconds;
    FillNewDeviceParams(params);
    // No check for a camera listed already: the list makes the name unique, and logs a camera it refuses.
    (void)AddDevice<IpCameraDevice>(devices_, params, &record);
}

void MainWindow::AddUsbVideoDevices() {
    for (const CaptureDeviceEntry& camera : EnumerateCaptureDevices(CaptureCategory::kVideoInput)) {
        if (devices_.FindByKey(camera.devicePath) != nullptr) continue;
        AddUsbCamera(*this, camera, nullptr);
    }
}

}  // namespace kestrova
