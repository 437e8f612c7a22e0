/*
 * Parses a port from narrow or wide text through one template, checking the digits first and the
 * range after.
 */
#include "platform/net/port_text.h"

namespace kestrova {
namespace {

constexpr size_t kLongestPortText = 5;

template <typename Char>
std::optional<int32_t> ParseDigits(std::basic_string_view<Char> text) {
    // With five characters at most the int32 cannot overflow; the largest such value, 99999, then
    // fails the range check.
    if (text.empty() || text.size() > kLongestPortText) return std::nullopt;
    int32_t port = 0;
    for (Char c : text) {
        if (c < Char('0') || c > Char('9')) return std::nullopt;
        port = port * 10 + int32_t(c - Char('0'));
    }
    // Rejects 0 and values such as 70000.
    if (port < kLowestPort || port > kHighestPort) return std::nullopt;
    return port;
}

}  // namespace

std::optional<int32_t> ParsePort(std::string_view text) {
    return ParseDigits(text);
}

std::optional<int32_t> ParsePort(std::wstring_view text) {
    return ParseDigits(text);
}

}  // namespace kestrova
