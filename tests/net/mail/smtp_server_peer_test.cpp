// Mail to the npm SMTP server over STARTTLS and TLS from connect, each message read back by mailparser.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "net/email_job.h"
#include "net/smtp_client.h"
#include "net/smtp_error.h"
#include "platform/net/base64.h"
#include "tests/net/mail/mail_test_support.h"
#include "tests/support/temp_folder.h"

namespace kestrova {
namespace {

// Sent as the correct password by FillJob and by the failure cases; traces are searched for it and
// its encodings.
const std::string kPassword = "s3cret-pass";

// Shared by the end-to-end tests: the local servers must be up, and each test gets three
// attachment files of different sizes in a fresh temporary folder.
class NpmSmtpPeer : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // Ready reports why the servers cannot be used; the test stops there with that reason
        // instead of failing later on a connection error.
        ASSERT_TRUE(servers.Ready(why)) << why;
        // A storage folder with "#" in its name must not break the attachment list.
        photos = folder.native() + "Photos#1/";
        std::filesystem::create_directories(photos);
        for (int i = 0; i < 3; ++i) {
            std::string bytes;
            // Sizes are 3000, 8400 and 13800 bytes, and each pattern depends on the file's index,
            // so swapping attachments fails the content check.
            for (int k = 0; k < 3000 + 5400 * i; ++k) bytes += char((k * 131 + i * 7) >> 3);
            contents.push_back(bytes);
            // Spaces in the file names exercise the encoded attachment names.
            paths.push_back(photos + "26-01-05 00-00-0" + std::to_string(i) + " 000 Email.jpg");
            WriteText(paths.back(), bytes);
        }
    }
    // security is the int the job takes, as Route describes; the port is looked up by the server's
    // name.
    void FillJob(EmailJob& job, const std::string& server, int security) {
        job.SetMailer("Kestrova");
        job.SetServer("127.0.0.1", servers.Port(server));
        job.SetSecurity(security);
        job.SetLogin("kestrova");
        job.SetPassword(kPassword.c_str());
        job.SetSenderMail("cam@kestrova.test");
        job.SetRecipient("me@kestrova.test");
        job.SetSubject("Kestrova");
    }
    // Returns the code of an ECSmtp thrown by step, or 0 when step finishes.
    static int32_t CodeOf(const std::function<void()>& step) {
        try {
            step();
        } catch (const ECSmtp& e) {
            return e.Code();
        }
        return 0;
    }

    // A shared singleton: the servers and their message counter persist across tests, so each test
    // compares the count before and after.
    NpmSmtpServers& servers = NpmSmtpServers::Get();
    TempFolder folder;
    std::string photos;
    std::vector<std::string> paths, contents;
};

// One server and security setting, with the method name the server is expected to record for the
// login.
struct Route {
    const char* server;
    int security;  // as the job takes it: 0 STARTTLS, 1 TLS from connect
    const char* method;
};

class NpmSmtpRoutes : public NpmSmtpPeer, public ::testing::WithParamInterface<Route> {};

TEST_P(NpmSmtpRoutes, AlarmMailArrivesWhole) {
    const Route& route = GetParam();
    TraceCapture trace;
    EmailJob job;
    FillJob(job, route.server, route.security);
    job.AppendBody("Haust\xc3\xbcr vorne");
    for (const std::string& path : paths) job.AddAttachmentPath(path.c_str());
    int before = servers.MessageCount();
    // On failure the whole client trace is printed to show where the session stopped.
    ASSERT_EQ(job.SendNow(), 1) << trace.All();
    ASSERT_EQ(servers.MessageCount(), before + 1);

    // Messages are stored in numbered folders, so the new one is number before + 1.
    std::string message = servers.MessageFolder(before + 1);
    // auth.txt holds the method and login the server saw, showing the client picked what that
    // server offers.
    EXPECT_EQ(ReadText(message + "auth.txt"), std::string(route.method) + " kestrova");
    EXPECT_EQ(ReadText(message + "subject.txt"), "Kestrova");
    EXPECT_EQ(ReadText(message + "text.txt"), "Haust\xc3\xbcr vorne\n");
    // Attachments are saved under their 1-based position and name, so this checks order, names and
    // bytes together.
    for (int i = 0; i < 3; ++i) {
        std::string name = std::filesystem::path(paths[i]).filename().string();
        EXPECT_EQ(ReadText(message + "attachments/" + std::to_string(i + 1) + "-" + name), contents[i])
            << name;
    }
    EXPECT_FALSE(std::filesystem::exists(message + "attachments/4-"));
    std::string raw = ReadText(message + "raw.eml");
    EXPECT_NE(raw.find("X-Mailer: Kestrova\r\n"), std::string::npos);
    // Reply-To equals the sender although FillJob sets none, so the job supplies it.
    EXPECT_NE(raw.find("Reply-To: cam@kestrova.test\r\n"), std::string::npos);

    std::string all = trace.All();
    EXPECT_NE(all.find("MAIL FROM:<cam@kestrova.test>"), std::string::npos);
    EXPECT_NE(all.find("\nQUIT\n221"), std::string::npos);
    // The trace may hold none of the password, its Base64 form as sent by LOGIN, or the Base64
    // PLAIN message; the explicit length 18 keeps the two NULs.
    for (const std::string& secret :
         {kPassword, MailBase64Encode(kPassword),
          MailBase64Encode(std::string("kestrova\0kestrova\0", 18) + kPassword)}) {
        EXPECT_EQ(all.find(secret), std::string::npos) << route.method;
    }
}

// Every method is tried over STARTTLS and over TLS from connect.
INSTANTIATE_TEST_SUITE_P(Methods, NpmSmtpRoutes,
                         ::testing::Values(Route{"starttls-login", 0, "LOGIN"},
                                           Route{"starttls-plain", 0, "PLAIN"},
                                           Route{"starttls-cram", 0, "CRAM-MD5"},
                                           Route{"tls-login", 1, "LOGIN"}, Route{"tls-plain", 1, "PLAIN"},
                                           Route{"tls-cram", 1, "CRAM-MD5"}),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in parameter
                             // names, so the dashes are removed.
                             std::string name = info.param.server;
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(NpmSmtpPeer, PhotosArriveLabelledAsPicturesAndOtherFilesAsBytesInAMessageWithoutDefects) {
    const struct {
        std::string name, type;
    } attachments[] = {
        {"26-01-05 00-00-00 000 Email.jpg", "image/jpeg"},
        {"door.jpeg", "image/jpeg"},
        {"door.png", "image/png"},
        {"door.avi", "application/octet-stream"},
    };
    EmailJob job;
    FillJob(job, "starttls-login", 0);
    job.AppendBody("Movement at the door");
    std::string expected;
    // Every file gets the same bytes, so only the name, and with it the type, differs.
    for (const auto& a : attachments) {
        WriteText(photos + a.name, contents[0]);
        job.AddAttachmentPath((photos + a.name).c_str());
        expected += "attachment " + a.type + " " + a.name + "\n";
    }
    int before = servers.MessageCount();
    ASSERT_EQ(job.SendNow(), 1);
    ASSERT_EQ(servers.MessageCount(), before + 1);

    // A strict parser's reading of what arrived: no defect line, and each part's type.
    std::string report;
    // The report must match one line per attachment exactly, so any defect line added by the
    // script fails the comparison; on a nonzero exit its output is shown.
    ASSERT_EQ(RunCommand({"python3", SmtpPeersFolder() + "mime_report.py",
                          servers.MessageFolder(before + 1) + "raw.eml"},
                         &report),
              0)
        << report;
    EXPECT_EQ(report, expected);
}

// Each case drives a client directly. It expects one error code, whether QUIT was still answered,
// and that the server stored nothing.
TEST_F(NpmSmtpPeer, FailuresEndWithTheirCodes) {
    std::string big = folder.native() + "big.jpg";
    WriteText(big, "");
    // A sparse file of 5243904 bytes, the first size the attachment check refuses.
    ASSERT_EQ(truncate(big.c_str(), 5243904), 0);
    // Judging by the expected codes, the servers handle the recipient and sender addresses in
    // these cases specially; an empty field falls back to the normal address.
    struct Case {
        std::string name, server;
        SmtpSecurity security;
        std::string password, recipient, sender, attachment;
        int32_t code;
        bool quit;  // QUIT follows the failure
    } cases[] = {
        {"rejected recipient", "starttls-login", SmtpSecurity::kStartTls, kPassword, "reject@kestrova.test",
         "", "", ECSmtp::kRcptToRejected, true},
        {"rejected data", "tls-plain", SmtpSecurity::kTlsFromConnect, kPassword, "",
         "reject-data@kestrova.test", "", ECSmtp::kMessageBodyRejected, true},
        {"wrong password, LOGIN", "starttls-login", SmtpSecurity::kStartTls, "wrong", "", "", "",
         ECSmtp::kBadLoginOrPassword, true},
        {"wrong password, PLAIN", "starttls-plain", SmtpSecurity::kStartTls, "wrong", "", "", "",
         ECSmtp::kAuthPlainRejected, true},
        {"wrong password, CRAM-MD5", "tls-cram", SmtpSecurity::kTlsFromConnect, "wrong", "", "", "",
         ECSmtp::kBadLoginOrPassword, true},
        {"dropped over STARTTLS", "starttls-login", SmtpSecurity::kStartTls, kPassword, "drop@kestrova.test",
         "", "", ECSmtp::kConnectionClosed, false},
        {"dropped over TLS", "tls-login", SmtpSecurity::kTlsFromConnect, kPassword, "drop@kestrova.test", "",
         "", ECSmtp::kConnectionClosed, false},
        {"no STARTTLS offered", "nostarttls", SmtpSecurity::kStartTls, kPassword, "", "", "",
         ECSmtp::kStartTlsUnsupported, true},
        {"no common method", "xoauth", SmtpSecurity::kStartTls, kPassword, "", "", "",
         ECSmtp::kNoCommonAuthMethod, true},
        {"greeting refused", "refuse", SmtpSecurity::kNone, kPassword, "", "", "",
         ECSmtp::kServerNotResponding, false},
        {"attachment too large", "starttls-login", SmtpSecurity::kStartTls, kPassword, "", "", big,
         ECSmtp::kMessageTooBig, true},
        {"attachment missing", "starttls-login", SmtpSecurity::kStartTls, kPassword, "", "", big + ".gone",
         ECSmtp::kAttachmentMissing, true},
    };
    for (const Case& c : cases) {
        int before = servers.MessageCount();
        // Capture starts before the client exists, so the whole session, including what its
        // destructor sends, lands in the trace.
        TraceCapture trace;
        {
            // The inner scope destroys the client before the trace is read.
            SmtpClient client;
            client.SetServer("127.0.0.1", servers.Port(c.server), true);
            client.SetSecurity(c.security);
            client.SetLogin("kestrova");
            client.SetPassword(c.password);
            client.SetSenderMail(c.sender.empty() ? "cam@kestrova.test" : c.sender);
            client.AddRecipient(c.recipient.empty() ? "me@kestrova.test" : c.recipient.c_str());
            if (!c.attachment.empty()) client.AddAttachment(c.attachment);
            EXPECT_EQ(CodeOf([&] { client.Send(); }), c.code) << c.name;
        }
        std::string all = trace.All();
        // After a dropped connection or refused greeting no QUIT is answered; every other failure
        // still ends with QUIT and 221.
        EXPECT_EQ(all.find("\nQUIT\n221") != std::string::npos, c.quit) << c.name << "\n" << all;
        // The size is refused before MAIL FROM, so no transaction is opened.
        if (c.code == ECSmtp::kMessageTooBig) {
            EXPECT_EQ(all.find("MAIL FROM"), std::string::npos);
        }
        // No failing case may leave a stored message.
        EXPECT_EQ(servers.MessageCount(), before) << c.name;
    }
}

}  // namespace
}  // namespace kestrova
