/*
 * Serves each loopback connection by reading its request head, recording it under `mutex_` and
 * waking `WaitForRequests`, then choosing the reply by path: a canned text, a 401 for a refused
 * stream family, or a multipart JPEG stream. Setters write under the same mutex, and each
 * connection copies what it needs under the lock, so a change reaches connections served after it.
 * A stream connection sits in `openStreams_` from start to end, which lets `CloseStreams` shut it
 * down. `SendAll` does all the writing, in pieces when paced, and gives up when a send fails or
 * the server stops.
 */
#include "tests/peers/fakecam/fake_camera.h"

#include <sys/socket.h>

#include <algorithm>


namespace kestrova::testing {
namespace {

// The stream paths of the four families, as a camera of each family serves them.
constexpr const char* kFamilyPaths[] = {"/videostream.cgi", "/video.cgi", "/axis-cgi/mjpg/video.cgi",
                                        "/axis-cgi/mjpg/mjpeg.cgi"};
// Named once in the stream's Content-Type and again, after "--", before every part.
constexpr const char* kBoundary = "kestrovaframe";

// A search starting at position 0 can only match there, so this is a prefix test: "/video.cgi?x"
// starts with "/video.cgi".
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Takes the text between the first space and " HTTP/": "GET /video.cgi?a=1 HTTP/1.0" gives
// "/video.cgi?a=1"; a head lacking either gives an empty path.
std::string PathOf(const std::string& head) {
    const size_t start = head.find(' ');
    const size_t end = head.find(" HTTP/");
    if (start == std::string::npos || end == std::string::npos || end < start) return std::string();
    return head.substr(start + 1, end - start - 1);
}

// The query is dropped and the rest must equal a family path exactly: "/video.cgi?a=1" gives 1,
// "/video.cgix" gives -1.
int FamilyOf(const std::string& path) {
    const std::string bare = path.substr(0, path.find('?'));
    for (int family = 0; family < 4; ++family) {
        if (bare == kFamilyPaths[family]) return family;
    }
    return -1;
}

// Waits until the client closes its side (or the camera shuts the connection down).
void WaitForClientClose(int connection) {
    // recv returns 0 on an orderly close and a negative value on error, including after
    // `shutdown`; either ends the loop, and what the client sends meanwhile is discarded.
    char buffer[4096];
    while (recv(connection, buffer, sizeof(buffer), 0) > 0) {
    }
}

}  // namespace

// `Serve` runs for each connection the server hands over; `server_` is the last member, so every
// field it reads already exists.
FakeCamera::FakeCamera(const std::string& address)
    : server_(address, 16, "the fake camera", [this](int connection) { Serve(connection); }) {}

void FakeCamera::RefuseFamilies(std::vector<int> families) {
    std::lock_guard<std::mutex> guard(mutex_);
    refusedFamilies_ = std::move(families);
}

void FakeCamera::RedirectTo(const std::string& location) {
    std::lock_guard<std::mutex> guard(mutex_);
    redirectLocation_ = location;
}

void FakeCamera::SetParamsBody(const std::string& body) {
    std::lock_guard<std::mutex> guard(mutex_);
    paramsBody_ = body;
}

void FakeCamera::SetControlReply(const std::string& reply) {
    std::lock_guard<std::mutex> guard(mutex_);
    controlReply_ = reply;
}

void FakeCamera::SetPtzReply(const std::string& reply) {
    std::lock_guard<std::mutex> guard(mutex_);
    ptzReply_ = reply;
}

void FakeCamera::SetFrames(std::vector<std::string> jpegs, int repeat) {
    std::lock_guard<std::mutex> guard(mutex_);
    frames_ = std::move(jpegs);
    repeat_ = repeat;
}

void FakeCamera::SetRawStream(const std::string& bytes) {
    std::lock_guard<std::mutex> guard(mutex_);
    rawStream_ = bytes;
    // Nothing clears `raw_`, so once set, every later stream uses `rawStream_`; `repeat_` still
    // applies, and 0 resends the raw bytes until the client goes away.
    raw_ = true;
}

void FakeCamera::SetDelivery(size_t pieceSize, std::chrono::milliseconds pause) {
    std::lock_guard<std::mutex> guard(mutex_);
    pieceSize_ = pieceSize;
    pause_ = pause;
}

void FakeCamera::SetAfterFrames(AfterFrames after) {
    std::lock_guard<std::mutex> guard(mutex_);
    after_ = after;
}

std::string FakeCamera::StreamBytes() const {
    std::lock_guard<std::mutex> guard(mutex_);
    // Two frames with repeat 2 give the head and then four parts, each "--kestrovaframe", its two
    // headers, a blank line, the JPEG and "\r\n". A repeat of 0 or less still builds one round.
    std::string bytes = "HTTP/1.0 200 OK\r\nContent-Type: multipart/x-mixed-replace;boundary=" +
                        std::string(kBoundary) + "\r\n\r\n";
    if (raw_) return bytes + rawStream_;
    for (int round = 0; round < std::max(repeat_, 1); ++round) {
        for (const std::string& jpeg : frames_) {
            bytes += "--" + std::string(kBoundary) + "\r\nContent-Type: image/jpeg\r\nContent-Length: " +
                     std::to_string(jpeg.size()) + "\r\n\r\n" + jpeg + "\r\n";
        }
    }
    return bytes;
}

std::vector<FakeCameraRequest> FakeCamera::Requests() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return requests_;
}

bool FakeCamera::WaitForRequests(size_t count, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate is checked before waiting, so enough requests already recorded return true at
    // once; false means the limit passed first.
    return changed_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

int FakeCamera::OpenStreams() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return int(openStreams_.size());
}

int FakeCamera::StreamsServed() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return streamsServed_;
}

void FakeCamera::CloseStreams() {
    // Under the lock no connection of the list is closed: its stream removes it first.
    std::lock_guard<std::mutex> guard(mutex_);
    // `shutdown` leaves the descriptor open but makes the stream's pending send or wait fail, so
    // `ServeStream` ends and removes it itself.
    for (int connection : openStreams_) shutdown(connection, SHUT_RDWR);
}

void FakeCamera::Serve(int connection) {
    const std::string head = ReadRequestHead(connection);
    // An empty head is neither recorded nor answered.
    if (!head.empty()) {
        const std::string path = PathOf(head);
        std::string reply;
        bool stream = false;
        bool holdOpen = false;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            // Every answered request is recorded before dispatch, including those that get 404.
            requests_.push_back({head, path, std::chrono::steady_clock::now()});
            const int family = FamilyOf(path);
            if (path == "/") {
                reply = redirectLocation_.empty()
                            ? "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<html></html>\r\n"
                            : "HTTP/1.0 302 Moved Temporarily\r\nLocation: " + redirectLocation_ + "\r\n\r\n";
            } else if (StartsWith(path, "/camera_control.cgi?param=0&")) {
                reply = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nok\r\n";
            } else if (StartsWith(path, "/camera_control.cgi")) {
                reply = controlReply_;
            } else if (StartsWith(path, "/get_camera_params.cgi")) {
                // With its length given, the reply is whole before the connection ends.
                reply = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                        std::to_string(paramsBody_.size()) + "\r\n\r\n" + paramsBody_;
                // After the reply the camera waits for the client to close rather than returning
                // and letting the connection close.
                holdOpen = true;
            } else if (StartsWith(path, "/decoder_control.cgi")) {
                reply = ptzReply_;
                // An empty reply makes `SendAll` send nothing, after which the connection is held
                // open.
                holdOpen = reply.empty();
            } else if (family >= 0) {
                stream = std::find(refusedFamilies_.begin(), refusedFamilies_.end(), family) ==
                         refusedFamilies_.end();
                if (!stream) reply = "HTTP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"cam\"\r\n\r\n";
            } else {
                reply = "HTTP/1.0 404 Not Found\r\n\r\n";
            }
        }
        // Notified after the lock is released, so a woken `WaitForRequests` can take the mutex at
        // once.
        changed_.notify_all();
        if (stream) {
            ServeStream(connection);
        } else if (SendAll(connection, reply, false) && holdOpen) {
            WaitForClientClose(connection);
        }
    }
}

void FakeCamera::ServeStream(int connection) {
    AfterFrames after;
    bool forever;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        openStreams_.push_back(connection);
        ++streamsServed_;
        after = after_;
        // A repeat of 0 means the stream never ends on its own.
        forever = repeat_ == 0;
    }
    // Called outside the lock because `StreamBytes` takes the non-recursive mutex itself.
    const std::string bytes = StreamBytes();
    bool open = SendAll(connection, bytes, true);
    if (forever) {
        // The first blank line ends the HTTP head, so `rounds` is one round of parts, built once
        // because `StreamBytes` makes at least one round; it is resent until a send fails.
        const std::string rounds = bytes.substr(bytes.find("\r\n\r\n") + 4);
        while (open) open = SendAll(connection, rounds, true);
    }
    // With `kClose`, returning lets the connection close right after the last part.
    if (open && after == AfterFrames::kStaySilent) WaitForClientClose(connection);
    std::lock_guard<std::mutex> guard(mutex_);
    // The connection was pushed at the start, so `find` never returns end here.
    openStreams_.erase(std::find(openStreams_.begin(), openStreams_.end(), connection));
}

bool FakeCamera::SendAll(int connection, const std::string& bytes, bool paced) {
    size_t pieceSize;
    std::chrono::milliseconds pause;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        // Unpaced, or paced with a piece size of 0, the bytes go in one piece; 10 bytes with
        // pieces of 4 go as 4, 4 and 2.
        pieceSize = paced && pieceSize_ > 0 ? pieceSize_ : bytes.size();
        pause = paced ? pause_ : std::chrono::milliseconds(0);
    }
    // Empty bytes skip the loop, so the result depends only on whether the server is stopping.
    for (size_t at = 0; at < bytes.size(); at += pieceSize) {
        const size_t piece = std::min(pieceSize, bytes.size() - at);
        if (!SendBytes(connection, bytes.data() + at, piece)) return false;
        // Only paced, that is stream, bytes are counted in `StreamBytesSent`.
        if (paced) streamBytesSent_.fetch_add(int64_t(piece), std::memory_order_relaxed);
        // `PauseUntil` returning false ends the send early, as a failed send does.
        if (pause.count() > 0 && !server_.PauseUntil(std::chrono::steady_clock::now() + pause)) return false;
    }
    return !server_.Stopping();
}

}  // namespace kestrova::testing
