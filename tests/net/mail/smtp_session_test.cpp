// Sessions against a scripted server: replies and timings that no real server here gives on demand.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "net/smtp_client.h"
#include "net/smtp_connection.h"
#include "net/smtp_error.h"
#include "platform/base/clock.h"
#include "platform/net/base64.h"
#include "platform/net/host_resolver.h"
#include "tests/net/mail/mail_test_support.h"

namespace kestrova {
namespace {

// One byte short of the buffer is passed so a truncated name still ends in the zeroed last byte.
std::string LocalHostName() {
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return name;
}

// Returns the code of an ECSmtp thrown by step, or 0 when step finishes.
int32_t CodeOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const ECSmtp& e) {
        return e.Code();
    }
    return 0;
}

// Answers the greeting and EHLO, then `rest`; notes every line the client sent.
ScriptedServer::Script Greets(const std::string& ehloReply, std::vector<std::string>& seen,
                              std::function<void(ScriptedConnection&)> rest = nullptr) {
    // seen is captured by reference and must outlive the server's work; the reply and follow-up
    // are copied. The first line read is the EHLO. After rest, each remaining line is recorded
    // until the client closes, and only QUIT gets an answer.
    return [&seen, ehloReply, rest](ScriptedConnection& c) {
        c.Send("220 kestrova.test ready\r\n");
        if (auto line = c.ReadLine()) seen.push_back(*line);
        c.Send(ehloReply);
        if (rest) rest(c);
        while (auto line = c.ReadLine()) {
            seen.push_back(*line);
            if (*line == "QUIT") c.Send("221 bye\r\n");
        }
    };
}

class SmtpSession : public ::testing::Test {
protected:
    // Both hooks are global; resetting them keeps one test's lookup stub or clock away from the
    // next.
    void TearDown() override {
        SetHostLookup(nullptr);
        SetClock(nullptr);
    }
    // No login is set here, so tests that need authentication add one.
    static void Fill(SmtpClient& client, uint16_t port) {
        client.SetServer("127.0.0.1", port, true);
        client.SetSenderMail("cam@kestrova.test");
        client.AddRecipient("me@kestrova.test");
    }
    // Runs `step` on a thread while the test clock moves ahead 10 s at a time; its error code.
    static int32_t CodeWhileTimePasses(TestClock& clock, const std::function<void()>& step) {
        // Real time waits 2 ms between advances, so a step waiting on the test clock times out
        // after a few rounds, not after real seconds; get() returns before the captured references
        // go away.
        auto done = std::async(std::launch::async, [&] { return CodeOf(step); });
        while (done.wait_for(std::chrono::milliseconds(2)) != std::future_status::ready) clock.Advance(10000);
        return done.get();
    }
};

// Greeting and EHLO reply arrive in small pieces, so the client must gather until each final line.
// With no AUTH offered, no login is sent although one is set.
TEST_F(SmtpSession, RepliesArriveInPiecesAndTheBodyCannotEndTheData) {
    std::vector<std::string> seen, data;
    ScriptedServer server([&](ScriptedConnection& c) {
        c.Dribble("220-kestrova.test first\r\n220 second\r\n");
        seen.push_back(c.ReadLine().value_or("?"));
        c.Dribble("250-kestrova.test\r\n250-SIZE 1000\r\n250 8BITMIME\r\n");  // no AUTH: none is tried
        for (const char* reply : {"250 ok\r\n", "250 ok\r\n", "354 go on\r\n"}) {
            seen.push_back(c.ReadLine().value_or("?"));
            c.Send(reply);
        }
        // The last five data lines are the dot-stuffed body, the empty line the message ends with,
        // and the terminating '.'.
        data = c.ReadData();
        c.Send("250 queued\r\n");
        seen.push_back(c.ReadLine().value_or("?"));
        c.Send("221 bye\r\n");
        // ReadLine gives nothing once the client has closed the connection after QUIT.
        if (!c.ReadLine()) seen.push_back("closed");
    });
    {
        SmtpClient client;
        Fill(client, server.port());
        client.SetLogin("kestrova");
        client.SetPassword("s3cret-pass");
        client.AddMsgLine("Front door\n.\nQUIT");
        client.Send();
    }  // the session ends with the client
    server.Finish();
    EXPECT_EQ(seen, (std::vector<std::string>{"EHLO " + LocalHostName(), "MAIL FROM:<cam@kestrova.test>",
                                              "RCPT TO:<me@kestrova.test>", "DATA", "QUIT", "closed"}));
    ASSERT_GE(data.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(data.end() - 5, data.end()),
              (std::vector<std::string>{"Front door", "..", "QUIT", "", "."}));
}

// Both replies fail PLAIN with the same code; only after 535 does the client still send QUIT.
TEST_F(SmtpSession, RefusedAuthenticationEndsWithQuitUnless530) {
    struct Case {
        const char* reply;
        bool quit;
    } cases[] = {{"530 5.7.0 Must issue a STARTTLS command first\r\n", false}, {"535 5.7.8 Bad\r\n", true}};
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        ScriptedServer server(
            Greets("250-kestrova.test\r\n250 AUTH PLAIN\r\n", seen, [&](ScriptedConnection& s) {
                seen.push_back(s.ReadLine().value_or("?"));
                s.Send(c.reply);
            }));
        SmtpClient client;
        Fill(client, server.port());
        client.SetLogin("kestrova");
        client.SetPassword("s3cret-pass");
        EXPECT_EQ(CodeOf([&] { client.Send(); }), ECSmtp::kAuthPlainRejected);
        server.Finish();
        ASSERT_GE(seen.size(), 2u);
        // seen[0] is EHLO, so seen[1] is the AUTH PLAIN line with the whole credential as one
        // Base64 argument; 29 counts the literal with its two NULs.
        EXPECT_EQ(seen[1],
                  "AUTH PLAIN " + MailBase64Encode(std::string("kestrova\0kestrova\0s3cret-pass", 29)));
        EXPECT_EQ(seen.back() == "QUIT", c.quit) << c.reply;
    }
}

// With LOGIN and PLAIN both offered, LOGIN is used; name and password go out as Base64 lines
// answering the two 334 prompts. Connect alone runs greeting, EHLO and login here, and destroying
// the client sends QUIT.
TEST_F(SmtpSession, LoginSendsNameAndPasswordOnLinesOfTheirOwnAndTracesNeither) {
    std::vector<std::string> seen;
    ScriptedServer server(
        Greets("250-kestrova.test\r\n250 AUTH LOGIN PLAIN\r\n", seen, [&](ScriptedConnection& s) {
            for (const char* reply : {"334 VXNlcm5hbWU6\r\n", "334 UGFzc3dvcmQ6\r\n", "235 ok\r\n"}) {
                seen.push_back(s.ReadLine().value_or("?"));
                s.Send(reply);
            }
        }));
    TraceCapture trace;
    {
        SmtpClient client;
        client.SetLogin("kestrova");
        client.SetPassword("s3cret-pass");
        client.Connect("127.0.0.1", server.port(), SmtpSecurity::kNone, true);
    }
    server.Finish();
    EXPECT_EQ(seen,
              (std::vector<std::string>{"EHLO " + LocalHostName(), "AUTH LOGIN", MailBase64Encode("kestrova"),
                                        MailBase64Encode("s3cret-pass"), "QUIT"}));
    std::string all = trace.All();
    // The trace keeps prompts and replies but shows [redacted] for both credential lines.
    EXPECT_NE(
        all.find("AUTH LOGIN\n334 VXNlcm5hbWU6\n[redacted]\n334 UGFzc3dvcmQ6\n[redacted]\n235 ok\nQUIT"),
        std::string::npos)
        << all;
    EXPECT_EQ(all.find(MailBase64Encode("s3cret-pass")), std::string::npos);
}

TEST_F(SmtpSession, RefusedQuitIsRaisedByDisconnectButNeverByTheDestructor) {
    std::vector<std::string> seen;
    auto refusesQuit = [&](ScriptedConnection& c) {
        c.Send("220 ready\r\n");
        while (auto line = c.ReadLine()) c.Send(line->starts_with("QUIT") ? "500 no\r\n" : "250 ok\r\n");
    };
    {
        ScriptedServer server(refusesQuit);
        SmtpClient client;
        client.Connect("127.0.0.1", server.port(), SmtpSecurity::kNone, false);
        // A 500 reply to QUIT is raised as kQuitRejected, and the connection is closed all the
        // same.
        EXPECT_EQ(CodeOf([&] { client.Disconnect(); }), ECSmtp::kQuitRejected);
        EXPECT_EQ(CodeOf([&] { client.Disconnect(); }), 0);  // closed already: nothing more is sent
    }
    ScriptedServer server(refusesQuit);
    auto client = std::make_unique<SmtpClient>();
    client->Connect("127.0.0.1", server.port(), SmtpSecurity::kNone, false);
    // An exception leaving a destructor would end the program through std::terminate, so the
    // refused QUIT must not escape it.
    client.reset();  // the refused QUIT stays inside
}

TEST_F(SmtpSession, ReplyLengthIsCapped) {
    // Each EHLO line is 66 bytes, added until the reply reaches the size; the outcome depends on
    // kMaxReplyBytes: a longer reply fails with kLackOfMemory, a shorter one connects.
    for (size_t size : {20 * 1024, 70 * 1024}) {
        std::string ehlo;
        while (ehlo.size() < size) ehlo += "250-" + std::string(60, 'x') + "\r\n";
        ehlo += "250 end\r\n";
        std::vector<std::string> seen;
        ScriptedServer server(Greets(ehlo, seen));
        SmtpClient client;
        int32_t expected = size > SmtpClient::kMaxReplyBytes ? ECSmtp::kLackOfMemory : 0;
        EXPECT_EQ(CodeOf([&] { client.Connect("127.0.0.1", server.port(), SmtpSecurity::kNone, false); }),
                  expected)
            << size;
    }
}

TEST_F(SmtpSession, ServerAddressesAndPorts) {
    std::vector<std::string> asked;
    // Only one name resolves, to loopback; the names asked show that an address literal is never
    // looked up.
    SetHostLookup([&](const std::string& host) -> std::optional<uint32_t> {
        asked.push_back(host);
        if (host == "mail.kestrova.test") return INADDR_LOOPBACK;
        return std::nullopt;
    });
    std::vector<std::string> seen;
    ScriptedServer good(Greets("250 kestrova.test\r\n", seen));
    bool reached = false;
    ScriptedServer wrapped([&](ScriptedConnection&) { reached = true; });
    struct Case {
        std::string host;
        int port;
        int32_t code;
    } cases[] = {
        {"mail.kestrova.test", good.port(), 0},
        {"nowhere.kestrova.test", good.port(), ECSmtp::kUnknownServer},
        {"127.0.0.1", wrapped.port() + 65536, ECSmtp::kConnectFailed},  // would wrap to the listening port
        {"127.0.0.1", -1, ECSmtp::kConnectFailed},
        {"127.0.0.1", FreeLoopbackPort(), ECSmtp::kWaitFailed},  // refused
    };
    for (const Case& c : cases) {
        SmtpClient client;
        EXPECT_EQ(CodeOf([&] { client.Connect(c.host, c.port, SmtpSecurity::kNone, false); }), c.code)
            << c.host;
    }
    good.Finish();
    wrapped.Finish();
    // A port out of range is refused before any connection is made, so the wrapped server is never
    // reached.
    EXPECT_FALSE(reached);
    EXPECT_EQ(asked, (std::vector<std::string>{"mail.kestrova.test", "nowhere.kestrova.test"}));
    EXPECT_EQ(seen.back(), "QUIT");
    // 25 is the standard SMTP port.
    EXPECT_EQ(MailServicePort(), 25);
}

// A peer that never greets, or never answers the TLS handshake, trips the timeout as test time
// passes; real time must stay under 10 s.
TEST_F(SmtpSession, SilentPeersTimeOutOnTheClock) {
    TestClock clock;
    SetClock(&clock);
    for (SmtpSecurity security : {SmtpSecurity::kNone, SmtpSecurity::kTlsFromConnect}) {
        ScriptedServer silent([](ScriptedConnection& c) { c.ReadData(); });  // reads until the client goes
        SmtpClient client;
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(
            CodeWhileTimePasses(clock, [&] { client.Connect("127.0.0.1", silent.port(), security, false); }),
            ECSmtp::kServerNotResponding);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
}

TEST_F(SmtpSession, ConnectionThatNeverCompletesTimesOut) {
    TestClock clock;
    SetClock(&clock);
    // A listener whose backlog is full lets further connections hang.
    uint16_t port = 0;
    // Port 0 lets the system pick a free port, which is written back into port.
    int listener = ListenOnLoopback(0, port);
    int filler = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    // The filler must connect first so the backlog is full when the client tries.
    ASSERT_EQ(connect(filler, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);

    SmtpClient client;
    EXPECT_EQ(
        CodeWhileTimePasses(clock, [&] { client.Connect("127.0.0.1", port, SmtpSecurity::kNone, false); }),
        ECSmtp::kConnectTimedOut);
    // Both sockets are closed only after the client has given up.
    close(filler);
    close(listener);
}

}  // namespace
}  // namespace kestrova
