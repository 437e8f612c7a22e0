// Saved microphone keys against the keys of the microphones attached now, when capture devices come and go.

#include "app/microphone_matching.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kestrova {
namespace {

constexpr std::optional<size_t> kNone = std::nullopt;

TEST(MicrophoneMatching, ARecordTakesItsKeyThenAFreeMicrophoneOfItsName) {
    const struct {
        const char* what;
        std::vector<std::wstring> saved;
        std::vector<std::wstring> attached;
        std::vector<std::optional<size_t>> expected;
    } cases[] = {
        {"nothing moved", {L"0 Desk", L"1 Door"}, {L"0 Desk", L"1 Door"}, {0, 1}},
        {"a headset plugged in before both",
         {L"0 Desk", L"1 Door"},
         {L"0 Headset", L"1 Desk", L"2 Door"},
         {1, 2}},
        {"the first one unplugged", {L"0 Desk", L"1 Door"}, {L"0 Door"}, {kNone, 0}},
        {"a name that is not there", {L"3 Yard"}, {L"0 Desk"}, {kNone}},
        // A microphone that kept its key is not taken by a record of its name that comes first.
        {"exact keys first", {L"2 Desk", L"0 Desk"}, {L"0 Desk", L"1 Desk"}, {1, 0}},
        // Two of one model after a headset came first: one keeps a key, the other goes by its name.
        {"one model twice, renumbered", {L"0 Desk", L"1 Desk"}, {L"0 Headset", L"1 Desk", L"2 Desk"}, {2, 1}},
        {"two records, one microphone of the name", {L"4 Desk", L"5 Desk"}, {L"0 Desk"}, {0, kNone}},
        {"names compare exactly", {L"1 desk", L"1 Desk Mic"}, {L"0 Desk"}, {kNone, kNone}},
        {"names may hold blanks", {L"0 Desk Mic 2"}, {L"0 Desk", L"1 Desk Mic 2"}, {1}},
        {"no key, and no wave-in number", {L"", L"0 Desk"}, {L"", L"1 Door"}, {kNone, kNone}},
        {"a key without a blank matches only exactly", {L"Desk", L"Door"}, {L"0 Desk", L"Door"}, {kNone, 1}},
        {"the same key twice", {L"0 Desk", L"0 Desk"}, {L"0 Desk"}, {0, kNone}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(MatchMicrophones(c.saved, c.attached), c.expected);
    }
}

}  // namespace
}  // namespace kestrova
