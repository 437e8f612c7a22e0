/*
 * Drives EmailJob against the shared npm SMTP servers. Fill sets every field for a server chosen
 * by its name, and Sent runs SendNow and hands back the folder of the one message it produced. The
 * tests cover subjects cut at UTF-8 character boundaries, body and attachment lists that start
 * over after each send, a security change that is refused, the Start modes, a threaded send that
 * outlives its job, EndEmailSends cutting off a send that waits for a silent server, and SendNow
 * returning 0 on failure.
 */
#include "net/email_job.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "tests/net/mail/mail_test_support.h"
#include "tests/platform/base/log_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace kestrova {
namespace {

class EmailJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // An ASSERT in SetUp ends the test before its body runs.
        ASSERT_TRUE(servers.Ready(why)) << why;
    }
    void Fill(EmailJob& job, const char* server = "starttls-login", int security = 0) {
        job.SetServer("127.0.0.1", servers.Port(server));
        job.SetSecurity(security);
        job.SetLogin("kestrova");
        job.SetPassword("s3cret-pass");
        job.SetSenderMail("cam@kestrova.test");
        job.SetRecipient("me@kestrova.test");
        job.SetSubject("Kestrova");
    }
    // Sends the job and returns the folder of the message it made, empty when none arrived.
    std::string Sent(EmailJob& job) {
        int before = servers.MessageCount();
        // Requires exactly one new message, so a message left over from an earlier send cannot be
        // mistaken for this one.
        if (job.SendNow() != 1 || servers.MessageCount() != before + 1) return std::string();
        return servers.MessageFolder(before + 1);
    }

    NpmSmtpServers& servers = NpmSmtpServers::Get();
};

TEST_F(EmailJobTest, TextsKeepWhatTheDeviceHoldsCutAtCharacters) {
    const std::string umlaut = "\xc3\xbc";
    // The subject is cut to 51 bytes. 50 's' + "\xc3\xbc" + 'x' is 53 bytes, and the 51st byte
    // would be the first half of the ü, so only the 50 's' remain; 49 's' + ü makes exactly 51
    // bytes and keeps the whole letter.
    struct Case {
        std::string subject;
        std::string sent;
    } cases[] = {
        {std::string(60, 's'), std::string(51, 's')},
        {std::string(51, 's'), std::string(51, 's')},
        {std::string(50, 's') + umlaut + "x",
         std::string(50, 's')},  // the last character would not fit whole
        {std::string(49, 's') + umlaut + "x", std::string(49, 's') + umlaut},
    };
    for (const Case& c : cases) {
        EmailJob job;
        Fill(job);
        job.SetSubject(c.subject.c_str());
        std::string message = Sent(job);
        ASSERT_FALSE(message.empty());
        EXPECT_EQ(ReadText(message + "subject.txt"), c.sent);
    }
    EmailJob job;
    Fill(job);
    // A null subject is sent as an empty one rather than failing the send.
    job.SetSubject(nullptr);
    std::string message = Sent(job);
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(ReadText(message + "subject.txt"), "");
}

TEST_F(EmailJobTest, BodyTextsAndAttachmentList) {
    TempFolder folder;
    std::string first = folder.native() + "first.jpg", second = folder.native() + "second.jpg";
    WriteText(first, "1");
    WriteText(second, "22");

    EmailJob job;
    Fill(job);
    // Body pieces are joined with a newline, so "a" and "b" arrive as "a\nb".
    job.AppendBody("a");
    job.AppendBody("b");
    job.AddAttachmentPath(first.c_str());
    std::string message = Sent(job);
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(ReadText(message + "text.txt"), "a\nb");
    EXPECT_EQ(ReadText(message + "attachments/1-first.jpg"), "1");

    // After a send, the body and the attachment list start over, so the second message holds only
    // "c" and second.jpg as attachment 1; null pieces and paths are skipped.
    job.AppendBody(nullptr);
    job.AppendBody("c");
    job.AddAttachmentPath(nullptr);
    job.AddAttachmentPath(second.c_str());
    message = Sent(job);
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(ReadText(message + "text.txt"), "c");
    EXPECT_EQ(ReadText(message + "attachments/1-second.jpg"), "22");
    // The null path took no place in the list, so there is no second attachment.
    EXPECT_FALSE(std::filesystem::exists(message + "attachments/2-second.jpg"));
}

TEST_F(EmailJobTest, SecurityAndModes) {
    EmailJob job;
    Fill(job, "tls-login", 1);
    EXPECT_EQ(job.SetSecurity(2), 0);  // refused: the job still speaks TLS from connect
    EXPECT_FALSE(Sent(job).empty());

    int before = servers.MessageCount();
    // Only modes 0 and 1 are accepted. The count is read right after Start(0) returns, so mode 0
    // has finished its send by then.
    EXPECT_EQ(job.Start(2), 0);
    EXPECT_EQ(job.Start(-1), 0);
    EXPECT_EQ(job.Start(0), 1);
    EXPECT_EQ(servers.MessageCount(), before + 1);
}

TEST_F(EmailJobTest, ThreadedSendOutlivesTheJob) {
    int before = servers.MessageCount();
    {
        EmailJob job;
        Fill(job);
        job.AppendBody("Front door");
        ASSERT_EQ(job.Start(1), 1);
    }  // gone while its thread works
    // The message still arrives after the job's destructor has run, so the thread does not depend
    // on the job being alive.
    ASSERT_TRUE(testing::WaitUntil([&] { return servers.MessageCount() > before; }));
    ASSERT_EQ(servers.MessageCount(), before + 1);
    EXPECT_EQ(ReadText(servers.MessageFolder(before + 1) + "text.txt"),
              "Front door\n\n");  // the end of data adds a line
}

TEST_F(EmailJobTest, EndingTheSendsAbortsOneThatWaitsForItsServer) {
    std::atomic<bool> connected{false};
    // The server reads and never replies, so the client sits waiting for the greeting until
    // EndEmailSends cuts it off.
    ScriptedServer silent([&](ScriptedConnection& connection) {
        connected = true;
        while (connection.ReadLine()) {
        }
    });
    testing::LogCapture log;
    EmailJob job;
    Fill(job);
    job.SetServer("127.0.0.1", silent.port());
    ASSERT_EQ(job.Start(1), 1);
    ASSERT_TRUE(testing::WaitUntil([&] { return connected.load(); }));
    EndEmailSends();
    // The send has ended, and said so, before the call returned.
    EXPECT_EQ(log.LinesWith("e-mail:"),
              std::vector<std::string>{"error: e-mail: the mail to me@kestrova.test through 127.0.0.1:" +
                                       std::to_string(silent.port()) + " was not sent: the program is ending"});
    ASSERT_EQ(job.Start(1), 1);  // and sends start again afterwards
    EndEmailSends();
}

TEST_F(EmailJobTest, FailedSendGivesZero) {
    EmailJob unreachable;
    Fill(unreachable);
    // The port was bound and closed at once, so nothing listens on it and the connect fails.
    unreachable.SetServer("127.0.0.1", FreeLoopbackPort());
    EXPECT_EQ(unreachable.SendNow(), 0);

    EmailJob wrongPassword;
    Fill(wrongPassword);
    wrongPassword.SetPassword("wrong");
    EXPECT_EQ(wrongPassword.SendNow(), 0);

    EmailJob noHost;
    Fill(noHost);
    // With no host name the send fails instead of crashing.
    noHost.SetServer(nullptr, 25);
    EXPECT_EQ(noHost.SendNow(), 0);
}

}  // namespace
}  // namespace kestrova
