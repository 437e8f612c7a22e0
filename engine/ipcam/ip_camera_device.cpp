#include "engine/ipcam/ip_camera_device.h"

#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/device_settings.h"
#include "engine/ipcam/camera_control.h"
#include "engine/ipcam/camera_model.h"
#include "engine/ipcam/host_redirect.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/net/base64.h"

namespace kestrova {
namespace {

constexpr char kComponent[] = "ip camera";
constexpr size_t kCredentialsCapacity = 2048;
constexpr size_t kUserPasswordBytes = 511;

// A fixed field's text: at most its width minus the terminator.
std::string FieldText(const char* field, size_t width) { return std::string(field, strnlen(field, width - 1)); }

// The Base64 text of "user:password", or empty when it would not fit its field.
std::string MakeCredentials(const std::string& user, const std::string& password) {
    std::string pair = user + ":" + password;
    if (pair.size() > kUserPasswordBytes) pair.resize(kUserPasswordBytes);
    const int needed = Base64Encode(pair.c_str(), nullptr);
    if (needed <= 0 || static_cast<size_t>(needed) >= kCredentialsCapacity) return std::string();
    std::vector<char> encoded(static_cast<size_t>(needed));
    if (Base64Encode(pair.c_str(), encoded.data()) != 0) return std::string();
    return std::string(encoded.data());
}

}  // namespace

IpCameraDevice::IpCameraDevice() : Device(kDeviceIpCamera) {
    // An IP camera has no sound to record.
    SetRecordAudio(0);
}

IpCameraDevice::~IpCameraDevice() { ShutDown(); }

int IpCameraDevice::GetType() { return kDeviceIpCamera; }

int IpCameraDevice::Init(const DeviceParams* params) {
    // Made again from nothing: what cannot stop was not running.
    (void)StopRecording();
    (void)Stop();
    connection_.Write([](CameraConnection& connection) { connection = CameraConnection{}; });
    ResetBaseFields();
    SetRecordAudio(0);
    const auto* camera = dynamic_cast<const IpCameraParams*>(params);
    if (camera == nullptr) return 0;

    const std::string name = connection_.Write([camera](CameraConnection& connection) {
        connection.port = camera->port;
        connection.host = FieldText(camera->host, sizeof(camera->host));
        connection.user = FieldText(camera->user, sizeof(camera->user));
        connection.password = FieldText(camera->password, sizeof(camera->password));
        connection.credentials = MakeCredentials(connection.user, connection.password);
        connection.connectTimeout = camera->connectTimeout;
        connection.receiveTimeout = camera->receiveTimeout;
        char text[kHostTextCapacity + 16];
        std::snprintf(text, sizeof(text), "%s:%i", connection.host.c_str(), connection.port);
        return std::string(text);
    });
    SetFrameSize(camera->frameSize);
    lastPtz_.Write([](PtzCommand& last) { last = PtzCommand{}; });
    StoreDisplayName(FromUtf8(name));
    SetDisplayWindow(camera->displayWindow);
    SetNotifyWindow(camera->notifyWindow);
    SetStorageFolder(std::wstring(camera->storageFolder, wcsnlen(camera->storageFolder, 1023)));
    return 0;
}

void IpCameraDevice::GetSettings(DeviceSettings& record) {
    record.SetDeviceType(kDeviceIpCamera);
    const CameraConnection connection = CopyConnection();
    record.SetCameraPort(connection.port);
    record.SetCameraHost(connection.host);
    record.SetCameraUser(connection.user);
    record.SetCameraPassword(connection.password);
    WriteSharedSettings(record, /*masks=*/true);
}

void IpCameraDevice::SetSettings(const DeviceSettings& record) {
    // The credentials and the display name stay as Init made them from the same record.
    connection_.Write([&record](CameraConnection& connection) {
        connection.port = record.GetCameraPort();
        connection.host = record.GetCameraHost();
        connection.user = record.GetCameraUser();
        connection.password = record.GetCameraPassword();
    });
    ApplySharedSettings(record, /*masks=*/true);
}

int IpCameraDevice::Start() {
    std::lock_guard<CriticalSection> lock(reader_.lock);
    if (reader_.running == 1) return 1;
    // A reader that ended by itself has cleared running and has at most its last posts left: wait for them.
    reader_.worker.Join();
    try {
        // Set before the thread exists and cleared by the thread as it ends, so that a second Start never
        // waits for a reader that is still running.
        reader_.running = 1;
        if (reader_.worker.Start([this](StopFlag& stop) { RunReader(stop); })) return 1;
    } catch (const std::system_error& error) {
        LogError(kComponent, NameForLog() + ": no thread to read the camera: " + error.what());
    }
    reader_.running = 0;
    return 0;
}

int IpCameraDevice::Stop() {
    StopDetection();
    StopAlarm();
    reader_.worker.Stop();
    return 1;
}

int IpCameraDevice::GetFriendlyName(wchar_t* buffer, int count) { return CopyDisplayName(buffer, count); }
int IpCameraDevice::SetFriendlyName(std::wstring_view text) { return StoreDisplayName(text); }
int IpCameraDevice::GetDeviceKey(wchar_t* buffer, int count) { return CopyDeviceKey(buffer, count); }
int IpCameraDevice::SetDeviceKey(std::wstring_view text) { return StoreDeviceKey(text); }
int IpCameraDevice::HandleGraphEvents() { return 0; }
int IpCameraDevice::ShowPropertyPages(HWND) { return 0; }

int IpCameraDevice::PanLeft(int start, int milliseconds) {
    return StartPtzCommand(start != 0 ? kPanLeftStart : kPanLeftStop, milliseconds);
}
int IpCameraDevice::PanRight(int start, int milliseconds) {
    return StartPtzCommand(start != 0 ? kPanRightStart : kPanRightStop, milliseconds);
}
int IpCameraDevice::TiltUp(int start, int milliseconds) {
    return StartPtzCommand(start != 0 ? kTiltUpStart : kTiltUpStop, milliseconds);
}
int IpCameraDevice::TiltDown(int start, int milliseconds) {
    return StartPtzCommand(start != 0 ? kTiltDownStart : kTiltDownStop, milliseconds);
}

int IpCameraDevice::StartPtzCommand(int command, int32_t durationMs) {
    lastPtz_.Write([command, durationMs](PtzCommand& last) { last = {command, durationMs}; });
    // The thread gets its own copy of the connection before it starts, so the device may be stopped at any
    // time; the group refuses a thread only while the device is being destroyed.
    CameraConnection connection = CopyConnection();
    try {
        return ptzThreads_.Start([connection, command, durationMs](StopFlag& stop) {
            RunPtzCommand(connection, command, durationMs, stop);
        }) ? 1 : 0;
    } catch (const std::system_error& error) {
        LogError(kComponent, NameForLog() + ": no thread to move the camera: " + error.what());
        return 0;
    }
}

int32_t IpCameraDevice::GetLastPtzCommand() { return lastPtz_.Get().command; }

int32_t IpCameraDevice::GetLastPtzDuration() { return lastPtz_.Get().durationMs; }

// The camera's own values are always made from the level: the default request (level 0) sets it to 0.
int IpCameraDevice::GetBrightness(int) { return GetCameraBrightness(CopyConnection()); }
int IpCameraDevice::SetBrightness(int level, int) { return SetCameraBrightness(CopyConnection(), level); }
int IpCameraDevice::GetContrast(int) { return GetCameraContrast(CopyConnection()); }
int IpCameraDevice::SetContrast(int level, int) { return SetCameraContrast(CopyConnection(), level); }

}  // namespace kestrova
