#pragma once
// Camera-side controls of the IP camera kind: brightness and contrast read and set through the camera's CGI
// requests, exchanged as levels 0..25, and the pan/tilt commands with their timed stop.

#include <cstdint>
#include <string>

#include "engine/ipcam/camera_request.h"
#include "platform/base/thread.h"

namespace kestrova {

// The camera value that follows `key` in a reply holding "200 OK": at most three characters from the first
// digit after the key's first occurrence, read as a decimal number; -1 when there is none.
[[nodiscard]] int ParseCameraValue(const std::string& reply, const char* key);

// Each runs one exchange on the caller's thread and returns (level << 16) | 1, or 0 on failure.
[[nodiscard]] int GetCameraBrightness(const CameraConnection& connection);
[[nodiscard]] int GetCameraContrast(const CameraConnection& connection);
[[nodiscard]] int SetCameraBrightness(const CameraConnection& connection, int level);
[[nodiscard]] int SetCameraContrast(const CameraConnection& connection, int level);

// Sends `command`; once the camera accepted it and `durationMs` is not 0, waits that long on the layer's
// clock and sends the command's stop partner. At most four replies without "200 OK" are borne in all. A
// stop requested on `stop` cuts the wait short: the stop partner goes at once, so the camera never keeps
// turning, and each exchange is bounded by the connection's time-outs.
void RunPtzCommand(const CameraConnection& connection, int command, int32_t durationMs, StopFlag& stop);

}  // namespace kestrova
