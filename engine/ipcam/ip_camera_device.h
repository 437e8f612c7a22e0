#pragma once
// The IP camera: a network camera that serves its pictures as an HTTP multipart stream of JPEG parts. While
// it is powered, one reader thread holds the stream connection and publishes each part as the newest frame
// (cropped to the frame size, flipped as the option says, privacy cells black when it is decoded, which is
// when the frame is read or at once while the device is shown). Brightness, contrast and pan/tilt are requests
// of their own.
//
// A camera that has streamed since the device was powered and then closes its stream, falls silent or sends
// a malformed part is lost, not gone: the device stays powered without a frame and the reader asks for the
// stream again after growing pauses until it comes back or the device is stopped. One that never streamed
// ends the reader, so that wrong settings show at once as a device that is not powered.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/device.h"
#include "engine/device_workers.h"
#include "engine/ipcam/camera_request.h"
#include "engine/ipcam/mjpeg_stream_parser.h"
#include "platform/base/guarded.h"
#include "platform/base/thread.h"

namespace kestrova {

// The creation record of an IP camera, zero-filled by its creator.
struct IpCameraParams : DeviceParams {
    int32_t port = 0;
    char host[256] = {};      // UTF-8: a dotted address, a host name, or a text with "http://" and a path
    char user[256] = {};      // UTF-8, may be empty
    char password[256] = {};  // UTF-8, may be empty
    int32_t connectTimeout = 0;  // whole seconds
    int32_t receiveTimeout = 0;  // whole seconds
    int32_t frameSize = 0;       // 1 = 320 x 240, 2 = 640 x 480
    HWND displayWindow = nullptr;
    HWND notifyWindow = nullptr;
    wchar_t storageFolder[1024] = {};
};

class IpCameraDevice : public Device {
public:
    IpCameraDevice();
    ~IpCameraDevice() override;

    int GetType() override;
    int Init(const DeviceParams* params) override;
    void GetSettings(DeviceSettings& record) override;
    void SetSettings(const DeviceSettings& record) override;
    int Start() override;
    int Stop() override;
    int GetFriendlyName(wchar_t* buffer, int count) override;
    int SetFriendlyName(std::wstring_view text) override;
    int GetDeviceKey(wchar_t* buffer, int count) override;
    int SetDeviceKey(std::wstring_view text) override;
    int HandleGraphEvents() override;
    int PanLeft(int start, int milliseconds) override;
    int PanRight(int start, int milliseconds) override;
    int TiltUp(int start, int milliseconds) override;
    int TiltDown(int start, int milliseconds) override;
    int GetBrightness(int useDefault) override;
    int SetBrightness(int level, int useDefault) override;
    int GetContrast(int useDefault) override;
    int SetContrast(int level, int useDefault) override;
    int ShowPropertyPages(HWND owner) override;

    // The last pan/tilt command asked for and its duration in milliseconds.
    int32_t GetLastPtzCommand();
    int32_t GetLastPtzDuration();

private:
    // What one run of the reader works with, copied when it starts.
    struct ReaderRun;
    enum class StreamReply { kStreaming, kRefused, kFailed };
    // Why a stream that was found stopped giving parts.
    enum class StreamEnd { kStopped, kClosed, kSilent, kMalformed };

    CameraConnection CopyConnection() const { return connection_.Get(); }
    int StartPtzCommand(int command, int32_t durationMs);

    void RunReader(StopFlag& stop);
    // The camera's request sequence: the redirect probe, the frame-size request and the families in order;
    // true with run.stream open on the first family that streams.
    bool FindStream(ReaderRun& run, const StopFlag& stop);
    // After a lost stream: no frame meanwhile, then FindStream again after each pause until it streams (true)
    // or the reader is stopped (false).
    bool RegainStream(ReaderRun& run, StreamEnd end, StopFlag& stop);
    bool ProbeRedirect(ReaderRun& run, const StopFlag& stop);
    bool RequestFrameSize(ReaderRun& run);
    StreamReply RequestStream(ReaderRun& run, int family, const StopFlag& stop);
    StreamEnd ReadFrames(ReaderRun& run, StopFlag& stop);
    void TakeJpeg(ReaderRun& run, MjpegStreamParser& parser, const uint8_t* jpeg, size_t size);

    // The last pan/tilt command asked for.
    struct PtzCommand {
        int32_t command = 0;
        int32_t durationMs = 0;
    };

    // The connection settings (UTF-8, each text at most 255 bytes), under their own lock.
    Guarded<CameraConnection> connection_;
    // The stream reader and its running flag, under the reader's lock.
    WorkerThread reader_;
    Guarded<PtzCommand> lastPtz_;
    // One thread per pan/tilt command, several at once, each on its own copy of the connection. The device
    // joins them as it goes: a timed stop still waiting is sent at once.
    ThreadGroup ptzThreads_;
};

}  // namespace kestrova
