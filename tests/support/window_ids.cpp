/*
 * Finds each "0x" followed by hex digits in text and parses the digits as a base-16 number.
 */
#include "tests/support/window_ids.h"

#include <cctype>
#include <string>

namespace kestrova::testing {

std::vector<unsigned long> WindowIdsIn(std::string_view text) {
    std::vector<unsigned long> ids;
    // Each search resumes past the digits just read, so they are not scanned again; a bare "0x"
    // yields nothing.
    for (size_t at = text.find("0x"); at != std::string_view::npos; at = text.find("0x", at)) {
        size_t end = at + 2;
        while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
        if (end > at + 2)
            ids.push_back(std::stoul(std::string(text.substr(at + 2, end - at - 2)), nullptr, 16));
        at = end;
    }
    return ids;
}

unsigned long WindowIdOf(std::string_view printed) {
    const std::vector<unsigned long> ids = WindowIdsIn(printed);
    // 0 when the text holds no id; "0x01a00003" and "0x1a00003" both give 0x1a00003.
    return ids.empty() ? 0 : ids.front();
}

}  // namespace kestrova::testing
