#include "app/microphone_matching.h"

#include <string_view>

namespace kestrova {
namespace {

// The name part of a key, after the number and its blank; empty when there is none.
std::wstring_view NameOf(std::wstring_view key) {
    const size_t blank = key.find(L' ');
    return blank == std::wstring_view::npos ? std::wstring_view() : key.substr(blank + 1);
}

// The first microphone not taken yet for which `fits` holds.
template <class Fits>
std::optional<size_t> TakeFirst(const std::vector<std::wstring>& attachedKeys, std::vector<bool>& taken,
                                Fits fits) {
    for (size_t i = 0; i < attachedKeys.size(); ++i) {
        if (taken[i] || attachedKeys[i].empty() || !fits(attachedKeys[i])) continue;
        taken[i] = true;
        return i;
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::optional<size_t>> MatchMicrophones(const std::vector<std::wstring>& savedKeys,
                                                    const std::vector<std::wstring>& attachedKeys) {
    std::vector<std::optional<size_t>> matches(savedKeys.size());
    std::vector<bool> taken(attachedKeys.size(), false);
    // Exact keys first, so that a microphone that kept its number is not taken by a record of its name.
    for (size_t r = 0; r < savedKeys.size(); ++r) {
        const std::wstring& key = savedKeys[r];
        if (key.empty()) continue;
        matches[r] =
            TakeFirst(attachedKeys, taken, [&](const std::wstring& attached) { return attached == key; });
    }
    for (size_t r = 0; r < savedKeys.size(); ++r) {
        const std::wstring_view name = NameOf(savedKeys[r]);
        if (matches[r] || name.empty()) continue;
        matches[r] = TakeFirst(attachedKeys, taken,
                               [&](const std::wstring& attached) { return NameOf(attached) == name; });
    }
    return matches;
}

}  // namespace kestrova
