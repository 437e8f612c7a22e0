#pragma once
// The mail session's use of its TCP socket: non-blocking for the whole session, every wait bounded in whole
// seconds of the layer's clock, every failure raised as the ECSmtp code the session reports for it. The mail
// client and its TLS transport call these on the e-mail job's thread.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/net/tcp_socket.h"

namespace kestrova {

// A new non-blocking TCP socket (106 when none can be made, 108 when it stays blocking).
std::unique_ptr<TcpSocket> OpenSmtpSocket();
// Connects to an IPv4 address (host byte order) within `timeoutSeconds`: 104 when connecting fails at once,
// 109 when the attempt or its wait reports an error, 403 when it does not complete in time.
void ConnectSmtpSocket(TcpSocket& socket, uint32_t address, uint16_t port, uint32_t timeoutSeconds);
// Waits until the socket is ready for any of `readiness` (TcpSocket::kReadable, kWritable): 109 when the
// wait fails, 402 when time runs out.
void AwaitSmtpSocket(const TcpSocket& socket, int readiness, uint32_t timeoutSeconds);
// Sends what the socket takes now (0 when it takes nothing after all), 102 on failure.
size_t SendSmtpBytes(TcpSocket& socket, const char* data, size_t size);
// Receives what has arrived (0 when nothing has after all): 103 on failure, 400 when the peer has closed.
size_t ReceiveSmtpBytes(TcpSocket& socket, char* buffer, size_t size);

// The port of the system's "mail" service, or 25 when it has none.
uint16_t MailServicePort();

}  // namespace kestrova
