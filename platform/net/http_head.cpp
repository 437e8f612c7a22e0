/*
 * Finds the Content-Length field in an HTTP head. It walks whole CR LF lines, compares the field
 * name without case at the start of each line, trims blanks from the value and reads it as a
 * saturating decimal count. A last line without its CR LF is never examined, so a half-arrived
 * field is not read.
 */
#include "platform/net/http_head.h"

#include <limits>

#include "platform/base/ascii_case.h"

namespace kestrova {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kContentLength = "Content-Length:";

// The number `text` is in decimal digits, saturated at the largest count; nothing when it is anything else.
std::optional<uint64_t> DecimalCount(std::string_view text) {
    if (text.empty()) return std::nullopt;
    constexpr uint64_t kLargest = std::numeric_limits<uint64_t>::max();
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t digit = uint64_t(c - '0');
        // This test stops value × 10 + digit from overflowing: twenty nines give the largest
        // uint64_t.
        value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
    }
    return value;
}

}  // namespace

std::optional<uint64_t> ReadContentLength(std::string_view head) {
    for (size_t end; (end = head.find(kLineEnd)) != std::string_view::npos;
         head.remove_prefix(end + kLineEnd.size())) {
        const std::string_view line = head.substr(0, end);
        if (StartsIgnoringCase(line, kContentLength))
            return DecimalCount(TrimFieldBlanks(line.substr(kContentLength.size())));
    }
    return std::nullopt;
}

std::string_view TrimFieldBlanks(std::string_view value) {
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    return value;
}

}  // namespace kestrova
