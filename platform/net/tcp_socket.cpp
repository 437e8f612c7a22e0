#include "platform/net/tcp_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/net/host_resolver.h"
#include "platform/net/http_head.h"
#include "platform/net/non_blocking.h"

namespace kestrova {
namespace {

constexpr int kHttpBlockSize = 10240;
constexpr uint32_t kDestroyShutdownMs = 3000;
constexpr char kComponent[] = "network";
// Room for a burst of new connections while the listener hands the last one over: a client that finds the
// queue full waits for its SYN to be sent again, a second or more later. The system cuts a longer request
// down to its own maximum (net.core.somaxconn), which is what this asks for.
constexpr int kListenBacklog = INT_MAX;
// Waits are cut into slices so that a replaced clock is looked at while a peer stays silent.
constexpr uint64_t kSliceMs = 50;

// Waits for `events` on `handle` until `timeoutMs` of the layer's clock have passed; a negative time-out
// waits for ever. Signals do not cut the wait short.
SocketWait WaitForEvents(SocketHandle handle, short events, int64_t timeoutMs) {
    const bool forever = timeoutMs < 0;
    const uint64_t deadline = forever ? 0 : GetClock().Milliseconds() + uint64_t(timeoutMs);
    for (;;) {
        // The clock is asked afresh each slice: a test may put another one in place meanwhile.
        const uint64_t now = forever ? 0 : GetClock().Milliseconds();
        const int slice = forever ? -1 : now >= deadline ? 0 : int(std::min(deadline - now, kSliceMs));
        pollfd entry{handle, events, 0};
        const int ready = poll(&entry, 1, slice);
        if (ready < 0 && errno != EINTR) return SocketWait::kFailed;
        if (ready > 0) return (entry.revents & POLLNVAL) != 0 ? SocketWait::kFailed : SocketWait::kReady;
        if (ready == 0 && !forever && now >= deadline) return SocketWait::kTimedOut;
    }
}

int64_t SecondsToMs(int32_t seconds) {
    return seconds < 0 ? -1 : int64_t{seconds} * 1000;
}

// Before one send or receive: 1 when the call may go ahead, else the result it gives instead, 0 when the
// time-out passed and -1 when the wait failed. A time-out of -1 leaves the waiting to the call itself.
int WaitToTransfer(SocketHandle handle, short events, int32_t timeoutSeconds) {
    if (timeoutSeconds == -1) return 1;
    const SocketWait wait = WaitForEvents(handle, events, SecondsToMs(timeoutSeconds));
    return wait == SocketWait::kReady ? 1 : wait == SocketWait::kTimedOut ? 0 : -1;
}

short PollEvents(int readiness) {
    return short(((readiness & TcpSocket::kReadable) != 0 ? POLLIN : 0) |
                 ((readiness & TcpSocket::kWritable) != 0 ? POLLOUT : 0));
}

// The result of one send or receive call as the socket gives it: a call that would have had to wait on a
// non-blocking socket, or ran into the socket's own receive time-out, is a time-out that passed at once.
int TransferResult(ssize_t result) {
    if (result < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    return static_cast<int>(result);
}

sockaddr_in MakeAddress(uint32_t hostOrderAddress, int32_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(hostOrderAddress);
    return address;
}

bool ParseDotted(const char* text, uint32_t* hostOrderAddress) {
    in_addr parsed{};
    if (inet_pton(AF_INET, text, &parsed) != 1) return false;
    *hostOrderAddress = ntohl(parsed.s_addr);
    return true;
}

std::mutex networkingMutex;
int networkingStarts = 0;

// The header's length: each line before the first empty one with its CR LF, plus the empty line's CR LF.
int64_t FindHeaderLength(std::string_view text) {
    if (text.find("\r\n\r\n") == std::string_view::npos) return -1;
    int64_t length = 0;
    size_t line = 0;
    for (;;) {
        const size_t end = text.find("\r\n", line);
        if (end == line) return length + 2;
        length += static_cast<int64_t>(end - line) + 2;
        line = end + 2;
    }
}

}  // namespace

TcpSocket::~TcpSocket() {
    // Both do what there is to do; a socket that was never connected or is closed already has nothing.
    Shutdown(2, kDestroyShutdownMs);
    CloseSocket();
}

int TcpSocket::Create() {
    handle_.store(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return handle_.load() != kInvalidSocket ? 1 : 0;
}

void TcpSocket::Attach(SocketHandle handle) {
    handle_.store(handle);
}

int TcpSocket::Listen(int32_t port, const char* address) {
    const SocketHandle handle = handle_.load();
    if (handle == kInvalidSocket) return 0;
    const std::string where = std::string(address ? address : "(none)") + ":" + std::to_string(port);
    char hostName[256] = {};
    if (gethostname(hostName, sizeof(hostName) - 1) != 0 || ResolveHost(hostName) == 0) {
        LogError(kComponent, "cannot listen on " + where + ": the machine's host name does not resolve");
        return 0;
    }
    uint32_t bindAddress = 0;
    if (address == nullptr || !ParseDotted(address, &bindAddress)) {
        LogError(kComponent, "cannot listen on " + where + ": not a dotted IPv4 address");
        return 0;
    }
    const int reuse = 1;
    if (setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse)) != 0)
        LogWarning(kComponent, "listening on " + where + " without address reuse: " + SystemErrorText(errno));
    const sockaddr_in local = MakeAddress(bindAddress, port);
    if (bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0 ||
        listen(handle, kListenBacklog) != 0) {
        LogError(kComponent, "cannot listen on " + where + ": " + SystemErrorText(errno));
        return 0;
    }
    return 1;
}

int TcpSocket::Accept(TcpSocket** client, uint32_t* address) {
    const SocketHandle handle = handle_.load();
    if (handle == kInvalidSocket || client == nullptr) return 0;
    sockaddr_in peer{};
    socklen_t peerSize = sizeof(peer);
    SocketHandle accepted;
    do {
        accepted = accept4(handle, reinterpret_cast<sockaddr*>(&peer), &peerSize, SOCK_CLOEXEC);
    } while (accepted < 0 && errno == EINTR);
    if (accepted < 0) return 0;
    *client = new TcpSocket;
    (*client)->Attach(accepted);
    if (address != nullptr) *address = ntohl(peer.sin_addr.s_addr);
    return 1;
}

int TcpSocket::Connect(uint32_t address, int32_t port, int32_t timeoutSeconds) {
    if (timeoutSeconds == 0) timeoutSeconds = -1;
    const SocketHandle handle = handle_.load();
    if (handle == kInvalidSocket || address == 0 || address == 0xFFFFFFFF) return 0;
    if (timeoutSeconds > 0) return ConnectWithin(address, port, timeoutSeconds) == ConnectOutcome::kConnected;
    const sockaddr_in remote = MakeAddress(address, port);
    if (connect(handle, reinterpret_cast<const sockaddr*>(&remote), sizeof(remote)) != 0) return 0;
    connected_ = 1;
    return 1;
}

int TcpSocket::ConnectHost(const char* host, int32_t port, int32_t timeoutSeconds) {
    return Connect(ResolveHost(host), port, timeoutSeconds);
}

ConnectOutcome TcpSocket::ConnectWithin(uint32_t address, int32_t port, int32_t timeoutSeconds) {
    const SocketHandle handle = handle_.load();
    if (handle == kInvalidSocket) return ConnectOutcome::kFailedAtOnce;
    // The connect must not block for the system's own time-out: it runs non-blocking and is waited for here.
    const bool blocking = !IsNonBlocking(handle);
    if (blocking && !SetNonBlocking(handle, true)) return ConnectOutcome::kFailedAtOnce;
    const sockaddr_in remote = MakeAddress(address, port);
    ConnectOutcome outcome = ConnectOutcome::kConnected;
    if (connect(handle, reinterpret_cast<const sockaddr*>(&remote), sizeof(remote)) != 0) {
        if (errno != EINPROGRESS && errno != EINTR) {
            outcome = ConnectOutcome::kFailedAtOnce;
        } else {
            const SocketWait wait = WaitForEvents(handle, POLLOUT, SecondsToMs(timeoutSeconds));
            outcome = wait == SocketWait::kTimedOut ? ConnectOutcome::kTimedOut
                      : wait == SocketWait::kFailed ? ConnectOutcome::kWaitFailed
                                                    : ConnectOutcome::kConnected;
        }
    }
    if (outcome == ConnectOutcome::kConnected) {
        // A refused connection is writable too; only its pending error tells it apart.
        int error = 0;
        socklen_t errorSize = sizeof(error);
        if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &errorSize) != 0) {
            outcome = ConnectOutcome::kWaitFailed;
        } else if (error != 0) {
            outcome = ConnectOutcome::kRefused;
        }
    }
    if (blocking && !SetNonBlocking(handle, false)) return ConnectOutcome::kFailedAtOnce;
    if (outcome == ConnectOutcome::kConnected) connected_ = 1;
    return outcome;
}

SocketWait TcpSocket::WaitFor(int readiness, int32_t timeoutSeconds) const {
    return WaitForEvents(handle_.load(), PollEvents(readiness), SecondsToMs(timeoutSeconds));
}

int TcpSocket::Receive(void* buffer, int size, int32_t timeoutSeconds) {
    const SocketHandle handle = handle_.load();
    if (handle == kInvalidSocket) return -1;
    const int ready = WaitToTransfer(handle, POLLIN, timeoutSeconds);
    if (ready != 1) return ready;
    ssize_t received;
    do {
        received = recv(handle, buffer, size < 0 ? 0 : static_cast<size_t>(size), 0);
    } while (received < 0 && errno == EINTR);
    return TransferResult(received);
}

bool TcpSocket::TimeOutReceives(int32_t seconds) {
    if (seconds <= 0) return false;
    const timeval limit{seconds, 0};
    return setsockopt(handle_.load(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) == 0;
}

bool TcpSocket::PeerClosed() const {
    const SocketHandle handle = handle_.load();
    if (handle == kInvalidSocket) return true;
    char byte;
    const ssize_t peeked = recv(handle, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
}

int TcpSocket::Send(const void* data, int length, int32_t timeoutSeconds) {
    const SocketHandle handle = handle_.load();
    if (handle == kInvalidSocket) return -1;
    const int ready = WaitToTransfer(handle, POLLOUT, timeoutSeconds);
    if (ready != 1) return ready;
    ssize_t sent;
    do {
        // A peer that went away must not end the process with SIGPIPE.
        sent = send(handle, data, length < 0 ? 0 : static_cast<size_t>(length), MSG_NOSIGNAL);
    } while (sent < 0 && errno == EINTR);
    return TransferResult(sent);
}

int TcpSocket::ReceiveHttpResponse(char* buffer, int capacity, int32_t timeoutSeconds) {
    if (buffer == nullptr || capacity <= 0) return 0;
    std::memset(buffer, 0, static_cast<size_t>(capacity));
    std::vector<char> block(kHttpBlockSize);
    int total = 0;
    int64_t headerLength = 0;
    std::optional<int64_t> bodyLength;
    for (;;) {
        const int received = Receive(block.data(), kHttpBlockSize, timeoutSeconds);
        if (received <= 0) break;
        if (int64_t{total} + received < capacity) {
            std::memcpy(buffer + total, block.data(), static_cast<size_t>(received));
            total += received;
        }
        const std::string_view stored(buffer, static_cast<size_t>(total));
        if (headerLength == 0) headerLength = std::max<int64_t>(FindHeaderLength(stored), 0);
        if (!bodyLength) {
            // Fields only: the body may hold any text.
            const std::optional<uint64_t> length =
                ReadContentLength(headerLength != 0 ? stored.substr(0, size_t(headerLength)) : stored);
            if (length) bodyLength = int64_t(std::min<uint64_t>(*length, INT_MAX));
        }
        if (headerLength != 0 && bodyLength && headerLength + *bodyLength == total) break;
    }
    buffer[total] = '\0';
    return total;
}

int TcpSocket::Shutdown(int how, uint32_t milliseconds) {
    const SocketHandle handle = handle_.load();
    if (handle == kInvalidSocket) return 0;
    const int direction = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
    if (shutdown(handle, direction) != 0) return 0;
    // The connection counts as closed once the peer has ended its side (or reset it). The wait only bounds
    // how long the peer gets: the shutdown itself has succeeded whatever it reports.
    WaitForEvents(handle, POLLRDHUP, milliseconds);
    return 1;
}

int TcpSocket::CloseSocket() {
    const SocketHandle old = handle_.exchange(kInvalidSocket);
    if (old == kInvalidSocket) return 0;
    // Closing alone leaves a thread blocked in accept or recv on this handle asleep; a shutdown wakes it. It
    // fails only on a socket that is not connected, where no such thread can wait.
    shutdown(old, SHUT_RDWR);
    return close(old) == 0 ? 1 : 0;
}

std::string TcpSocket::PeerAddress() const {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    char text[INET_ADDRSTRLEN];
    if (getpeername(handle_.load(), reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
        peer.sin_family != AF_INET || !inet_ntop(AF_INET, &peer.sin_addr, text, sizeof text)) {
        return std::string();
    }
    return text;
}

int StartNetworking() {
    std::lock_guard<std::mutex> guard(networkingMutex);
    // Writes to a closed connection report an error instead of ending the process. Setting SIG_IGN for a
    // valid signal cannot fail.
    signal(SIGPIPE, SIG_IGN);
    ++networkingStarts;
    return 1;
}

int StopNetworking() {
    std::lock_guard<std::mutex> guard(networkingMutex);
    if (networkingStarts == 0) return 0;
    --networkingStarts;
    return 1;
}

}  // namespace kestrova
