#include "platform/net/tcp_socket.h"

#include <gtest/gtest.h>
#include <netinet/tcp.h>
#include <signal.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/clock.h"
#include "platform/net/host_resolver.h"
#include "platform/net/non_blocking.h"
#include "tests/platform/base/log_capture.h"
#include "tests/platform/net/loopback.h"
#include "tests/support/thread_state.h"
#include "tests/support/wait_until.h"

namespace kestrova {
namespace {

using testing::CurrentThreadId;
using testing::InstallLoopbackLookup;
using testing::kLoopback;
using testing::LoopbackListener;
using testing::ThreadSleeps;
using testing::VoluntarySwitches;
using testing::WaitUntil;

// The socket's waits run on the layer's clock, which these tests hold: a call that returns while the clock
// stands still waited for no time-out, and one that waits for its time-out returns only once the clock has
// moved on by it.
class TcpSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetClock(&clock);
        InstallLoopbackLookup();
    }
    void TearDown() override {
        SetHostLookup(nullptr);
        SetClock(nullptr);
    }

    // Runs `call` on a thread of its own while the clock stands still; true when it returned by itself. A
    // call that waits for a time-out after all is let go by moving the clock far on, so the test fails
    // instead of hanging.
    bool ReturnsWhileTheClockStandsStill(const std::function<void()>& call) {
        std::atomic<bool> done{false};
        std::thread caller([&] {
            call();
            done = true;
        });
        const bool returned = WaitUntil([&] { return done.load(); });
        while (!done) clock.Advance(kOneHourMs);
        caller.join();
        return returned;
    }

    // Runs `call` on a thread of its own and moves the clock on by `stepMs` at a time until the call returns,
    // each step once the thread has woken and gone back to waiting since the last, so that the clock runs at
    // most one step ahead of what the thread has seen. `call` notes the clock's reading when its wait ended.
    void StepTheClockWhile(uint32_t stepMs, const std::function<void()>& call) {
        std::atomic<bool> done{false};
        std::atomic<pid_t> caller{0};
        std::thread thread([&] {
            caller = CurrentThreadId();
            call();
            done = true;
        });
        long seen = -1;
        while (!done) {
            const bool waitedAgain = WaitUntil(
                [&] { return done || (caller && ThreadSleeps(caller) && VoluntarySwitches(caller) > seen); });
            if (!waitedAgain || done) continue;
            seen = VoluntarySwitches(caller);
            clock.Advance(stepMs);
        }
        thread.join();
    }

    // A port that nothing listens on: a listener's own, once it is closed.
    static int RefusedPort() {
        LoopbackListener closed;
        EXPECT_EQ(closed.socket.CloseSocket(), 1);
        return closed.port;
    }

    // A connected pair over loopback: `client` here, `server` the accepted end.
    void ConnectPair() {
        ASSERT_TRUE(listener.listening);
        ASSERT_EQ(client.Create(), 1);
        ASSERT_EQ(client.Connect(kLoopback, listener.port, 2), 1);
        server = listener.AcceptOne();
        ASSERT_NE(server, nullptr);
    }

    void SendText(TcpSocket& socket, const std::string& text) {
        ASSERT_EQ(socket.Send(text.data(), static_cast<int>(text.size()), 2), static_cast<int>(text.size()));
    }

    static constexpr uint32_t kOneHourMs = 3600 * 1000;

    TestClock clock;
    LoopbackListener listener;
    TcpSocket client;
    std::unique_ptr<TcpSocket> server;
};

TEST_F(TcpSocketTest, ExchangesBytesAndReportsThePeerAddress) {
    ASSERT_TRUE(listener.listening);
    ASSERT_EQ(client.Create(), 1);
    ASSERT_EQ(client.ConnectHost("localhost", listener.port, -1), 1);
    EXPECT_TRUE(client.IsConnected());
    TcpSocket* accepted = nullptr;
    uint32_t peer = 0;
    ASSERT_EQ(listener.socket.Accept(&accepted, &peer), 1);
    server.reset(accepted);
    EXPECT_EQ(peer, kLoopback);
    EXPECT_FALSE(server->IsConnected());

    SendText(client, "ping");
    char buffer[16] = {};
    ASSERT_EQ(server->Receive(buffer, sizeof(buffer), 2), 4);
    EXPECT_STREQ(buffer, "ping");
}

TEST_F(TcpSocketTest, ConnectFailsForBadTargets) {
    const int refusedPort = RefusedPort();
    struct Case {
        const char* name;
        bool create;
        uint32_t address;
        int32_t timeout;
    };
    for (const Case& c :
         {Case{"no handle", false, kLoopback, 2}, Case{"address 0", true, 0, 2},
          Case{"broadcast", true, 0xFFFFFFFF, 2}, Case{"refused, time-out", true, kLoopback, 5},
          Case{"refused, no time-out", true, kLoopback, 0}}) {
        TcpSocket socket;
        if (c.create) {
            ASSERT_EQ(socket.Create(), 1);
        }
        // A refused connection never becomes writable: it fails without waiting for the time-out.
        EXPECT_TRUE(ReturnsWhileTheClockStandsStill([&] {
            EXPECT_EQ(socket.Connect(c.address, refusedPort, c.timeout), 0) << c.name;
        })) << c.name;
        EXPECT_FALSE(socket.IsConnected()) << c.name;
    }
}

TEST_F(TcpSocketTest, ConnectGivesUpAfterItsTimeOut) {
    // A listener with a full queue drops further handshakes, so a connect past it never completes. Ours
    // queues as many as the system allows: a plain socket with the shortest queue stands in for a busy peer.
    const int busy = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(kLoopback);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(busy, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(listen(busy, 0), 0);
    ASSERT_EQ(getsockname(busy, reinterpret_cast<sockaddr*>(&address), &size), 0);
    std::vector<std::unique_ptr<TcpSocket>> queued;
    int result = 1;
    uint64_t startedAt = 0, endedAt = 0;
    StepTheClockWhile(250, [&] {
        while (result == 1 && queued.size() < 64) {
            queued.push_back(std::make_unique<TcpSocket>());
            ASSERT_EQ(queued.back()->Create(), 1);
            startedAt = clock.Milliseconds();
            result = queued.back()->Connect(kLoopback, ntohs(address.sin_port), 1);
            endedAt = clock.Milliseconds();
        }
    });
    close(busy);
    EXPECT_EQ(result, 0);
    EXPECT_GE(endedAt - startedAt, 1000u);
}

TEST_F(TcpSocketTest, ConnectWithinSaysHowItEndedAndKeepsTheSocketsMode) {
    ASSERT_TRUE(listener.listening);
    const int refusedPort = RefusedPort();
    struct Case {
        const char* name;
        bool create;
        bool nonBlocking;
        int port;
        ConnectOutcome outcome;
    };
    for (const Case& c : {Case{"no handle", false, false, listener.port, ConnectOutcome::kFailedAtOnce},
                          Case{"blocking", true, false, listener.port, ConnectOutcome::kConnected},
                          Case{"non-blocking", true, true, listener.port, ConnectOutcome::kConnected},
                          Case{"refused", true, false, refusedPort, ConnectOutcome::kRefused},
                          Case{"refused, non-blocking", true, true, refusedPort, ConnectOutcome::kRefused}}) {
        TcpSocket socket;
        if (c.create) {
            ASSERT_EQ(socket.Create(), 1);
            ASSERT_TRUE(SetNonBlocking(socket.Handle(), c.nonBlocking));
        }
        EXPECT_TRUE(ReturnsWhileTheClockStandsStill([&] {
            EXPECT_EQ(socket.ConnectWithin(kLoopback, c.port, 5), c.outcome) << c.name;
        })) << c.name;
        EXPECT_EQ(socket.IsConnected(), c.outcome == ConnectOutcome::kConnected) << c.name;
        if (c.create) {
            EXPECT_EQ(IsNonBlocking(socket.Handle()), c.nonBlocking) << c.name;
        }
    }
}

TEST_F(TcpSocketTest, ANonBlockingSocketWithNothingToReadHasTimedOutAtOnce) {
    ConnectPair();
    ASSERT_TRUE(SetNonBlocking(client.Handle(), true));
    char byte;
    EXPECT_EQ(client.Receive(&byte, 1, -1), 0);
    EXPECT_FALSE(client.PeerClosed());
    EXPECT_EQ(client.WaitFor(TcpSocket::kReadable, 0), SocketWait::kTimedOut);
    EXPECT_EQ(client.WaitFor(TcpSocket::kWritable, 0), SocketWait::kReady);
    SendText(*server, "x");
    EXPECT_EQ(client.WaitFor(TcpSocket::kReadable | TcpSocket::kWritable, 5), SocketWait::kReady);
    EXPECT_EQ(client.Receive(&byte, 1, -1), 1);
    EXPECT_EQ(client.PeerAddress(), "127.0.0.1");
    TcpSocket noHandle;
    EXPECT_EQ(noHandle.PeerAddress(), "");
}

TEST_F(TcpSocketTest, ConnectHostResolvesThroughTheLookup) {
    ASSERT_TRUE(listener.listening);
    int lookups = 0;
    SetHostLookup([&](const std::string& name) -> std::optional<uint32_t> {
        ++lookups;
        if (name == "camera.test") return kLoopback;
        return std::nullopt;
    });
    TcpSocket named;
    ASSERT_EQ(named.Create(), 1);
    EXPECT_EQ(named.ConnectHost("camera.test", listener.port, 2), 1);
    TcpSocket unknown;
    ASSERT_EQ(unknown.Create(), 1);
    // An unknown name is address 0, which fails at once.
    EXPECT_TRUE(ReturnsWhileTheClockStandsStill(
        [&] { EXPECT_EQ(unknown.ConnectHost("nowhere.test", listener.port, 5), 0); }));
    EXPECT_EQ(lookups, 2);
    // Dotted addresses never reach the lookup.
    EXPECT_EQ(ResolveHost("127.0.0.9"), 0x7F000009u);
    EXPECT_EQ(ResolveHost(""), 0u);
    EXPECT_EQ(ResolveHost(nullptr), 0u);
    EXPECT_EQ(FindHostAddress("nowhere.test"), std::nullopt);
    EXPECT_EQ(FindHostAddress("0.0.0.0"), 0u);  // a dotted address is one, even the address 0
    EXPECT_EQ(lookups, 3);
}

TEST_F(TcpSocketTest, ListenNeedsAHandleAResolvableHostAndAFreeDottedAddress) {
    testing::LogCapture log;
    TcpSocket noHandle;
    EXPECT_EQ(noHandle.Listen(0, "127.0.0.1"), 0);
    TcpSocket badAddress;
    ASSERT_EQ(badAddress.Create(), 1);
    EXPECT_EQ(badAddress.Listen(0, "localhost"), 0);
    TcpSocket taken;
    ASSERT_EQ(taken.Create(), 1);
    EXPECT_EQ(taken.Listen(listener.port, "127.0.0.1"), 0);
    SetHostLookup([](const std::string&) -> std::optional<uint32_t> { return std::nullopt; });
    TcpSocket unresolved;
    ASSERT_EQ(unresolved.Create(), 1);
    EXPECT_EQ(unresolved.Listen(0, "127.0.0.1"), 0);
    const std::string cannot = "error: network: cannot listen on ";
    EXPECT_EQ(log.Text(), cannot + "localhost:0: not a dotted IPv4 address\n" + cannot +
                              "127.0.0.1:" + std::to_string(listener.port) + ": Address already in use\n" +
                              cannot + "127.0.0.1:0: the machine's host name does not resolve\n");
}

TEST_F(TcpSocketTest, ListenQueuesAsManyClientsAsTheSystemAllows) {
    ASSERT_TRUE(listener.listening);
    std::ifstream limit("/proc/sys/net/core/somaxconn");
    uint32_t most = 0;
    ASSERT_TRUE(limit >> most);
    // For a listening socket the kernel reports the length of its accept queue in tcpi_sacked.
    tcp_info info{};
    socklen_t size = sizeof info;
    ASSERT_EQ(getsockopt(listener.socket.Handle(), IPPROTO_TCP, TCP_INFO, &info, &size), 0);
    EXPECT_EQ(info.tcpi_sacked, most);
}

TEST_F(TcpSocketTest, ListenComesBackOnAPortWithClosedConnections) {
    ConnectPair();
    const int port = listener.port;
    // The server closes first, which leaves its end of the connection waiting out TIME_WAIT on the port.
    server.reset();
    char byte;
    EXPECT_EQ(client.Receive(&byte, 1, 2), 0);
    EXPECT_EQ(listener.socket.CloseSocket(), 1);
    TcpSocket again;
    ASSERT_EQ(again.Create(), 1);
    EXPECT_EQ(again.Listen(port, "127.0.0.1"), 1);
}

TEST_F(TcpSocketTest, ReceiveWaitsForItsTimeOutButNotForAClosedPeer) {
    ConnectPair();
    char buffer[8];
    uint64_t endedAt = 0;
    StepTheClockWhile(250, [&] {
        EXPECT_EQ(client.Receive(buffer, sizeof(buffer), 1), 0);
        endedAt = clock.Milliseconds();
    });
    EXPECT_GE(endedAt, 1000u);

    EXPECT_FALSE(client.PeerClosed());
    SendText(*server, "x");
    EXPECT_EQ(server->CloseSocket(), 1);
    EXPECT_FALSE(client.PeerClosed());  // a byte is still to be read
    EXPECT_EQ(client.Receive(buffer, sizeof(buffer), 5), 1);
    EXPECT_TRUE(
        ReturnsWhileTheClockStandsStill([&] { EXPECT_EQ(client.Receive(buffer, sizeof(buffer), 5), 0); }));
    EXPECT_TRUE(client.PeerClosed());

    TcpSocket noHandle;
    EXPECT_EQ(noHandle.Receive(buffer, sizeof(buffer), 5), -1);
    EXPECT_EQ(noHandle.Send("x", 1, 5), -1);
}

// The socket's own receive time-out runs on the system's timer, not the layer's clock: this waits one real
// second.
TEST_F(TcpSocketTest, ASocketsOwnReceiveTimeOutEndsAReceiveThatDoesNotWait) {
    TcpSocket noHandle;
    EXPECT_FALSE(noHandle.TimeOutReceives(1));
    ConnectPair();
    EXPECT_FALSE(client.TimeOutReceives(0));
    EXPECT_FALSE(client.TimeOutReceives(-1));
    ASSERT_TRUE(client.TimeOutReceives(1));
    char buffer[8];
    EXPECT_EQ(client.Receive(buffer, sizeof(buffer), -1), 0);
    EXPECT_FALSE(client.PeerClosed());
    SendText(*server, "x");
    EXPECT_EQ(client.Receive(buffer, sizeof(buffer), -1), 1);
}

TEST_F(TcpSocketTest, SendToAVanishedPeerFailsWithoutSignal) {
    ConnectPair();
    // Without protection a write to a reset connection would end this process.
    signal(SIGPIPE, SIG_DFL);
    server.reset();
    const std::vector<char> data(65536, 'x');
    int result = 0;
    for (int i = 0; i < 50 && result >= 0; ++i)
        result = client.Send(data.data(), static_cast<int>(data.size()), 1);
    EXPECT_EQ(result, -1);
}

TEST_F(TcpSocketTest, ReceiveHttpResponseStopsAtTheContentLength) {
    ConnectPair();
    // A 38-byte header and a 12-byte body, with the number split across two sends; the peer stays open.
    SendText(*server, "HTTP/1.0 200 OK\r\nContent-Length:1");
    std::atomic<pid_t> reader{0};
    std::thread rest([&] {
        // Once the reader has taken the first part and waits for more.
        EXPECT_TRUE(WaitUntil([&] { return reader && ThreadSleeps(reader); }));
        SendText(*server, "2\r\n\r\nhello world!");
    });
    char buffer[256];
    // It ends with the body: the clock stands still, so no receive timed out.
    EXPECT_TRUE(ReturnsWhileTheClockStandsStill([&] {
        reader = CurrentThreadId();
        EXPECT_EQ(client.ReceiveHttpResponse(buffer, sizeof(buffer), 5), 50);
    }));
    rest.join();
    EXPECT_STREQ(buffer + 38, "hello world!");
}

TEST_F(TcpSocketTest, ReceiveHttpResponseReadsTheLengthFromItsOwnFieldInAnyCase) {
    for (const std::string field :
         {"content-length: 12", "X-Content-Length: 5\r\nContent-Length: 12", "CONTENT-LENGTH:\t12 "}) {
        SCOPED_TRACE(field);
        TcpSocket reader;
        ASSERT_EQ(reader.Create(), 1);
        ASSERT_EQ(reader.Connect(kLoopback, listener.port, 2), 1);
        const std::unique_ptr<TcpSocket> peer = listener.AcceptOne();
        ASSERT_NE(peer, nullptr);
        const std::string head = "HTTP/1.0 200 OK\r\n" + field + "\r\n\r\n";
        SendText(*peer, head + "hello world!");  // the peer stays open
        char buffer[256];
        // It ends with the body: the clock stands still, so no receive timed out.
        EXPECT_TRUE(ReturnsWhileTheClockStandsStill([&] {
            EXPECT_EQ(reader.ReceiveHttpResponse(buffer, sizeof(buffer), 5), int(head.size()) + 12);
        }));
        EXPECT_STREQ(buffer + head.size(), "hello world!");
    }
}

TEST_F(TcpSocketTest, ReceiveHttpResponseWithALengthThatIsNoNumberReadsUntilClose) {
    ConnectPair();
    // The next field's number is no length: the body goes on after its first five bytes.
    const std::string head = "HTTP/1.0 200 OK\r\nContent-Length: none\r\nX-Frame: 5\r\n\r\n";
    SendText(*server, head + "hello");
    const pid_t reader = CurrentThreadId();
    std::thread rest([&] {
        EXPECT_TRUE(WaitUntil([&] { return ThreadSleeps(reader); }));
        SendText(*server, " world!");
        EXPECT_EQ(server->CloseSocket(), 1);
    });
    char buffer[256];
    EXPECT_EQ(client.ReceiveHttpResponse(buffer, sizeof(buffer), 5), int(head.size()) + 12);
    rest.join();
    EXPECT_STREQ(buffer + head.size(), "hello world!");
}

TEST_F(TcpSocketTest, ReceiveHttpResponseWithoutLengthReadsUntilClose) {
    ConnectPair();
    SendText(*server, "HTTP/1.0 200 OK\r\n\r\nvbright=128\r\n");
    server.reset();
    char buffer[256];
    std::memset(buffer, 'z', sizeof(buffer));
    EXPECT_EQ(client.ReceiveHttpResponse(buffer, sizeof(buffer), 5), 32);
    EXPECT_STREQ(buffer, "HTTP/1.0 200 OK\r\n\r\nvbright=128\r\n");
    EXPECT_EQ(buffer[200], '\0');  // the whole buffer was cleared first
}

TEST_F(TcpSocketTest, ReceiveHttpResponseDropsBlocksPastTheCapacity) {
    ConnectPair();
    const pid_t reader = CurrentThreadId();
    std::thread peer([&] {
        // Each block once the reader waits for it, so that each arrives in a receive of its own.
        for (const std::string& block : {std::string(60, 'a'), std::string(60, 'b'), std::string(39, 'c')}) {
            EXPECT_TRUE(WaitUntil([&] { return ThreadSleeps(reader); }));
            SendText(*server, block);
        }
        EXPECT_EQ(server->CloseSocket(), 1);
    });
    char buffer[101];
    buffer[100] = 'z';
    EXPECT_EQ(client.ReceiveHttpResponse(buffer, 100, 5), 99);
    peer.join();
    EXPECT_EQ(std::string(buffer), std::string(60, 'a') + std::string(39, 'c'));
    EXPECT_EQ(buffer[100], 'z');
}

TEST_F(TcpSocketTest, CloseSocketWakesBlockedThreadsAndWorksOnce) {
    ConnectPair();
    std::atomic<pid_t> receiving{0}, accepting{0};
    std::thread receiver([&] {
        receiving = CurrentThreadId();
        char byte;
        EXPECT_LE(client.Receive(&byte, 1, -1), 0);
    });
    std::thread acceptor([&] {
        accepting = CurrentThreadId();
        TcpSocket* accepted = nullptr;
        EXPECT_EQ(listener.socket.Accept(&accepted, nullptr), 0);
    });
    // Both blocked before the sockets close.
    ASSERT_TRUE(WaitUntil(
        [&] { return receiving && accepting && ThreadSleeps(receiving) && ThreadSleeps(accepting); }));
    EXPECT_EQ(client.CloseSocket(), 1);
    EXPECT_EQ(listener.socket.CloseSocket(), 1);
    receiver.join();
    acceptor.join();
    EXPECT_EQ(client.CloseSocket(), 0);
    EXPECT_EQ(client.Handle(), kInvalidSocket);
}

TEST_F(TcpSocketTest, ShutdownWaitsForThePeerToClose) {
    ConnectPair();
    std::atomic<pid_t> closer{0};
    std::atomic<bool> peerClosed{false};
    std::thread peer([&] {
        char byte;
        while (server->Receive(&byte, 1, 5) > 0) {
        }
        // The end came; the peer closes only once the other side waits for it.
        EXPECT_TRUE(WaitUntil([&] { return closer && ThreadSleeps(closer); }));
        peerClosed = true;
        EXPECT_EQ(server->CloseSocket(), 1);
    });
    bool closedFirst = false;
    // It returns on the peer's close, not on its time-out: the clock stands still.
    EXPECT_TRUE(ReturnsWhileTheClockStandsStill([&] {
        closer = CurrentThreadId();
        EXPECT_EQ(client.Shutdown(1, 3000), 1);
        closedFirst = peerClosed;
    }));
    peer.join();
    EXPECT_TRUE(closedFirst) << "Shutdown returned before the peer closed";

    TcpSocket noHandle;
    EXPECT_EQ(noHandle.Shutdown(2, 3000), 0);
}

TEST_F(TcpSocketTest, DestroyingAnUnconnectedSocketReturnsAtOnce) {
    // Nothing to wait for: the clock stands still and the destructor returns all the same.
    EXPECT_TRUE(ReturnsWhileTheClockStandsStill([] {
        { TcpSocket never; }
        TcpSocket created;
        EXPECT_EQ(created.Create(), 1);
    }));
}

TEST(Networking, StartsAndStopsInPairs) {
    EXPECT_EQ(StartNetworking(), 1);
    EXPECT_EQ(StopNetworking(), 1);
    EXPECT_EQ(StopNetworking(), 0);
}

}  // namespace
}  // namespace kestrova
