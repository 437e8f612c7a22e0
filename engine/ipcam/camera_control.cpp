/*
 * Reads and sets the camera's brightness and contrast and runs pan/tilt commands, each over plain
 * HTTP exchanges built by camera_request.h with paths from camera_model. A get fetches the
 * parameters page and parses one value; a set sends the control path and checks that the reply
 * accepts it; both convert between camera values and levels 0..25 and pack the level with
 * LevelResult. RunPtzCommand loops over fresh connections until a command (and, after its
 * duration, the stop partner) is accepted, a connection or reply fails, or four replies refuse it.
 */
#include "engine/ipcam/camera_control.h"

#include <cstring>
#include <memory>
#include <vector>

#include "engine/ipcam/camera_model.h"

namespace kestrova {
namespace {

constexpr int32_t kParamsTimeoutSeconds = 2;
constexpr uint32_t kParamsShutdownMs = 2;
constexpr int kReplyCapacity = 102400;
constexpr int kPtzAttempts = 4;
constexpr const char* kAccepted = "200 OK";

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// One request for `path` and its whole reply; false when connecting, sending or receiving failed.
bool ExchangeWithCamera(const CameraConnection& connection, const std::string& path, std::string* reply) {
    std::unique_ptr<TcpSocket> socket = ConnectCamera(connection.host, connection.port, kParamsTimeoutSeconds);
    if (!socket) return false;
    bool answered = false;
    const std::string request = BuildCameraRequest(path, connection.host, connection.credentials);
    if (SendCameraRequest(*socket, request, kParamsTimeoutSeconds) != 0) {
        // The reply is cut at kReplyCapacity bytes, and the connection is ended on every path,
        // whether or not the send or receive worked.
        std::vector<char> buffer(kReplyCapacity);
        const int received = socket->ReceiveHttpResponse(buffer.data(), kReplyCapacity, kParamsTimeoutSeconds);
        if (received > 0) {
            reply->assign(buffer.data(), static_cast<size_t>(received));
            answered = true;
        }
    }
    EndCameraExchange(socket, kParamsShutdownMs);
    return answered;
}

// The low bit marks success, so level 0 still gives a nonzero result: level 12 gives 0xC0001.
int LevelResult(int level) { return (level << 16) | 1; }

int GetCameraLevel(const CameraConnection& connection, const char* key, bool zeroFails) {
    std::string reply;
    if (!ExchangeWithCamera(connection, kCameraParamsPath, &reply)) return 0;
    const int value = ParseCameraValue(reply, key);
    // Below 0 means the key or "200 OK" was missing; with `zeroFails` a reading of 0 fails too. A
    // value of 100 gives level 9.
    if (value < 0 || (value == 0 && zeroFails)) return 0;
    return LevelResult(CameraValueToLevel(value));
}

int SetCameraLevel(const CameraConnection& connection, int param, int level, bool zeroFails) {
    const int value = LevelToCameraValue(level);
    char path[kCameraPathCapacity];
    BuildCameraControlPath(param, value, path);
    std::string reply;
    if (!ExchangeWithCamera(connection, path, &reply)) return 0;
    if (!Contains(reply, kAccepted) || !Contains(reply, "result=\"ok\"")) return 0;
    // The level returned is derived from the value sent, not read back: level 3 is sent as 31 and
    // confirmed as 3.
    const int confirmed = CameraValueToLevel(value);
    return confirmed == 0 && zeroFails ? 0 : LevelResult(confirmed);
}

}  // namespace

int ParseCameraValue(const std::string& reply, const char* key) {
    const size_t at = reply.find(key);
    // "200 OK" may appear anywhere in the reply, and only the key's first occurrence is looked at.
    if (!Contains(reply, kAccepted) || at == std::string::npos) return -1;
    const size_t digit = reply.find_first_of("0123456789", at + std::strlen(key));
    if (digit == std::string::npos) return -1;
    int value = 0;
    // Reads at most three digits: "vbright=1234" gives 123.
    for (size_t i = digit; i < reply.size() && i < digit + 3 && reply[i] >= '0' && reply[i] <= '9'; ++i) {
        value = value * 10 + (reply[i] - '0');
    }
    return value;
}

int GetCameraBrightness(const CameraConnection& connection) {
    return GetCameraLevel(connection, "vbright", /*zeroFails=*/true);
}

int GetCameraContrast(const CameraConnection& connection) {
    return GetCameraLevel(connection, "vcontrast", /*zeroFails=*/false);
}

int SetCameraBrightness(const CameraConnection& connection, int level) {
    return SetCameraLevel(connection, kBrightnessParam, level, /*zeroFails=*/false);
}

int SetCameraContrast(const CameraConnection& connection, int level) {
    return SetCameraLevel(connection, kContrastParam, level, /*zeroFails=*/true);
}

void RunPtzCommand(const CameraConnection& connection, int command, int32_t durationMs, StopFlag& stop) {
    // A negative connect time-out gives no wait at all on shutdown.
    const uint32_t shutdownMs = static_cast<uint32_t>(std::max(connection.connectTimeout, 0));
    std::vector<char> reply(kReplyCapacity);
    int refused = 0;
    // `refused` counts only replies without "200 OK"; the fourth one ends the loop.
    while (refused < kPtzAttempts) {
        std::unique_ptr<TcpSocket> socket = ConnectCamera(connection.host, connection.port, connection.connectTimeout);
        // A camera that cannot be reached ends the command at once, with no retry.
        if (!socket) return;
        char path[kCameraPathCapacity];
        BuildPtzPath(command, path);
        const std::string request = BuildCameraRequest(path, connection.host, connection.credentials);
        int received = 0;
        if (SendCameraRequest(*socket, request, connection.connectTimeout) != 0) {
            // Zeroing the buffer and receiving one byte less than its size keeps the reply
            // terminated for strstr.
            std::memset(reply.data(), 0, reply.size());
            received = socket->Receive(reply.data(), kReplyCapacity - 1, connection.receiveTimeout);
        }
        const bool accepted = received > 0 && std::strstr(reply.data(), kAccepted) != nullptr;
        EndCameraExchange(socket, shutdownMs);
        if (received <= 0) return;
        if (accepted && durationMs == 0) return;
        if (accepted) {
            // Returns early when a stop is requested, so the stop partner goes out at once;
            // clearing the duration makes the partner's acceptance end the loop.
            stop.SleepUnlessStopped(static_cast<uint32_t>(std::max(durationMs, 0)));
            durationMs = 0;
            command = PtzStopPartner(command);
        } else {
            ++refused;
        }
    }
}

}  // namespace kestrova
