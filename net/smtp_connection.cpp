#include "net/smtp_connection.h"

#include <algorithm>
#include <climits>

#include "net/smtp_error.h"
#include "platform/net/host_resolver.h"
#include "platform/net/non_blocking.h"

namespace kestrova {
namespace {

constexpr uint16_t kDefaultMailPort = 25;

// The session's time-outs are at most 600 s; a larger one still waits the longest the socket can.
int32_t SocketSeconds(uint32_t seconds) {
    return int32_t(std::min<uint32_t>(seconds, INT32_MAX));
}

// A call without a wait of its own: the session waited for readiness before.
constexpr int32_t kNoWait = -1;

}  // namespace

std::unique_ptr<TcpSocket> OpenSmtpSocket() {
    auto socket = std::make_unique<TcpSocket>();
    if (socket->Create() != 1) throw ECSmtp(ECSmtp::kInvalidSocket);
    if (!SetNonBlocking(socket->Handle(), true)) throw ECSmtp(ECSmtp::kNonBlockingFailed);
    return socket;
}

void ConnectSmtpSocket(TcpSocket& socket, uint32_t address, uint16_t port, uint32_t timeoutSeconds) {
    switch (socket.ConnectWithin(address, port, SocketSeconds(timeoutSeconds))) {
        case ConnectOutcome::kConnected:
            return;
        case ConnectOutcome::kFailedAtOnce:
            throw ECSmtp(ECSmtp::kConnectFailed);
        case ConnectOutcome::kTimedOut:
            throw ECSmtp(ECSmtp::kConnectTimedOut);
        case ConnectOutcome::kWaitFailed:
        case ConnectOutcome::kRefused:
            throw ECSmtp(ECSmtp::kWaitFailed);
    }
}

void AwaitSmtpSocket(const TcpSocket& socket, int readiness, uint32_t timeoutSeconds) {
    switch (socket.WaitFor(readiness, SocketSeconds(timeoutSeconds))) {
        case SocketWait::kReady:
            return;
        case SocketWait::kTimedOut:
            throw ECSmtp(ECSmtp::kServerNotResponding);
        case SocketWait::kFailed:
            throw ECSmtp(ECSmtp::kWaitFailed);
    }
}

size_t SendSmtpBytes(TcpSocket& socket, const char* data, size_t size) {
    const int sent = socket.Send(data, int(std::min<size_t>(size, INT_MAX)), kNoWait);
    if (sent < 0) throw ECSmtp(ECSmtp::kSendFailed);
    return size_t(sent);
}

size_t ReceiveSmtpBytes(TcpSocket& socket, char* buffer, size_t size) {
    const int got = socket.Receive(buffer, int(std::min<size_t>(size, INT_MAX)), kNoWait);
    if (got < 0) throw ECSmtp(ECSmtp::kRecvFailed);
    // Nothing came: either the data is not there after all, or the peer has closed.
    if (got == 0 && socket.PeerClosed()) throw ECSmtp(ECSmtp::kConnectionClosed);
    return size_t(got);
}

uint16_t MailServicePort() {
    return FindServicePort("mail").value_or(kDefaultMailPort);
}

}  // namespace kestrova
