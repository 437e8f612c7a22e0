#pragma once
// The program's one TCP socket over IPv4: the IP camera client, the web server's listener and connections,
// and the mail client all talk through it. Every wait is a wait on this one socket, measured by the layer's
// clock (so tests step it) in whole seconds; -1 waits without a time-out. Results of the operations the
// camera and the web server share are 1 for success and 0 for failure, except the byte counts of Send,
// Receive and ReceiveHttpResponse; the mail client's connect and waits say which way they failed.
//
// One thread uses an object at a time; only CloseSocket may meet another thread on the same object.

#include <atomic>
#include <cstdint>
#include <string>

namespace kestrova {

using SocketHandle = int;
inline constexpr SocketHandle kInvalidSocket = -1;

// How a wait on a socket ended.
enum class SocketWait { kReady, kTimedOut, kFailed };

// How a connect with a time-out ended.
enum class ConnectOutcome {
    kConnected,
    kFailedAtOnce,  // no handle, or the system refused to start the connection
    kWaitFailed,    // waiting for the connection failed
    kTimedOut,      // the connection did not complete in time
    kRefused,       // the attempt completed with an error: nothing listens there, or the network said no
};

class TcpSocket {
public:
    // Bits of the readiness that WaitFor waits for.
    static constexpr int kReadable = 1;
    static constexpr int kWritable = 2;

    TcpSocket() = default;
    // Shuts the connection down in both directions (waiting at most 3 s for the peer) and closes it.
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Makes the IPv4 stream socket; called once on a fresh object.
    [[nodiscard]] int Create();
    // Takes ownership of an open handle.
    void Attach(SocketHandle handle);
    // Binds to the dotted IPv4 `address` and `port` (with address reuse, so a listener can come back on its
    // port at once) and listens with the longest queue of waiting clients that the system allows. Fails when
    // the machine's host name does not resolve. Logs why it failed.
    [[nodiscard]] int Listen(int32_t port, const char* address);
    // Waits without a time-out for a client. On success `*client` is a new heap socket the caller owns, and
    // `*address` (when given) the peer's IPv4 address in host byte order. On failure errno tells why.
    [[nodiscard]] int Accept(TcpSocket** client, uint32_t* address);
    // `address` is IPv4 in host byte order, neither 0 nor 255.255.255.255; a time-out of 0 counts as -1 (the
    // system's own connect time-out).
    [[nodiscard]] int Connect(uint32_t address, int32_t port, int32_t timeoutSeconds);
    [[nodiscard]] int ConnectHost(const char* host, int32_t port, int32_t timeoutSeconds);
    // Connects to any IPv4 address (host byte order) within `timeoutSeconds` and says how it ended. The
    // socket is left in the blocking mode it had.
    [[nodiscard]] ConnectOutcome ConnectWithin(uint32_t address, int32_t port, int32_t timeoutSeconds);

    // Waits up to the time-out until the socket is ready for any of `readiness` (kReadable, kWritable), or
    // has an error or a hang-up to report, which the next call then gives.
    [[nodiscard]] SocketWait WaitFor(int readiness, int32_t timeoutSeconds) const;
    // One receive of at most `size` bytes after waiting up to the time-out for data: the byte count, 0 when
    // the time-out passed (also when a non-blocking socket has nothing, or the socket's own receive time-out
    // ran out) or the peer closed, -1 on error. A caller may take in a reply only to be done with it, so the
    // result is not forced on it.
    int Receive(void* buffer, int size, int32_t timeoutSeconds);
    // Makes every blocking receive give up after `seconds` by itself, so that one receive both waits and reads
    // (pass a time-out of -1 to Receive then). False when the socket cannot, or `seconds` asks for no time-out
    // or an instant one: then each receive must wait first.
    [[nodiscard]] bool TimeOutReceives(int32_t seconds);
    // Whether the peer has ended the connection (closed or reset it) with no byte left to read: tells a
    // receive result of 0 after a close from one after a time-out. Does not wait.
    [[nodiscard]] bool PeerClosed() const;
    // One send (a partial send is not completed): the byte count, 0 on time-out (also when a non-blocking
    // socket takes nothing now), -1 on error.
    [[nodiscard]] int Send(const void* data, int length, int32_t timeoutSeconds);
    // Reads one HTTP response, ending at its Content-Length body or when the peer closes or a receive times
    // out. Stores at most `capacity` - 1 bytes followed by a NUL (blocks that do not fit are dropped while
    // reading goes on) and returns the number of bytes stored.
    int ReceiveHttpResponse(char* buffer, int capacity, int32_t timeoutSeconds);

    // Shuts down receiving (0), sending (1) or both (2); when that succeeded, waits at most `milliseconds`
    // for the connection to close. 1 when the shutdown succeeded. Ending a connection goes on whatever the
    // shutdown and the close report, so their results are there for a caller that asks, not to be checked.
    int Shutdown(int how, uint32_t milliseconds);
    // Closes the handle; safe against a second caller on another thread, and wakes a thread blocked in
    // Accept or Receive on this socket. 0 when there was no handle or closing failed.
    int CloseSocket();

    // The peer's address in dotted form, empty when it cannot be read.
    std::string PeerAddress() const;
    SocketHandle Handle() const { return handle_.load(); }
    bool IsConnected() const { return connected_ != 0; }

private:
    std::atomic<SocketHandle> handle_{kInvalidSocket};
    int32_t connected_ = 0;
};

// Set up and end the process's networking, in pairs, on the UI thread around every socket's life. Starting
// cannot fail here (1 always), and a 0 from stopping only tells of a stop without its start, so neither
// result asks to be checked.
int StartNetworking();
int StopNetworking();

}  // namespace kestrova
