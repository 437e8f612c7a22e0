/*
 * The USB camera device: a video capture device bound to its capture filter by a creation record,
 * whose capture graph delivers RGB24 frames through a grabber callback and whose picture controls
 * go to that filter's proc amp. Init binds the filter, names, windows, folder and frame size.
 * Start then builds the graph with the format chooser for the frame size read at that call.
 */
#include "engine/usbcam/usb_camera_device.h"

#include "engine/device_settings.h"
#include "engine/usbcam/camera_format.h"
#include "engine/usbcam/proc_amp_levels.h"
#include "platform/media/driver_controls.h"
#include "platform/media/video_proc_amp.h"
#include "platform/shell/camera_controls_window.h"

namespace kestrova {

using namespace media;

UsbCameraDevice::UsbCameraDevice() : CaptureDevice(kDeviceUsbCamera) {
    // A camera has no sound to record.
    SetRecordAudio(0);
}

UsbCameraDevice::~UsbCameraDevice() {
    ShutDown();
}

int UsbCameraDevice::GetType() {
    return kDeviceUsbCamera;
}

int UsbCameraDevice::Init(const DeviceParams* params) {
    ResetCapture();
    ResetBaseFields();
    // The resets come first, so the no-audio default the constructor set is set again after them.
    SetRecordAudio(0);
    const auto* camera = dynamic_cast<const UsbCameraParams*>(params);
    // A record of another kind leaves the device reset and unbound, yet returns 0 just as a bound
    // camera does.
    if (camera == nullptr) return 0;

    captureFilter_ = camera->captureFilter;
    SetFrameSize(camera->frameSize);
    // Names are cut to their limit; the stored lengths are not needed.
    StoreDisplayName(FieldText(camera->friendlyName, std::size(camera->friendlyName)));
    StoreDeviceKey(FieldText(camera->devicePath, std::size(camera->devicePath)));
    SetDisplayWindow(camera->displayWindow);
    SetNotifyWindow(camera->notifyWindow);
    SetStorageFolder(FieldText(camera->storageFolder, std::size(camera->storageFolder)));
    return 0;
}

void UsbCameraDevice::GetSettings(DeviceSettings& record) {
    record.SetDeviceType(kDeviceUsbCamera);
    record.SetDeviceKey(CopyWindowFields().deviceKey);
    WriteSharedSettings(record, /*masks=*/true);
}

void UsbCameraDevice::SetSettings(const DeviceSettings& record) {
    ApplySharedSettings(record, /*masks=*/true);
}

int UsbCameraDevice::Start() {
    // Read once and captured by value, so a frame size changed after this call does not reach this
    // graph's format choice.
    const int frameSize = GetFrameSize();
    AM_MEDIA_TYPE rgb24;
    rgb24.majortype = MEDIATYPE_Video;
    rgb24.subtype = MEDIASUBTYPE_RGB24;
    rgb24.formattype = FORMAT_VideoInfo;
    StartCapture({L"Video Capture", MEDIATYPE_Video, rgb24,
                  [frameSize](IAMStreamConfig& config, int count, int size) {
                      ChooseCameraFormat(config, count, size, frameSize);
                      // Always success: a camera with no entry of the stored size keeps its own
                      // format instead of failing the start.
                      return S_OK;
                  }},
                 std::make_unique<CameraGrabberCallback>(this));
    return 1;
}

int UsbCameraDevice::GetBrightness(int useDefault) {
    return GetProcAmpLevel(captureFilter_, VideoProcAmp_Brightness, useDefault);
}
int UsbCameraDevice::SetBrightness(int level, int useDefault) {
    return SetProcAmpLevel(captureFilter_, VideoProcAmp_Brightness, level, useDefault);
}
int UsbCameraDevice::GetContrast(int useDefault) {
    return GetProcAmpLevel(captureFilter_, VideoProcAmp_Contrast, useDefault);
}
int UsbCameraDevice::SetContrast(int level, int useDefault) {
    return SetProcAmpLevel(captureFilter_, VideoProcAmp_Contrast, level, useDefault);
}

// The camera driver's own settings, in the layer's settings window titled with the camera's name; a capture
// filter without driver controls has nothing to open.
int UsbCameraDevice::ShowPropertyPages(HWND owner) {
    const auto controls = QueryInterface<IDriverControls>(captureFilter_);
    if (!controls) return 0;
    // Only 255 of the 256 zero-filled characters are offered, so the last stays a terminating zero
    // even when the name is cut.
    wchar_t name[256] = {};
    GetFriendlyName(name, 255);
    return ShowCameraControls(owner, name, *controls) ? 1 : 0;
}

}  // namespace kestrova
