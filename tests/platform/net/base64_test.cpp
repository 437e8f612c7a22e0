/*
 * Tests two base64 APIs. Base64Encode and Base64Decode are called twice: with a null output they
 * return the buffer size needed, and with a buffer they fill it and return 0. The MailBase64
 * functions work on strings and can also break the encoding into lines. The Encode and Decode
 * helpers follow the two-call pattern, and Decode turns a negative size into text such as <-1> so
 * failures compare as strings.
 */
#include "platform/net/base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kestrova {
namespace {

std::string Encode(const std::string& text) {
    // The reported size counts the terminating zero, so "abc" encodes to 4 characters with a size
    // of 5, and the result is read back as a C string.
    std::vector<char> out(size_t(Base64Encode(text.c_str(), nullptr)));
    EXPECT_EQ(Base64Encode(text.c_str(), out.data()), 0);
    return out.data();
}

std::string Decode(const std::string& text) {
    int size = Base64Decode(text.c_str(), nullptr);
    if (size < 0) return "<" + std::to_string(size) + ">";
    // The buffer starts filled with '#' so that unwritten bytes are visible in the result.
    std::vector<char> out(size_t(size), '#');
    EXPECT_EQ(Base64Decode(text.c_str(), out.data()), 0);
    return out.data();
}

TEST(Base64Test, EncodesInGroupsOfThreeWithPadding) {
    struct Case {
        const char* text;
        const char* encoded;
        int size;
    };
    // The size is 4 characters per group of up to 3 bytes, plus 1 for the zero. For example,
    // "abcd" needs two groups, giving 8 + 1 = 9.
    const Case cases[] = {
        {"", "", 1},
        {"a", "YQ==", 5},
        {"ab", "YWI=", 5},
        {"abc", "YWJj", 5},
        {"abcd", "YWJjZA==", 9},
        {"user:pass", "dXNlcjpwYXNz", 13},
        {"\xff\xfe\xfd", "//79", 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64Encode(c.text, nullptr), c.size) << c.text;
        EXPECT_EQ(Encode(c.text), c.encoded);
        EXPECT_EQ(Decode(c.encoded), c.text);
    }
    EXPECT_EQ(Base64Encode(nullptr, nullptr), -1);
}

TEST(Base64Test, DecodeSizesAndTheFirstPaddedGroupEndsTheData) {
    struct Case {
        const char* text;
        int size;
        const char* decoded;
    };
    // "YQ==YWJj" reports 7, room for both groups, yet the data ends after "a". In "YW!j" the '!'
    // counts as 0, and the 24 bits then give 0x61 0x60 0x23, which is "a`#". Lengths that are not
    // a multiple of 4 give -1.
    const Case cases[] = {
        {"YQ==", 2, "a"},    {"YWI=", 3, "ab"},     {"YWJj", 4, "abc"},
        {"", 1, ""},         {"YQ==YWJj", 7, "a"},  // the first group with padding ends it
        {"YW!j", 4, "a`#"},  // a character outside the alphabet counts as 0 ("YWJj" is "abc")
        {"YWJ", -1, "<-1>"}, {"YWJjZ", -1, "<-1>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Base64Decode(c.text, nullptr), c.size) << c.text;
        EXPECT_EQ(Decode(c.text), c.decoded) << c.text;
    }
    EXPECT_EQ(Base64Decode(nullptr, nullptr), -1);
}

// Badly placed padding still yields a positive size. The 8 extra '#' bytes past that size must
// stay untouched after decoding.
TEST(Base64Test, DecodeNeverWritesMoreThanTheSizeItAsksFor) {
    const char* texts[] = {"A===", "AB==", "ABC=", "A=CD", "====", "=A==", "AAAAAAA="};
    for (const char* text : texts) {
        const int size = Base64Decode(text, nullptr);
        ASSERT_GT(size, 0) << text;
        std::vector<char> out(size_t(size) + 8, '#');
        ASSERT_EQ(Base64Decode(text, out.data()), 0);
        for (size_t i = size_t(size); i < out.size(); ++i) EXPECT_EQ(out[i], '#') << text;
    }
}

TEST(Base64Test, EveryByteValueRoundTrips) {
    std::string all;
    // The values run from 1 to 255 because Encode and Decode pass C strings, where a zero byte
    // would end the text.
    for (int c = 1; c < 256; ++c) all.push_back(char(c));
    // n takes the values 0, 17, and so on up to 255, so the last pass covers every value.
    for (size_t n = 0; n <= all.size(); n += 17) {
        const std::string part = all.substr(0, n);
        EXPECT_EQ(Decode(Encode(part)), part) << n;
    }
}

std::string Text(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(MailBase64, EncodesWithPadding) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},        {"a", "YQ=="},          {"ab", "YWI="},
        {"abc", "YWJj"}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00\x01", 4), "//4AAQ=="},
    };
    for (const Case& c : cases) EXPECT_EQ(MailBase64Encode(c.in), c.out) << c.in;
    // however long, the encoding stays on one line
    std::string longText = MailBase64Encode(std::string(100, 'x'));
    // 100 bytes make 34 groups of up to 3, which gives 136 characters.
    EXPECT_EQ(longText.size(), 136u);
    EXPECT_EQ(longText.find_first_of("\r\n"), std::string::npos);
}

TEST(MailBase64, LinesCutTheEncodingAfterEveryPieceOfBytes) {
    struct Case {
        std::string in;
        size_t bytesPerLine;
        std::string out;
    } cases[] = {
        {"", 57, ""},
        {"abc", 57, "YWJj\r\n"},
        {"foobar", 3, "Zm9v\r\nYmFy\r\n"},
        {"foobar", 4, "Zm9vYg==\r\nYXI=\r\n"},
        {"foobar", 0, "Zm9vYmFy\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailBase64EncodeLines(c.in, c.bytesPerLine), c.out) << c.bytesPerLine;
    // The mail body's lines: 57 bytes make 76 characters, the longest line it allows.
    const std::string lines = MailBase64EncodeLines(std::string(120, 'x'), 57);
    // 120 bytes at 57 a line give lines of 57, 57 and 6 bytes. The second line starts at 76 + 2 =
    // 78 and the third at 156. Each line is decoded on its own, and the CRLF ends each decode.
    EXPECT_EQ(lines.find("\r\n"), 76u);
    EXPECT_EQ(Text(MailBase64Decode(lines.substr(0, 76))) + Text(MailBase64Decode(lines.substr(78, 76))) +
                  Text(MailBase64Decode(lines.substr(156))),
              std::string(120, 'x'));
}

TEST(MailBase64, DecodeStopsAtPaddingOrForeignCharacter) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"YWJj", "abc"},
        {"YWJj\r\n", "abc"},
        {"YWI=", "ab"},
        {"YQ==", "a"},
        {"YWI", "ab"},
        {"YQ", "a"},
        {"Y", ""},
        {"YWJj YWJj", "abc"},
        {"YQ==YWJj", "a"},
        {"", ""},
        {"//4AAQ==", std::string("\xff\xfe\x00\x01", 4)},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(MailBase64Decode(c.in)), c.out) << c.in;
}

TEST(MailBase64, RoundTripsEveryByteValue) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += char(i);
    // This loop includes byte 0, and n takes the values 0, 37, and so on up to 222.
    for (size_t n = 0; n <= all.size(); n += 37) {
        std::string part = all.substr(0, n);
        EXPECT_EQ(Text(MailBase64Decode(MailBase64Encode(part))), part);
    }
}

}  // namespace
}  // namespace kestrova
