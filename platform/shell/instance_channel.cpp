/*
 * Keeps one running instance per user and lets later starts pass it a request. Claim takes an
 * exclusive lock file in a private runtime folder and listens on a Unix socket there; Send, called
 * by a start that found the lock taken, connects to that socket, writes one request word and waits
 * for "ok". The listener thread serves connections one at a time and hands each known word to the
 * handler. The destructor removes the socket before it lets go of the lock.
 */
#include "platform/shell/instance_channel.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/base/clock.h"
#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

namespace kestrova {
namespace {

constexpr char kLockName[] = "kestrova.lock";
constexpr char kSocketName[] = "kestrova.sock";
constexpr int kReplyTimeoutSeconds = 5;
constexpr int kRequestTimeoutSeconds = 2;
constexpr uint32_t kRetryMs = 50;

// The requests as they travel, one line each.
constexpr std::pair<InstanceRequest, const char*> kWords[] = {{InstanceRequest::kShow, "show"},
                                                              {InstanceRequest::kClose, "close"},
                                                              {InstanceRequest::kKeepRunning, "stay"}};

// Gives the request's word with its newline, for example "show\n"; an unknown request gives an
// empty string.
std::string Word(InstanceRequest request) {
    for (const auto& [known, word] : kWords)
        if (known == request) return std::string(word) + "\n";
    return {};
}

// The folder must be ours alone: whoever can write into it could answer in our place.
bool UsableFolder(const std::string& folder) {
    // A failed mkdir is not checked here; the lstat test below decides whether the folder can be
    // used.
    mkdir(folder.c_str(), 0700);
    struct stat st {};
    // lstat does not follow links, so a link in the folder's place fails S_ISDIR; any group or
    // other permission bit (mode & 077) also fails.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077)) {
        DebugOutput("Instance: the runtime folder " + folder + " is missing or not private");
        return false;
    }
    return true;
}

bool SocketAddress(const std::string& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path must be shorter than sun_path, so at least one zero byte from the memset stays
    // after it.
    if (path.size() >= sizeof address.sun_path) {
        DebugOutput("Instance: socket path too long: " + path);
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size());
    return true;
}

void SetTimeout(int fd, int seconds) {
    timeval tv{seconds, 0};
    // Failures to set a time-out are ignored; the calls then simply block without one.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

bool WriteAll(int fd, std::string_view line) {
    const char* text = line.data();
    size_t left = line.size();
    while (left > 0) {
        // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising
        // SIGPIPE; a send of 0 bytes also counts as failure.
        ssize_t n = send(fd, text, left, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text += n;
        left -= size_t(n);
    }
    return true;
}

// One line of at most 15 characters; "" on time-out, close or a longer line.
std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    // "show\n" returns "show"; 16 characters without a newline end the loop and give "".
    while (line.size() < 16) {
        ssize_t n = recv(fd, &c, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        if (c == '\n') return line;
        line.push_back(c);
    }
    return {};
}

}  // namespace

std::wstring RuntimeFolder() {
    // The project's own variable is taken as it is whenever it is non-empty; XDG_RUNTIME_DIR only
    // when it is absolute; otherwise a per-user folder under /tmp named by the uid.
    if (const char* own = std::getenv("KESTROVA_RUNTIME_DIR"); own && *own)
        return WithTrailingSlash(FromUtf8(own));
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg == '/')
        return WithTrailingSlash(FromUtf8(xdg)) + L"kestrova/";
    return L"/tmp/kestrova-" + std::to_wstring(getuid()) + L"/";
}

ClaimResult InstanceChannel::Claim(Handler onRequest, std::unique_ptr<InstanceChannel>& channel) {
    const std::string folder = NativePath(RuntimeFolder());
    if (!UsableFolder(folder)) return ClaimResult::kFailed;
    // O_NOFOLLOW refuses a link at the lock's path. The lock lasts as long as this descriptor
    // stays open, and the channel made below owns it.
    const int lockFd = open((folder + kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0) return ClaimResult::kFailed;
    if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        // Only EWOULDBLOCK means another instance holds the lock; any other error is a failure.
        // `channel` is left untouched in both cases.
        const bool taken = errno == EWOULDBLOCK;
        close(lockFd);
        return taken ? ClaimResult::kTaken : ClaimResult::kFailed;
    }
    channel.reset(new InstanceChannel(lockFd, std::move(onRequest)));

    // Holding the lock, any socket left there is a crashed instance's.
    sockaddr_un address;
    const std::string path = folder + kSocketName;
    const int listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd < 0 || !SocketAddress(path, address)) {
        if (listenFd >= 0) close(listenFd);
        return ClaimResult::kClaimed;  // the one instance still, only deaf to later starts
    }
    // bind fails on an existing file, so a stale socket is removed first.
    unlink(path.c_str());
    if (bind(listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listenFd, 4) != 0) {
        DebugOutput("Instance: cannot listen on " + path + ": " + std::strerror(errno));
        close(listenFd);
        return ClaimResult::kClaimed;
    }
    // The path is recorded only after listening succeeded, so the destructor removes only a socket
    // this channel bound.
    channel->socketPath_ = path;
    channel->Listen(listenFd);
    return ClaimResult::kClaimed;
}

ClaimResult InstanceChannel::ClaimWhenFree(Handler onRequest, uint32_t timeoutMs,
                                           std::unique_ptr<InstanceChannel>& channel) {
    const uint64_t start = GetClock().Milliseconds();
    for (;;) {
        const ClaimResult result = Claim(onRequest, channel);
        // With a `timeoutMs` of 0 there is one attempt; with 200 there are about five, 50 ms
        // apart. `onRequest` is copied into each try, so it is still there for the next one.
        if (result != ClaimResult::kTaken || GetClock().Milliseconds() - start >= timeoutMs) return result;
        GetClock().Sleep(kRetryMs);
    }
}

bool InstanceChannel::Send(InstanceRequest request) {
    sockaddr_un address;
    if (!SocketAddress(NativePath(RuntimeFolder()) + kSocketName, address)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    SetTimeout(fd, kReplyTimeoutSeconds);
    // True only when a running instance answers "ok": no listener, a "no" or no reply within 5 s
    // each give false.
    const bool taken = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       WriteAll(fd, Word(request)) && ReadLine(fd) == "ok";
    close(fd);
    return taken;
}

void InstanceChannel::Listen(int listenFd) {
    listenFd_ = listenFd;
    listener_.Start([this](StopFlag& stop) {
        while (!stop.Requested()) {
            const int connection = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                Serve(connection);
                close(connection);
            } else if (errno != EINTR && errno != ECONNABORTED) {
                break;  // the listening socket was shut down
            }
        }
    });
}

void InstanceChannel::Serve(int connection) {
    ucred peer{};
    socklen_t length = sizeof peer;
    // A peer of another user is closed without a reply, as is a line that matches no word.
    if (getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid()) return;
    SetTimeout(connection, kRequestTimeoutSeconds);
    const std::string line = ReadLine(connection);
    for (const auto& [request, word] : kWords) {
        if (line != word) continue;
        // Without a handler every known request counts as done.
        const bool done = !onRequest_ || onRequest_(request);
        WriteAll(connection, done ? "ok\n" : "no\n");
        return;
    }
}

InstanceChannel::~InstanceChannel() {
    if (listenFd_ >= 0) {
        // The stop is requested first so the loop ends even if accept returns a connection instead
        // of failing.
        listener_.RequestStop();
        shutdown(listenFd_, SHUT_RDWR);  // wakes the blocked accept
        listener_.Stop();
        close(listenFd_);
        unlink(
            socketPath_.c_str());  // before the lock goes, so a successor's socket is never the one removed
    }
    close(lockFd_);
}

}  // namespace kestrova
