#pragma once
// Reading the X window ids that the X tools print (xprop's lists and WM_TRANSIENT_FOR, wmctrl's lines):
// as numbers, since the tools spell them with and without leading zeros, and whole, since the text of one
// id may begin the text of another.

#include <string_view>
#include <vector>

namespace kestrova::testing {

// Every "0x..." in `text`, in the order printed.
std::vector<unsigned long> WindowIdsIn(std::string_view text);
// The id as the tools print it ("0x1a00003" or "0x01a00003").
unsigned long WindowIdOf(std::string_view printed);

}  // namespace kestrova::testing
