/*
 * Builds the CGI paths the IP camera kind sends (stream, pan/tilt, frame size and control
 * parameters) for the four camera families, and converts between levels 0..25 and the camera's
 * values. Each builder formats into a local buffer and hands the result to Emit, which copies it
 * out only when the caller gives a buffer, so passing null just measures the path.
 */
#include "engine/ipcam/camera_model.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/frame_size.h"

namespace kestrova {
namespace {

struct CameraFamily {
    const char* path;
    const char* smallQuery;  // frame size 1, 320 x 240
    const char* largeQuery;  // frame size 2, 640 x 480
};

// Indexed by the family number that BuildStreamPath checks.
constexpr CameraFamily kFamilies[kCameraFamilyCount] = {
    {"videostream.cgi", "?resolution=8", "?resolution=32"},
    {"video.cgi", "?resolution=qvga", "?resolution=vga"},
    {"axis-cgi/mjpg/video.cgi", "?resolution=320x240", "?resolution=640x480"},
    {"axis-cgi/mjpg/mjpeg.cgi", "?resolution=qvga", "?resolution=vga"},
};

// Hands a formatted path to the caller: copied into `out` when it is given; returns its length.
int Emit(const char* path, int length, char* out) {
    // snprintf gives a negative length on an encoding error, which is reported as 0.
    if (length < 0) return 0;
    if (out != nullptr) std::snprintf(out, kCameraPathCapacity, "%s", path);
    return length;
}

}  // namespace

int BuildStreamPath(int family, int frameSize, char* out) {
    if (family < 0 || family >= kCameraFamilyCount) return 0;
    const CameraFamily& f = kFamilies[family];
    const std::optional<FrameSize> size = FrameSizeFromStored(frameSize);
    // A stored frame size naming neither size leaves the query off. Family 1 with size 2 gives
    // "video.cgi?resolution=vga".
    const char* query = !size ? "" : *size == FrameSize::k320x240 ? f.smallQuery : f.largeQuery;
    char path[kCameraPathCapacity];
    return Emit(path, std::snprintf(path, sizeof(path), "%s%s", f.path, query), out);
}

int BuildPtzPath(int command, char* out) {
    char path[kCameraPathCapacity];
    // A command outside the pan/tilt range sends the bare path without a command.
    if (command < kTiltUpStart || command > kPanRightStop) {
        return Emit(path, std::snprintf(path, sizeof(path), "decoder_control.cgi"), out);
    }
    return Emit(path, std::snprintf(path, sizeof(path), "decoder_control.cgi?command=%i", command), out);
}

// Even commands start a move and are followed by their odd stop: 0 gives 1, and an odd command
// stays as it is.
int PtzStopPartner(int command) { return command % 2 == 0 ? command + 1 : command; }

int BuildFrameSizePath(int frameSize, char* out) {
    char path[kCameraPathCapacity];
    // The comparison prints 1 for 320 x 240 and 0 for 640 x 480 or an unknown size.
    return Emit(path, std::snprintf(path, sizeof(path), "camera_control.cgi?param=0&value=%i",
                                        FrameSizeFromStored(frameSize) == FrameSize::k320x240),
                out);
}

int BuildCameraControlPath(int param, int value, char* out) {
    char path[kCameraPathCapacity];
    return Emit(path, std::snprintf(path, sizeof(path), "camera_control.cgi?param=%i&value=%i", param, value), out);
}

// Rounds up, so a level survives the way back: level 3 gives 31.
int LevelToCameraValue(int level) { return static_cast<int>(std::ceil(level * 10.2)); }

// Truncates: 31 gives 3, and 100 gives 9.
int CameraValueToLevel(int value) { return static_cast<int>(value * 0.09803921568627451); }

}  // namespace kestrova
