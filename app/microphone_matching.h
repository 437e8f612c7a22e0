#pragma once
// Which attached microphone each saved microphone record belongs to. A microphone's key is its wave-in
// number, a blank and its name, and the number changes whenever a capture device before it comes or goes
// (a USB headset plugged in or out): so a record goes to the microphone with its exact key and, when no
// microphone has that key any more, to a microphone of the same name that no record has taken. Keys and
// names compare exactly. Used when "DevList.db" is restored, on the user-interface thread.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

// For each of `savedKeys`, the index into `attachedKeys` of its microphone, or none. Exact keys are matched
// first over all the records, then names, record by record, each to the first free microphone of that name;
// an attached microphone goes to one record at most. An empty key matches nothing (a record without a key,
// a microphone without a wave-in number or one that is listed already), and a key without a blank matches
// only exactly.
std::vector<std::optional<size_t>> MatchMicrophones(const std::vector<std::wstring>& savedKeys,
                                                    const std::vector<std::wstring>& attachedKeys);

}  // namespace kestrova
