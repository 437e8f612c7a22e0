/*
 * Pins down ReadContentLength on raw header text. The field name matches without regard to case,
 * and only at the start of a line. The value must be a whole CRLF-ended line of digits, with
 * spaces or tabs allowed around it. The first of repeated fields wins, and an oversized value
 * becomes the largest uint64_t. Anything else, such as a space before the colon, a sign, trailing
 * text, an empty value or a missing CRLF, gives no length.
 */
#include "platform/net/http_head.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace kestrova {
namespace {

TEST(HttpHead, ReadsTheContentLengthFromItsOwnLineOnly) {
    constexpr uint64_t kLargest = std::numeric_limits<uint64_t>::max();
    const struct {
        const char* head;
        std::optional<uint64_t> length;
    } cases[] = {
        {"HTTP/1.0 200 OK\r\nContent-Length: 12\r\n", 12},
        {"content-length:12\r\n", 12},  // field names have no case
        {"CONTENT-LENGTH: \t12 \r\n", 12},
        {"\r\n--frame\r\nContent-Type: image/jpeg\r\nContent-Length: 0\r\n\r\n", 0},
        {"Content-Length: 99999999999999999999999\r\n", kLargest},
        {"Content-Length: 12\r\nContent-Length: 13\r\n", 12},
        {"X-Content-Length: 7\r\nContent-Length: 9\r\n", 9},  // another field's name ends the same way
        {"Content-Type: image/jpeg\r\n", std::nullopt},
        {"", std::nullopt},
        {"Content-Length: 12", std::nullopt},  // the line has not arrived whole
        {"Content-Length:\r\n55\r\n", std::nullopt},
        {"Content-Length: none\r\nX-Frame: 55\r\n", std::nullopt},
        {"Content-Length: 1 2\r\n", std::nullopt},
        {"Content-Length: 7x\r\n", std::nullopt},
        {"Content-Length: -5\r\n", std::nullopt},
        {"Content-Length : 5\r\n", std::nullopt},
        {"Content-Type: image/jpeg; Content-Length: 5\r\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadContentLength(c.head), c.length) << c.head;
}

}  // namespace
}  // namespace kestrova
