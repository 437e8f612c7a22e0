/*
 * Runs ParsePort over a table of texts, each read once as narrow text and once widened to wide
 * text, so both overloads must give the same answer. As the cases show, a port is at most five
 * ASCII decimal digits, leading zeros included, with a value from 1 to 65535; signs, blanks, hex
 * prefixes and values that would wrap in 32 bits give no port.
 */
#include "platform/net/port_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kestrova {
namespace {

TEST(PortText, ReadsOnlyDecimalPortsFrom1To65535) {
    const struct {
        const char* text;
        std::optional<int32_t> port;
    } cases[] = {
        {"1", 1},
        {"80", 80},
        {"8000", 8000},
        {"65535", 65535},
        {"00080", 80},
        {"", std::nullopt},
        {"0", std::nullopt},
        {"65536", std::nullopt},
        {"99999", std::nullopt},
        {"000080", std::nullopt},      // six digits: more than a port field holds
        {"4294967377", std::nullopt},  // wraps to 81 in 32 bits
        {"-80", std::nullopt},
        {"+80", std::nullopt},
        {" 80", std::nullopt},
        {"80 ", std::nullopt},
        {"8o", std::nullopt},
        {"0x50", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParsePort(std::string_view(c.text)), c.port) << c.text;
        const std::string narrow = c.text;
        // Widening one char at a time only works because every case is ASCII, so a non-ASCII digit
        // gets its own check below.
        EXPECT_EQ(ParsePort(std::wstring(narrow.begin(), narrow.end())), c.port) << c.text;
    }
    EXPECT_EQ(ParsePort(std::wstring_view(L"8\u0660")), std::nullopt) << "a digit of another script";
}

}  // namespace
}  // namespace kestrova
