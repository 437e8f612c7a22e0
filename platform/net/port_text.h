#pragma once
// A TCP port written as text: in a window's port field as the user types it, or after a host in an address a
// server sends. Port 0 names no port one can connect to or listen on, and more than 65535 would wrap to
// another port, so both are refused rather than passed on.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrova {

inline constexpr int32_t kLowestPort = 1, kHighestPort = 65535;

// The port `text` names: one to five decimal digits and nothing else, from 1 to 65535. Nothing for any other
// text, the empty one included.
std::optional<int32_t> ParsePort(std::string_view text);
std::optional<int32_t> ParsePort(std::wstring_view text);

}  // namespace kestrova
