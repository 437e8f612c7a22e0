#pragma once
// The settings of an IP camera that a benchmark points at a fake camera on this machine: 640 x 480, the
// time-outs a user's camera has, its notices to `window`.

#include <cstdio>

#include "engine/frame_size.h"
#include "engine/ipcam/ip_camera_device.h"
#include "platform/ui/types.h"

namespace kestrova::bench {

inline IpCameraParams LoopbackCameraParams(int port, HWND window) {
    IpCameraParams params;
    std::snprintf(params.host, sizeof(params.host), "127.0.0.1");
    params.port = port;
    params.connectTimeout = 5;
    params.receiveTimeout = 5;
    params.frameSize = StoredFrameSize(FrameSize::k640x480);
    params.notifyWindow = window;
    return params;
}

}  // namespace kestrova::bench
