/*
 * Tests the MIME message builder: the header text from BuildHeader, the stream of blocks from
 * WriteMessage, the size and existence checks in CheckAttachments, and the codes they throw as
 * ECSmtp. The fixture installs a fixed test clock before each test and removes it afterwards, so
 * every Date line comes out the same. Attachment files are written into a temporary folder.
 * WriteMessage hands the message to a callback one block at a time. The tests collect those blocks
 * and either look at them by index (header, text, then each attachment's part header and data,
 * then the closing boundary) or join them into one text.
 */
#include "net/mime_message.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "net/smtp_error.h"
#include "platform/base/clock.h"
#include "platform/net/base64.h"
#include "tests/support/temp_folder.h"

namespace kestrova {
namespace {

// Calendar seconds the test clock starts at; BuildHeader turns them into the Date line every
// expected header below carries, with hour, minute and second written without zero padding.
constexpr int64_t k5Mar2024At090703 = 1709629623;

class MimeMessage : public ::testing::Test {
protected:
    // Header building reads the time through this clock; clearing it in TearDown keeps the
    // fixture's member clock, destroyed with the fixture, from being reached by later tests.
    void SetUp() override { SetClock(&clock); }
    void TearDown() override { SetClock(nullptr); }

    // The name is appended straight to folder.native(), so that text must end in a separator for
    // the file to land inside the folder; the bytes are written in binary mode and the full path
    // is returned.
    std::string WriteFile(const std::string& name, const std::string& bytes) {
        std::string path = folder.native() + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    // Creates an empty file and extends it with truncate, so a multi-megabyte size costs no
    // written data; the expectation fails the test if the length cannot be set.
    std::string SparseFile(const std::string& name, off_t size) {
        std::string path = WriteFile(name, "");
        EXPECT_EQ(truncate(path.c_str(), size), 0);
        return path;
    }
    // Sender address and one recipient are the two fields HeaderErrors shows BuildHeader cannot do
    // without; each test adds the rest.
    static MailContent Basic() {
        MailContent c;
        c.senderAddress = "cam@example.test";
        c.to = {{"", "me@example.test"}};
        c.subject = "Kestrova";
        return c;
    }
    // Blocks are kept in the order the callback receives them; an ECSmtp thrown while building
    // propagates to the caller.
    static std::vector<std::string> Blocks(const MailContent& content) {
        std::vector<std::string> blocks;
        WriteMessage(content, [&](const std::string& b) { blocks.push_back(b); });
        return blocks;
    }
    // Passing from=1 skips the header block so a test can compare just what follows it.
    static std::string Joined(const std::vector<std::string>& blocks, size_t from = 0) {
        std::string all;
        for (size_t i = from; i < blocks.size(); ++i) all += blocks[i];
        return all;
    }
    // Returns the code of an ECSmtp thrown by step, or 0 when step finishes; any other exception
    // passes through.
    static int32_t CodeOf(const std::function<void()>& step) {
        try {
            step();
        } catch (const ECSmtp& e) {
            return e.Code();
        }
        return 0;
    }

    TestClock clock{k5Mar2024At090703};
    TempFolder folder;
};

// The sender name goes before the address, priority 2 reads High, a recipient without a name is
// just <address>, a name sits directly before its < and recipients are joined by a bare comma. The
// header ends by opening the first boundary and the text part's headers, so the body block follows
// straight on.
TEST_F(MimeMessage, HeaderOfAMailWithAttachments) {
    MailContent c = Basic();
    c.senderName = "Front door";
    c.mailer = "Kestrova";
    c.replyTo = "cam@example.test";
    c.to = {{"", "me@example.test"}, {"Other", "you@example.test"}};
    c.priority = 2;
    c.attachments = {"/x/a.jpg"};
    EXPECT_EQ(BuildHeader(c),
              "Date: 5 Mar 2024 9:7:3\r\n"
              "From: Front door <cam@example.test>\r\n"
              "X-Mailer: Kestrova\r\n"
              "Reply-To: cam@example.test\r\n"
              "X-Priority: 2 (High)\r\n"
              "To: <me@example.test>,Other<you@example.test>\r\n"
              "Subject: Kestrova\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-Type: multipart/mixed; boundary=\"__MESSAGE__ID__54yg6f6h6y456345\"\r\n"
              "\r\n"
              "--__MESSAGE__ID__54yg6f6h6y456345\r\n"
              "Content-type: text/plain; charset=US-ASCII\r\n"
              "Content-Transfer-Encoding: 7bit\r\n"
              "\r\n");
}

// Priority 7 is out of range and falls back to 3 (Normal). The empty subject still leaves a line
// with two spaces after the colon, and the missing sender name leaves two spaces before the
// address. Without lines or attachments the body is a single space line and no boundary is
// written.
TEST_F(MimeMessage, SinglePartMailHasNoBoundaryAnywhere) {
    MailContent c = Basic();
    c.subject.clear();
    c.priority = 7;
    std::string all = Joined(Blocks(c));
    EXPECT_EQ(all,
              "Date: 5 Mar 2024 9:7:3\r\n"
              "From:  <cam@example.test>\r\n"
              "X-Priority: 3 (Normal)\r\n"
              "To: <me@example.test>\r\n"
              "Subject:  \r\n"
              "MIME-Version: 1.0\r\n"
              "Content-type: text/plain; charset=\"US-ASCII\"\r\n"
              "Content-Transfer-Encoding: 7bit\r\n"
              "\r\n"
              " \r\n");
}

// Each failing field is tested on its own content, so each code is traced to one cause.
TEST_F(MimeMessage, HeaderErrors) {
    MailContent noTo = Basic();
    noTo.to.clear();
    MailContent noSender = Basic();
    noSender.senderAddress.clear();
    EXPECT_EQ(CodeOf([&] { BuildHeader(noTo); }), ECSmtp::kUndefinedRecipients);
    EXPECT_EQ(CodeOf([&] { BuildHeader(noSender); }), ECSmtp::kUndefinedSender);
    // Calendar seconds of 0 make the date conversion fail, so even valid content is refused with
    // kTimeFailed.
    clock.SetCalendarSeconds(0);
    EXPECT_EQ(CodeOf([&] { BuildHeader(Basic()); }), ECSmtp::kTimeFailed);
}

// LF, CR and CRLF all leave as CRLF, and each line gains a final CRLF. A line starting with a dot
// gets a second one so a lone '.' cannot end the DATA phase. A dot inside a line, as in a.b, is
// left alone.
TEST_F(MimeMessage, BodyLinesCannotEndTheDataEarly) {
    struct Case {
        std::vector<std::string> lines;
        std::string body;
    } cases[] = {
        {{"Front door"}, "Front door\r\n"},
        {{"a", "b"}, "a\r\nb\r\n"},
        {{"a\nb"}, "a\r\nb\r\n"},  // bare line feeds between appended texts
        {{"a\r\nb\rc"}, "a\r\nb\r\nc\r\n"},
        {{"."}, "..\r\n"},
        {{"x\n.\nQUIT"}, "x\r\n..\r\nQUIT\r\n"},
        {{".hidden", "a.b"}, "..hidden\r\na.b\r\n"},
        {{""}, "\r\n"},
    };
    for (const Case& c : cases) {
        MailContent content = Basic();
        content.lines = c.lines;
        // The header block is skipped and the rest is compared whole; the first line labels a
        // failure.
        EXPECT_EQ(Joined(Blocks(content), 1), c.body) << c.lines[0];
    }
}

// Any byte above 127 switches the text part to UTF-8 with Base64 transfer encoding; with an
// attachment present the message is multipart and blocks[1] holds the encoded text.
TEST_F(MimeMessage, BodyThatIsNotAsciiIsDeclaredUtf8AndEncoded) {
    MailContent c = Basic();
    // The literal is split after \xbc because a hex escape would otherwise take the following 'c'
    // as a further hex digit.
    c.lines = {
        "K\xc3\xbc"
        "che",
        "Gar\xc3\xa7on\n."};
    c.attachments = {WriteFile("p.jpg", "x")};
    std::vector<std::string> blocks = Blocks(c);
    EXPECT_NE(
        blocks[0].find("Content-type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n"),
        std::string::npos);
    std::string body = blocks[1];
    ASSERT_GE(body.size(), 2u);
    std::string decoded;
    // Each Base64 line must end in CRLF and stay within 76 characters; lines are decoded one by
    // one and appended. The decoded text keeps CRLF line ends, and its lone '.' line is not
    // doubled, since inside Base64 it cannot end the data.
    for (size_t start = 0; start < body.size();) {
        size_t end = body.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 76u);
        std::vector<uint8_t> bytes = MailBase64Decode(body.substr(start, end - start));
        decoded.append(bytes.begin(), bytes.end());
        start = end + 2;
    }
    EXPECT_EQ(decoded,
              "K\xc3\xbc"
              "che\r\nGar\xc3\xa7on\r\n.\r\n");
}

// The Base64 line lengths of one attachment's part, and its decoded bytes.
void ReadPart(const std::string& part, std::vector<size_t>& lengths, std::string& bytes) {
    // Skips the part headers up to the first blank line, then reads CRLF-terminated lines; a
    // trailing piece without CRLF is dropped, and an empty line is recorded as length 0.
    size_t start = part.find("\r\n\r\n") + 4;
    while (start < part.size()) {
        size_t end = part.find("\r\n", start);
        if (end == std::string::npos) break;
        std::string line = part.substr(start, end - start);
        lengths.push_back(line.size());
        std::vector<uint8_t> got = MailBase64Decode(line);
        bytes.append(got.begin(), got.end());
        start = end + 2;
    }
}

// 54 input bytes fill one 72-character line. Worked: 55 bytes give one full line plus 1 byte
// encoded as 4 characters; 10 bytes round up to 4 groups of 3, 16 characters. When the size is a
// multiple of 54, 0 included, the data ends with an empty line, recorded as length 0.
TEST_F(MimeMessage, AttachmentLinesHold54BytesEach) {
    struct Case {
        size_t size;
        std::vector<size_t> lengths;
    } cases[] = {
        {10, {16}}, {108, {72, 72, 0}}, {0, {0}}, {54, {72, 0}}, {55, {72, 4}},
    };
    for (const Case& c : cases) {
        std::string data;
        // Multiplying by 31 spreads the values over the byte range, so a misplaced or altered byte
        // shows in the decoded comparison.
        for (size_t i = 0; i < c.size; ++i) data += char(i * 31);
        MailContent content = Basic();
        content.attachments = {WriteFile("a.bin", data)};
        std::vector<std::string> blocks = Blocks(content);
        ASSERT_EQ(blocks.size(), 5u);  // header, body, part header, data, closing boundary
        std::vector<size_t> lengths;
        std::string bytes;
        // Header and data blocks are joined so ReadPart can find the blank line that ends the part
        // headers.
        ReadPart(blocks[2] + blocks[3], lengths, bytes);
        EXPECT_EQ(lengths, c.lengths) << c.size;
        EXPECT_EQ(bytes, data);
    }
}

// The type comes from the last extension, compared regardless of case; a name with no dot, or
// whose last extension is another one, gets application/octet-stream. Names, spaces included, are
// sent as UTF-8 Base64 encoded words, and the 20000-byte file checks a part spanning many lines.
TEST_F(MimeMessage, AttachmentsGoInOrderUnderTheirFileNamesAndTheTypeOfTheirExtension) {
    const struct {
        std::string name, bytes, type;
    } attachments[] = {
        {"a b.jpg", "first", "image/jpeg"},
        {"2.png", std::string(20000, 'z'), "image/png"},
        {"3.JPEG", "third", "image/jpeg"},
        {"notes.txt", "fourth", "application/octet-stream"},
        {"jpg", "fifth", "application/octet-stream"},
        {"photo.jpg.exe", "sixth", "application/octet-stream"},
    };
    MailContent c = Basic();
    for (const auto& a : attachments) c.attachments.push_back(WriteFile(a.name, a.bytes));
    std::string all = Joined(Blocks(c));
    const std::string boundary = std::string("--") + kMimeBoundary;
    std::vector<std::string> parts;
    // Splits the joined message at each boundary marker; the closing marker is found too because
    // it starts with the same text.
    for (size_t at = all.find(boundary); at != std::string::npos;) {
        size_t next = all.find(boundary, at + 1);
        parts.push_back(all.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    ASSERT_EQ(parts.size(), std::size(attachments) + 2);  // text part, the attachments, closing
    EXPECT_EQ(parts.back(), boundary + "--\r\n");
    for (size_t i = 0; i < std::size(attachments); ++i) {
        const auto& a = attachments[i];
        std::string word = "=?UTF-8?B?" + MailBase64Encode(a.name) + "?=";
        // rfind with start 0 returns 0 only when the part begins with this exact header text.
        EXPECT_EQ(parts[i + 1].rfind(boundary + "\r\nContent-Type: " + a.type + "; name=\"" + word +
                                         "\"\r\nContent-Transfer-Encoding: base64\r\n"
                                         "Content-Disposition: attachment; filename=\"" +
                                         word + "\"\r\n\r\n",
                                     0),
                  0u)
            << a.name;
        std::vector<size_t> lengths;
        std::string bytes;
        ReadPart(parts[i + 1], lengths, bytes);
        EXPECT_EQ(bytes, a.bytes);
    }
    // A path with no folder separator is returned unchanged as the attachment name.
    EXPECT_EQ(AttachmentName("no-folder.jpg"), "no-folder.jpg");
}

// Worked limits: 5242880 bytes pass, as does anything up to 1023 bytes more; 5243904, 1024 more,
// is refused. Sizes are summed, so the exact file plus the 1024-byte file fails as well.
TEST_F(MimeMessage, AttachmentChecks) {
    std::string exact = SparseFile("exact", 5242880);
    std::string withinKiB = SparseFile("within", 5243903);
    std::string over = SparseFile("over", 5243904);
    std::string small = WriteFile("small", std::string(1024, 's'));
    struct Case {
        std::vector<std::string> paths;
        int32_t code;
    } cases[] = {
        {{exact}, 0},
        {{withinKiB}, 0},
        {{over}, ECSmtp::kMessageTooBig},
        {{exact, small}, ECSmtp::kMessageTooBig},
        {{small, folder.native() + "missing.jpg"}, ECSmtp::kAttachmentMissing},
        {{}, 0},
    };
    // A missing path is reported even after a readable file, and an empty list passes with 0.
    for (const Case& c : cases) EXPECT_EQ(CodeOf([&] { CheckAttachments(c.paths); }), c.code);

    MailContent gone = Basic();
    gone.attachments = {folder.native() + "missing.jpg"};
    // Building the whole message raises kAttachmentMissing for a path that does not exist.
    EXPECT_EQ(CodeOf([&] { Blocks(gone); }), ECSmtp::kAttachmentMissing);
}

}  // namespace
}  // namespace kestrova
