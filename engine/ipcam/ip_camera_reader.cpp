// The reader thread of the IP camera: it finds the camera's stream, then hands each JPEG part that can make a
// frame to the device, which decodes it when the frame is read, until it is stopped. A camera streams once a
// part has made a frame. A stream that ends after the camera has streamed is asked for again after growing
// pauses; one that never streamed ends the reader.

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/frame_size.h"
#include "engine/ipcam/camera_model.h"
#include "engine/ipcam/host_redirect.h"
#include "engine/ipcam/ip_camera_device.h"
#include "engine/ipcam/picture_size_memo.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/imaging/bitmap.h"

namespace kestrova {
namespace {

// A reply head may take up to kReplyCapacity bytes; the stream is read in blocks of kReceiveBlock, which the
// parser puts together, so the block's size changes nothing but the number of receives.
constexpr int kReplyCapacity = 500000;
constexpr int kReceiveBlock = 64 * 1024;
constexpr const char* kHeadEnd = "\r\n\r\n";
constexpr char kComponent[] = "ip camera";

// The pauses before the attempts to get a lost stream back double from the first up to the longest, which then
// repeats: a camera that reboots is back within seconds, one that is off for hours is asked twice a minute.
constexpr uint32_t kFirstReconnectPauseMs = 1000;
constexpr uint32_t kLongestReconnectPauseMs = 30000;
// A stream that sends nothing for this many receive time-outs is taken for lost. Cameras pause between
// frames, and a busy network may hold a frame back for longer than one time-out.
constexpr int kSilentReceiveTimeOuts = 3;

uint32_t ReconnectPauseMs(int failedAttempts) {
    uint32_t pause = kFirstReconnectPauseMs;
    for (int i = 0; i < failedAttempts && pause < kLongestReconnectPauseMs; ++i) pause *= 2;
    return std::min(pause, kLongestReconnectPauseMs);
}

// A host text made of digits and dots only is an address: no redirect probe is needed.
bool IsNumericHost(const std::string& host) {
    return host.find_first_not_of("0123456789.") == std::string::npos;
}

// The size of frame the device keeps for a picture of `width` x `height`: the chosen frame size, or for
// another setting the picture's own size when it is one of the two. False when there is none.
bool FrameSizeFor(int frameSize, int width, int height, int* frameWidth, int* frameHeight) {
    if (const std::optional<PixelSize> chosen = PixelSizeOfStored(frameSize)) {
        *frameWidth = chosen->width;
        *frameHeight = chosen->height;
        return true;
    }
    const PixelSize small = PixelSizeOf(FrameSize::k320x240), large = PixelSizeOf(FrameSize::k640x480);
    if ((width == small.width && height == small.height) || (width == large.width && height == large.height)) {
        *frameWidth = width;
        *frameHeight = height;
        return true;
    }
    return false;
}

// The frame a received picture makes, read from its header: false when it makes none (no readable size, smaller
// than the frame size, or too large to decode before it is cut).
bool FrameShapeFor(PictureSizeMemo& sizes, const uint8_t* jpeg, size_t size, int frameSize, int flip,
                   FrameShape* shape) {
    int pictureWidth = 0;
    int pictureHeight = 0;
    if (!sizes.Read(jpeg, size, &pictureWidth, &pictureHeight) ||
        !FrameSizeFor(frameSize, pictureWidth, pictureHeight, &shape->width, &shape->height)) {
        return false;
    }
    shape->flip = flip != 0;
    // A larger picture is decoded whole before it is cut, so it must be one the imaging layer can hold.
    return pictureWidth >= shape->width && pictureHeight >= shape->height &&
           pictureWidth <= imaging::Bitmap::kMaxSide && pictureHeight <= imaging::Bitmap::kMaxSide &&
           int64_t(pictureWidth) * pictureHeight <= imaging::Bitmap::kMaxPixels;
}

}  // namespace

struct IpCameraDevice::ReaderRun {
    CameraConnection configured;  // as the device had it when the reader started
    CameraConnection connection;  // what the requests use: a redirect moves it for the rest of the attempt
    int frameSize = 2;
    int flipVertical = 0;
    HWND notifyWindow = nullptr;
    uint32_t shutdownMs = 0;  // every exchange waits as many milliseconds as the connect time-out has seconds
    std::unique_ptr<TcpSocket> stream;
    std::string streamStart;  // bytes that came after the stream reply's head
    std::vector<char> buffer = std::vector<char>(kReceiveBlock);
    std::vector<uint8_t> jpeg;  // a received part on its way to the device
    PictureSizeMemo pictureSizes;
    bool streamed = false;   // a part made a frame since power-on: from then on a lost stream is sought
    bool lost = false;       // the stream was lost and no part made a frame since
    int failedAttempts = 0;  // attempts to get a lost stream back since the last part that made a frame

    // Receives the reply to a request up to the end of its head (a camera may send it in pieces, and a stop
    // request ends the wait); the receive result when nothing came at all.
    int ReceiveReplyHead(TcpSocket& socket, std::string* reply, const StopFlag& stop) {
        reply->clear();
        for (;;) {
            const int wanted = std::min(kReceiveBlock, kReplyCapacity - int(reply->size()));
            const int received = socket.Receive(buffer.data(), wanted, connection.receiveTimeout);
            if (received <= 0) return reply->empty() ? received : int(reply->size());
            reply->append(buffer.data(), static_cast<size_t>(received));
            if (reply->find(kHeadEnd) != std::string::npos || reply->size() >= size_t(kReplyCapacity) ||
                stop.Requested()) {
                return int(reply->size());
            }
        }
    }
};

void IpCameraDevice::RunReader(StopFlag& stop) {
    ReaderRun run;
    run.configured = CopyConnection();
    run.connection = run.configured;
    run.frameSize = GetFrameSize();
    run.flipVertical = GetFlipVertical();
    run.notifyWindow = GetNotifyWindow();
    run.shutdownMs = static_cast<uint32_t>(std::max(run.connection.connectTimeout, 0));
    SetStateBits(kStatePowered);

    // A camera that never streams ends the reader, so that wrong settings show at once.
    bool streaming = FindStream(run, stop);
    while (streaming) {
        const StreamEnd end = ReadFrames(run, stop);
        EndCameraExchange(run.stream, run.shutdownMs);
        if (end == StreamEnd::kStopped || !run.streamed) break;
        streaming = RegainStream(run, end, stop);
    }

    frames_.DropFrame();
    {
        std::lock_guard<CriticalSection> lock(reader_.lock);
        reader_.running = 0;
    }
    ClearStateBits(kStatePowered);
    Notify(run.notifyWindow, kNotifyFrame, 0);
}

bool IpCameraDevice::FindStream(ReaderRun& run, const StopFlag& stop) {
    const bool probe = !IsNumericHost(run.connection.host);
    for (int family = 0; family < kCameraFamilyCount && !stop.Requested(); ++family) {
        if ((probe && !ProbeRedirect(run, stop)) || !RequestFrameSize(run)) return false;
        switch (RequestStream(run, family, stop)) {
            case StreamReply::kStreaming:
                return true;
            case StreamReply::kFailed:
                return false;
            case StreamReply::kRefused:
                break;
        }
    }
    return false;
}

bool IpCameraDevice::RegainStream(ReaderRun& run, StreamEnd end, StopFlag& stop) {
    if (run.lost) {
        ++run.failedAttempts;  // the stream found last time ended before its first part
    } else {
        run.lost = true;
        const char* reason = end == StreamEnd::kClosed   ? "it closed its stream"
                             : end == StreamEnd::kSilent ? "it fell silent"
                                                         : "it sent a malformed part";
        LogWarning(kComponent, NameForLog() + ": camera lost (" + reason + "), asking for its stream again");
        // Detection, the schedule and a recording go on as with a camera that sends nothing; the display
        // and the web page show no picture rather than the last one as if it were live.
        frames_.DropFrame();
        frames_.RemoveWebSnapshot();
        Notify(run.notifyWindow, kNotifyFrame, 0);
    }
    for (;;) {
        if (!stop.SleepUnlessStopped(ReconnectPauseMs(run.failedAttempts))) return false;
        // Each attempt starts from the address as the user gave it, which may redirect elsewhere by now.
        run.connection = run.configured;
        if (FindStream(run, stop)) return true;
        ++run.failedAttempts;
    }
}

bool IpCameraDevice::ProbeRedirect(ReaderRun& run, const StopFlag& stop) {
    const HostAndPath split = SplitHostText(run.connection.host);
    std::unique_ptr<TcpSocket> socket =
        ConnectCamera(split.host, run.connection.port, run.connection.connectTimeout);
    if (!socket) return false;
    // The probe asks without authorization; its path keeps its "/", so "/a" asks for "//a".
    const std::string request = BuildCameraRequest(split.path, split.host, kNoCredentials);
    if (SendCameraRequest(*socket, request, run.connection.receiveTimeout) == 0) {
        EndCameraExchange(socket, run.shutdownMs);
        return false;
    }
    std::string reply;
    run.ReceiveReplyHead(*socket, &reply, stop);
    EndCameraExchange(socket, run.shutdownMs);
    std::string host;
    int port = 0;
    if (ParseRedirect(reply, &host, &port)) {
        // The camera lives elsewhere for the rest of this run; it stays plain HTTP whatever the scheme.
        run.connection.host = host;
        run.connection.port = port;
    }
    return true;
}

bool IpCameraDevice::RequestFrameSize(ReaderRun& run) {
    std::unique_ptr<TcpSocket> socket =
        ConnectCamera(run.connection.host, run.connection.port, run.connection.connectTimeout);
    if (!socket) return false;
    char path[kCameraPathCapacity];
    BuildFrameSizePath(run.frameSize, path);
    const std::string request = BuildCameraRequest(path, run.connection.host, run.connection.credentials);
    const bool sent = SendCameraRequest(*socket, request, run.connection.receiveTimeout) != 0;
    // The reply is not examined.
    if (sent) socket->Receive(run.buffer.data(), kReceiveBlock, run.connection.receiveTimeout);
    EndCameraExchange(socket, run.shutdownMs);
    return sent;
}

IpCameraDevice::StreamReply IpCameraDevice::RequestStream(ReaderRun& run, int family, const StopFlag& stop) {
    run.streamStart.clear();
    run.stream = ConnectCamera(run.connection.host, run.connection.port, run.connection.connectTimeout);
    if (!run.stream) return StreamReply::kFailed;
    char path[kCameraPathCapacity];
    BuildStreamPath(family, run.frameSize, path);
    const std::string request = BuildCameraRequest(path, run.connection.host, run.connection.credentials);
    std::string reply;
    if (SendCameraRequest(*run.stream, request, run.connection.receiveTimeout) == 0 ||
        run.ReceiveReplyHead(*run.stream, &reply, stop) <= 0) {
        EndCameraExchange(run.stream, run.shutdownMs);
        return StreamReply::kFailed;
    }
    const size_t headEnd = reply.find(kHeadEnd);
    const std::string head = reply.substr(0, headEnd);
    if (head.find("200 OK") == std::string::npos) {
        EndCameraExchange(run.stream, run.shutdownMs);
        return StreamReply::kRefused;
    }
    // The first parts may have come with the head.
    if (headEnd != std::string::npos) run.streamStart = reply.substr(headEnd + std::strlen(kHeadEnd));
    return StreamReply::kStreaming;
}

IpCameraDevice::StreamEnd IpCameraDevice::ReadFrames(ReaderRun& run, StopFlag& stop) {
    MjpegStreamParser parser([&](const uint8_t* jpeg, size_t size) { TakeJpeg(run, parser, jpeg, size); });
    auto result = parser.Feed(reinterpret_cast<const uint8_t*>(run.streamStart.data()), run.streamStart.size());
    // One system call a block: the socket's own time-out ends a receive that waits too long.
    const int32_t wait =
        run.stream->TimeOutReceives(run.connection.receiveTimeout) ? -1 : run.connection.receiveTimeout;
    const uint64_t silenceLimitMs =
        uint64_t(std::max(run.connection.receiveTimeout, 1)) * 1000 * kSilentReceiveTimeOuts;
    uint64_t heardMs = GetClock().Milliseconds();
    while (result == MjpegStreamParser::Result::kContinue) {
        if (stop.Requested()) return StreamEnd::kStopped;
        const int received = run.stream->Receive(run.buffer.data(), kReceiveBlock, wait);
        if (received > 0) {
            heardMs = GetClock().Milliseconds();
            result = parser.Feed(reinterpret_cast<const uint8_t*>(run.buffer.data()), size_t(received));
        } else if (run.stream->PeerClosed()) {
            return StreamEnd::kClosed;
        } else if (run.streamed && GetClock().Milliseconds() - heardMs >= silenceLimitMs) {
            // Before its first frame a silent camera is waited for as long as it takes; after it, silence is a
            // camera that went away without closing (a power cut, a dropped network).
            return StreamEnd::kSilent;
        }
    }
    return StreamEnd::kMalformed;
}

void IpCameraDevice::TakeJpeg(ReaderRun& run, MjpegStreamParser& parser, const uint8_t* jpeg, size_t size) {
    CapturedFrame frame;
    if (!FrameShapeFor(run.pictureSizes, jpeg, size, run.frameSize, run.flipVertical, &frame.shape)) return;
    // Only a part that makes a frame counts as streaming: a camera whose parts never fit is no camera that
    // came back, and asking it again at once would only repeat the same parts.
    run.streamed = true;
    run.failedAttempts = 0;
    if (run.lost) {
        run.lost = false;
        LogWarning(kComponent, NameForLog() + ": camera back, streaming again");
    }
    // The part's buffer goes to the device as it is, and the device's spare buffer comes back for later parts.
    parser.SwapBody(run.jpeg);
    frame.form = CapturedFrame::Form::kJpeg;
    frame.bytes = run.jpeg.data();
    frame.size = run.jpeg.size();
    frame.handOver = &run.jpeg;
    frames_.PublishFrame(frame, run.notifyWindow);
}

}  // namespace kestrova
