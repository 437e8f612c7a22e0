/*
 * Polls a condition on the steady clock until it holds or the deadline passes.
 */
#include "tests/support/wait_until.h"

#include <thread>

namespace kestrova::testing {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline,
               std::chrono::milliseconds poll) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        // One last look, so a condition that came true during the final sleep still counts.
        if (std::chrono::steady_clock::now() >= end) return condition();
        std::this_thread::sleep_for(poll);
    }
    return true;
}

}  // namespace kestrova::testing
