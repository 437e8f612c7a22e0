#include "net/web_server.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "net/server_db.h"
#include "net/web_connection_pool.h"
#include "net/web_pages.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "tests/net/web/web_client.h"
#include "tests/net/web/web_server_fixture.h"
#include "tests/support/thread_state.h"
#include "tests/support/wait_until.h"

namespace kestrova::webtest {
namespace {

using Steady = std::chrono::steady_clock;

double SecondsSince(Steady::time_point start) {
    return std::chrono::duration<double>(Steady::now() - start).count();
}

std::string Head(int status, const std::string& type, size_t length) {
    return "HTTP/1.1 " + std::to_string(status) + "\r\nContent-Type: " + type +
           "; charset=utf-8\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
}

std::string Reply(int status, const std::string& type, const std::string& body) {
    return Head(status, type, body.size()) + body;
}

const std::string& NotFound() {
    static const std::string reply = Reply(404, "text/html", NotFoundPage());
    return reply;
}

const std::string& Unauthorised() {
    static const std::string reply =
        "HTTP/1.1 401\r\nContent-Type: text/html; charset=utf-8\r\nWWW-Authenticate: Basic  realm=\"\"\r\n"
        "Content-Length: " +
        std::to_string(AccessDeniedPage().size()) + "\r\n\r\n" + AccessDeniedPage();
    return reply;
}

std::string BuiltAsset(int index) {
    std::vector<uint8_t> db;
    EXPECT_TRUE(ReadWholeFile(FromUtf8(KESTROVA_BUILT_SERVER_DB), db));
    const ServerDbAsset& asset = kServerDbAssets[index];
    if (db.size() != kServerDbSize) return {};
    return std::string(reinterpret_cast<const char*>(db.data()) + asset.offset, asset.length);
}

TEST_F(WebServerTest, CurlGetsEveryRouteWithItsExactHeaderOnOneConnection) {
    InstallServerDb();
    WriteFrame(1, "frame of device one");
    WriteFrame(2, std::string(300000, 'J'));  // larger than one send takes
    WebServer server;
    StartListening(server, Settings(2));
    const std::string index = Reply(200, "text/html", BuildIndexPage(2));
    const struct {
        const char* path;
        std::string reply;
    } cases[] = {
        {"/", index},
        {"/INDEX.PHP", index},
        {"/device.php?id=2", Reply(200, "text/html", BuildDevicePage(2))},
        {"/device.php?id=3", NotFound()},
        {"/1.jpg?1700000000000", Reply(200, "image/jpeg", "frame of device one")},
        {"/2.jpg", Reply(200, "image/jpeg", std::string(300000, 'J'))},
        {"/5.jpg", NotFound()},
        {"/global.css", Reply(200, "text/css", std::string(StyleSheet()))},
        {"/logo.png", Reply(200, "image/png", BuiltAsset(0))},
        {"/beep.mp3", Reply(200, "audio/mpeg", BuiltAsset(1))},
        {"/beep.wav", Reply(200, "audio/wav", BuiltAsset(2))},
        {"/favicon.ico", NotFound()},
    };
    std::string urls, expected;
    for (const auto& c : cases) {
        EXPECT_EQ(Curl("--include " + Url(c.path)), c.reply) << c.path;
        urls += " " + Url(c.path);
        expected += c.reply;
    }
    // One curl run asks for all of them over one kept connection.
    EXPECT_EQ(Curl("--include" + urls), expected);
}

TEST_F(WebServerTest, ServerDbIsReadOncePerStartAndOnlyAtItsSize) {
    std::string codes = "-w '%{http_code} '";
    for (const char* path : {"/", "/logo.png", "/beep.mp3", "/beep.wav"})
        codes += " -o /dev/null " + Url(path);
    const std::string noAssets = "200 404 404 404 ";
    const std::string assets = "200 200 200 200 ";
    WebServer server;
    StartListening(server, Settings(1));
    EXPECT_EQ(Curl(codes), noAssets);
    InstallServerDb();
    EXPECT_EQ(Curl(codes), noAssets) << "read again while running";
    StartListening(server, Settings(1));
    EXPECT_EQ(Curl(codes), assets);
    std::vector<uint8_t> tooLong(kServerDbSize + 1, 1);
    ASSERT_TRUE(WriteFileAtomic(data.path() + L"Server.db", tooLong.data(), tooLong.size()));
    EXPECT_EQ(Curl(codes), assets) << "read again while running";
    StartListening(server, Settings(1));
    EXPECT_EQ(Curl(codes), noAssets);
}

TEST_F(WebServerTest, PasswordIsAskedForWithBasicAuthentication) {
    WebServer server;
    StartListening(server, Settings(1, "S3cret"));
    const std::string index = Reply(200, "text/html", BuildIndexPage(1));
    const struct {
        const char* credentials;  // curl's --user, none when empty
        std::string reply;
    } cases[] = {
        {"", Unauthorised()},       {"admin:S3cret", index},          {"anyone else:S3cret", index},
        {":S3cret", index},         {"admin:s3cret", Unauthorised()}, {"admin:S3cret ", Unauthorised()},
        {"admin:", Unauthorised()},
    };
    for (const auto& c : cases) {
        std::string user = *c.credentials ? std::string("--user '") + c.credentials + "' " : "";
        EXPECT_EQ(Curl("--include " + user + Url("/")), c.reply) << c.credentials;
    }
    // A browser's path to the 401 and back: a request without, then one with the password.
    RawClient client(port);
    ASSERT_TRUE(client.Send("GET /global.css HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(client.ReadReply(), Unauthorised());
    ASSERT_TRUE(client.Send("GET /global.css HTTP/1.1\r\nAuthorization: Basic dTpTM2NyZXQ=\r\n\r\n"));
    EXPECT_EQ(client.ReadReply(), Reply(200, "text/css", std::string(StyleSheet())));
    ASSERT_TRUE(
        client.Send("GET / HTTP/1.1\r\nAuthorization: Basic dTpTM2NyZXQ\r\n\r\n"));  // its padding cut off
    EXPECT_EQ(client.ReadReply(), Unauthorised());
}

TEST_F(WebServerTest, RequestsNoBrowserSendsEndTheConnectionWithoutReply) {
    WebServer server;
    StartListening(server, Settings(1));
    const std::string index = Reply(200, "text/html", BuildIndexPage(1));
    {
        RawClient client(port);
        ASSERT_TRUE(client.Send("POST /index.php HTTP/1.1\r\nAuthorization: Basic !!\r\n\r\nname=value"));
        EXPECT_EQ(client.ReadReply(), index);
        ASSERT_TRUE(client.Send("GET / HTTP/1.0\r\n\r\n"));
        EXPECT_EQ(client.ReadReply(), index);
    }
    for (const char* bytes :
         {"HELLO\r\n\r\n", "GET / HTTP/1.1\r\nHost: 127.0.0.1", "DELETE / HTTP/1.1\r\n\r\n"}) {
        RawClient client(port);
        ASSERT_TRUE(client.Send(bytes));
        EXPECT_TRUE(client.ClosedWithoutReply()) << bytes;
    }
    // A head split over two segments: the first receive lacks its end.
    RawClient split(port);
    ASSERT_TRUE(split.Send("GET / HTTP/1.1\r\n"));
    ASSERT_TRUE(kestrova::testing::WaitUntil(kestrova::testing::OtherThreadsSleep));  // the server took it and waits for more
    split.Send("\r\n");
    EXPECT_TRUE(split.ClosedWithoutReply());
}

TEST_F(WebServerTest, SilentAndStalledClientsAreLetGo) {
    const size_t frameSize = 32u << 20;
    WriteFrame(1, std::string(frameSize, 'F'));
    WebServer server;
    StartListening(server, Settings(1));
    RawClient silent(port);
    RawClient stalled(port, true);
    ASSERT_TRUE(stalled.Send("GET /1.jpg HTTP/1.1\r\n\r\n"));
    const auto start = Steady::now();
    EXPECT_TRUE(silent.ClosedWithoutReply(8000));
    EXPECT_GE(SecondsSince(start), 4.5);
    // The stalled reader lets the server's sends wait past their 5 seconds once the reply has begun (on a
    // slow machine reading the frame takes a while): its connection ends early.
    ASSERT_TRUE(stalled.AwaitData(20000));
    EXPECT_TRUE(kestrova::testing::WaitUntil([&] { return !stalled.ServerEndOpen(); }))
        << "the server still holds the stalled connection";
    const long received = stalled.DrainUntilClosed(8000);
    EXPECT_GE(received, 0) << "the server still holds the stalled connection";
    EXPECT_LT(size_t(received), frameSize);
    // Meanwhile everyone else is served.
    EXPECT_EQ(Curl("-o /dev/null -w '%{http_code}' " + Url("/")), "200");
}

TEST_F(WebServerTest, ConnectionCloseEndsTheConnectionAfterTheReply) {
    WebServer server;
    StartListening(server, Settings(1));
    const std::string index = Reply(200, "text/html", BuildIndexPage(1));
    const struct {
        const char* field;
        bool closes;
    } cases[] = {
        {"Connection: close", true},
        {"connection:CLOSE", true},
        {"Connection: keep-alive, Close", true},
        {"Connection: keep-alive", false},
        {"X-Connection: close", false},
        {"Connection: closed", false},
    };
    for (const auto& c : cases) {
        RawClient client(port);
        ASSERT_TRUE(client.Send(std::string("GET / HTTP/1.1\r\nHost: x\r\n") + c.field + "\r\n\r\n"));
        EXPECT_EQ(client.ReadReply(), index) << c.field;
        // The next request on the same connection is answered only when it stayed open.
        client.Send("GET / HTTP/1.1\r\n\r\n");
        if (c.closes) {
            EXPECT_TRUE(client.ClosedWithoutReply()) << c.field;
        } else {
            EXPECT_EQ(client.ReadReply(), index) << c.field;
        }
    }
}

TEST_F(WebServerTest, SilentClientsBeyondTheBoundMakeRoomLongestIdleFirst) {
    constexpr int kBound = 3;
    constexpr int kSilent = 20;
    WebServer server(kBound);
    StartListening(server, Settings(1));
    // Connected one after the other, they are admitted in this order, each idle since its admission.
    std::vector<std::unique_ptr<RawClient>> silent;
    for (int i = 0; i < kSilent; ++i) {
        silent.push_back(std::make_unique<RawClient>(port));
        ASSERT_TRUE(silent.back()->connected());
    }
    // A browser gets its page at once, in the place of the client that has waited longest.
    EXPECT_EQ(Curl("-o /dev/null -w '%{http_code}' " + Url("/")), "200");
    for (int i = 0; i < kSilent - kBound + 1; ++i)
        EXPECT_TRUE(silent[size_t(i)]->ClosedWithoutReply()) << "silent client " << i;
    // The most recent ones are still listed, and served.
    const std::string index = Reply(200, "text/html", BuildIndexPage(1));
    for (int i = kSilent - kBound + 1; i < kSilent; ++i) {
        ASSERT_TRUE(silent[size_t(i)]->Send("GET / HTTP/1.1\r\n\r\n"));
        EXPECT_EQ(silent[size_t(i)]->ReadReply(), index) << "silent client " << i;
    }
}

TEST_F(WebServerTest, FramesAreReadWholeWhileTheirWriterReplacesThem) {
    const std::string small(1000, 'a');
    const std::string large(400000, 'b');
    WriteFrame(4, small);
    WebServer server;
    StartListening(server, Settings(4));
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; !done; ++i) {
            const std::string& bytes = i % 2 ? small : large;
            EXPECT_TRUE(WriteFileAtomic(frames.path() + L"4.jpg", bytes.data(), bytes.size()));
        }
    });
    const std::string smallReply = Reply(200, "image/jpeg", small);
    const std::string largeReply = Reply(200, "image/jpeg", large);
    RawClient client(port);
    int smallSeen = 0, largeSeen = 0, other = 0;
    // Until both versions came back a few times, however the writer and the server share the cores.
    const auto start = Steady::now();
    for (int i = 0; i < 300 || ((smallSeen < 5 || largeSeen < 5) && SecondsSince(start) < 20); ++i) {
        ASSERT_TRUE(client.Send("GET /4.jpg?" + std::to_string(i) + " HTTP/1.1\r\n\r\n"));
        const std::string reply = client.ReadReply();
        smallSeen += reply == smallReply;
        largeSeen += reply == largeReply;
        other += reply != smallReply && reply != largeReply;
    }
    done = true;
    writer.join();
    EXPECT_EQ(other, 0);
    EXPECT_GT(smallSeen, 0);
    EXPECT_GT(largeSeen, 0);
}

TEST_F(WebServerTest, RestartsOnItsPortAtOnceWhileOldConnectionsKeepTheirSettings) {
    WebServer server;
    StartListening(server, Settings(1));
    RawClient early(port);
    ASSERT_TRUE(early.Send("GET / HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(early.ReadReply(), Reply(200, "text/html", BuildIndexPage(1)));

    // Stop leaves connections to their threads: had it waited for this one, the connection would have
    // ended first.
    EXPECT_EQ(server.Stop(), 1);
    EXPECT_TRUE(early.ServerEndOpen()) << "Stop waited on a connected client";
    EXPECT_EQ(recorder.WaitFor(2), (std::vector<WPARAM>{1, 0}));
    EXPECT_EQ(server.Stop(), 1);  // idle: nothing to do

    StartListening(server, Settings(3));
    ASSERT_TRUE(early.Send("GET / HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(early.ReadReply(), Reply(200, "text/html", BuildIndexPage(1)));
    EXPECT_EQ(Curl(Url("/")), BuildIndexPage(3));

    // Start on a running server replaces it; a null record changes nothing.
    StartListening(server, Settings(2));
    EXPECT_EQ(server.Start(nullptr), 0);
    EXPECT_EQ(Curl(Url("/")), BuildIndexPage(2));
    server.Stop();
    EXPECT_TRUE(early.ServerEndOpen()) << "Stop waited on a connected client";
    EXPECT_EQ(recorder.WaitFor(6), (std::vector<WPARAM>{1, 0, 1, 0, 1, 0}));

    // The program's end does not leave it to the client: the connection is closed when the call returns.
    EndWebConnections();
    EXPECT_FALSE(early.ServerEndOpen()) << "a connection outlived the program's end";
}

TEST_F(WebServerTest, PortInUseNotifiesOnlyTheEnd) {
    int taken = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(taken, 1), 0);
    {
        WebServer server;
        const WebServerSettings settings = Settings(1);
        ASSERT_EQ(server.Start(&settings), 1);
        EXPECT_EQ(recorder.WaitFor(1), std::vector<WPARAM>{0});
    }
    EXPECT_EQ(recorder.WaitFor(2, 200), std::vector<WPARAM>{0});
    close(taken);
}

}  // namespace
}  // namespace kestrova::webtest
