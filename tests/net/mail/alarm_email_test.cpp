// The alarm's e-mail: a test device in alarm mails its first three photos to the npm SMTP server.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "net/alarm_mailer.h"
#include "net/email_job.h"
#include "platform/base/text.h"
#include "tests/engine/detection/alarm_fixture.h"
#include "tests/net/mail/mail_test_support.h"
#include "tests/platform/base/log_capture.h"
#include "tests/support/wait_until.h"

namespace kestrova::testing {
namespace {

// Each test gives the alarm fixture's device a name with a non-ASCII letter and the full mail
// settings for the npm SMTP server's "starttls-login" port, then runs an alarm through its passes
// and inspects the message folders the server writes. SetUp fails the test at once when the
// servers are not running, and it records how many messages they already hold: the servers are
// shared by the whole test process, so every later count and folder is taken relative to `before`.
// ExpectMail checks one message's login, subject, body and attachments against the photos on disk,
// and TearDown ends the mail sends before the fixture is destroyed.
class AlarmEmailTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(servers.Ready(why)) << why;
        // Messages from earlier tests stay in the shared server's folders, so this test counts
        // only the ones added after this point.
        before = servers.MessageCount();
        a.device.SetFriendlyName(L"Halle S\u00fcd");
        a.device.SetSendEmail(1);
        a.device.SetSmtpServer(L"127.0.0.1");
        a.device.SetSmtpPort(servers.Port("starttls-login"));
        a.device.SetSmtpProtocol(0);
        a.device.SetSmtpUser(L"kestrova");
        a.device.SetSmtpPassword(L"s3cret-pass");
        a.device.SetEmailSender(L"cam@kestrova.test");
        a.device.SetEmailRecipient(L"me@kestrova.test");
        InstallAlarmMailer();
    }
    // The mail threads read the alarm's clock: they end before it goes.
    void TearDown() override {
        // gtest runs TearDown before the fixture's members are destroyed, so `a` and its clock
        // still exist while the sends are ended here.
        SetAlarmMailSender({});
        EndEmailSends();
    }

    // Waits (in real time) for the servers to have accepted `count` messages since the test began.
    bool AwaitMessages(int count) {
        // Uses >= so that a late extra message cannot hide this one; tests that need the exact
        // count compare MessageCount separately.
        return WaitUntil([&] { return servers.MessageCount() >= before + count; });
    }
    // The message carries the device's name and exactly these photos of the alarm, as they are on disk.
    void ExpectMail(int n, const std::vector<std::string>& photos) {
        // The server numbers its messages from 1 across the process, so the n-th message of this
        // test is in folder before + n.
        const std::string message = servers.MessageFolder(before + n);
        EXPECT_EQ(ReadText(message + "auth.txt"), "LOGIN kestrova");
        EXPECT_EQ(ReadText(message + "subject.txt"), "Kestrova");
        // The literal is split after "\xbc" because a hex escape swallows every following hex
        // digit, and "d" is one; the bytes are the name's ü in UTF-8.
        EXPECT_EQ(ReadText(message + "text.txt"),
                  "Halle S\xc3\xbc"
                  "d\n");
        for (size_t i = 0; i < photos.size(); ++i) {
            // Photos are given relative to the Photos folder, e.g. "26-01-05/26-01-05 00-00-00 000
            // Email.png"; the attachment is saved as "1-26-01-05 00-00-00 000 Email.png".
            const std::string name = photos[i].substr(photos[i].rfind('/') + 1);
            const std::string sent = ReadText(message + "attachments/" + std::to_string(i + 1) + "-" + name);
            // ReadText returns an empty string for a missing file, so without this check two
            // missing files would compare equal.
            EXPECT_FALSE(sent.empty()) << name;
            EXPECT_EQ(sent, ReadText(a.storage.native() + "Photos/" + photos[i])) << name;
        }
        // Counting the attachment folder's entries catches an extra photo that the loop above
        // would not look for.
        const auto attachments = std::filesystem::directory_iterator(message + "attachments");
        EXPECT_EQ(size_t(std::distance(begin(attachments), end(attachments))), photos.size());
    }

    NpmSmtpServers& servers = NpmSmtpServers::Get();
    int before = 0;
    Alarmed a;
};

// Fourteen passes save fourteen photos, and the mail carries only the first three, which were
// saved in the alarm's first second.
TEST_F(AlarmEmailTest, AnAlarmMailsItsFirstThreePhotos) {
    a.Start();
    EXPECT_EQ(a.PassToTheEnd(), 14);
    const std::vector<std::string> photos = a.Photos();
    ASSERT_EQ(photos.size(), 14u);
    ASSERT_TRUE(AwaitMessages(1));
    ExpectMail(1, {"26-01-05/26-01-05 00-00-00 000 Email.png", "26-01-05/26-01-05 00-00-00 001 Email.png",
                   "26-01-05/26-01-05 00-00-01 000 Email.png"});
}

// The first alarm stops with two photos, short of the three a mail needs, so it must send nothing.
TEST_F(AlarmEmailTest, AnAlarmStoppedBeforeTheThirdPhotoSendsNone) {
    a.Start();
    ASSERT_TRUE(a.Pass());
    a.device.StopAlarm();
    ASSERT_EQ(a.Photos().size(), 2u);

    // The next alarm's mail is the only one: it carries that alarm's photos.
    a.Start();
    a.PassToTheEnd();
    ASSERT_TRUE(AwaitMessages(1));
    // The photo numbers go on from the two of the stopped alarm, so this mail begins with
    // "00-00-00 002".
    ExpectMail(1, {"26-01-05/26-01-05 00-00-00 002 Email.png", "26-01-05/26-01-05 00-00-01 000 Email.png",
                   "26-01-05/26-01-05 00-00-01 001 Email.png"});
    // Exactly one new message proves that the stopped alarm sent none of its own.
    EXPECT_EQ(servers.MessageCount(), before + 1);
}

// Without a frame every photo fails: the log names the first failure in full and then sums up the
// other thirteen in one line.
TEST_F(AlarmEmailTest, ADeviceWithoutAPictureMailsNoPhotoItNeverSaved) {
    LogCapture log;
    a.device.ClearFrame();
    a.Start();
    EXPECT_EQ(a.PassToTheEnd(), 14);
    EXPECT_TRUE(a.Photos().empty());
    // The mail still tells of the alarm, without the photos that are not there.
    ASSERT_TRUE(AwaitMessages(1));
    ExpectMail(1, {});
    // The summary line comes last, so waiting for it lets the comparison below see both alarm
    // lines.
    ASSERT_TRUE(log.AwaitLine("more photos"));
    EXPECT_EQ(
        log.LinesWith("alarm:"),
        (std::vector<std::string>{"error: alarm: Halle S\xc3\xbc"
                                  "d: photo not saved, " +
                                      a.storage.native() +
                                      "Photos/26-01-05/26-01-05 00-00-00 000 Email.png: the device has no "
                                      "picture yet",
                                  "error: alarm: Halle S\xc3\xbc"
                                  "d: 13 more photos of this alarm were not saved"}));
}

// The server's refusal reaches the log together with the recipient and server address, and the
// wrong password must appear nowhere in the captured text.
TEST_F(AlarmEmailTest, AFailedMailSaysWhyInTheLogButNeverThePassword) {
    LogCapture log;
    a.device.SetSmtpPassword(L"wrong-pass");
    a.Start();
    a.PassToTheEnd();
    const std::string failure = "error: e-mail: the mail to me@kestrova.test through 127.0.0.1:" +
                                std::to_string(servers.Port("starttls-login")) +
                                " was not sent: Bad login or password (error 406)";
    ASSERT_TRUE(log.AwaitLine(failure)) << log.Text();
    EXPECT_EQ(log.Text().find("wrong-pass"), std::string::npos);
    EXPECT_EQ(servers.MessageCount(), before);
}

// Security 5 is not a known value: the device warns once and still sends through the STARTTLS
// server.
TEST_F(AlarmEmailTest, AnUnknownSecurityIsToldAndTheMailGoesOutWithStartTls) {
    LogCapture log;
    a.device.SetSmtpProtocol(5);
    a.Start();
    a.PassToTheEnd();
    ASSERT_TRUE(AwaitMessages(1));
    EXPECT_EQ(log.LinesWith("security"),
              std::vector<std::string>{"warning: alarm: Halle S\xc3\xbc"
                                       "d: unknown e-mail security 5, STARTTLS is used"});
}

}  // namespace
}  // namespace kestrova::testing
