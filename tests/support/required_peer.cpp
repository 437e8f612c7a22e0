#include "tests/support/required_peer.h"

#include <cstdlib>

namespace kestrova::testing {

bool PeersRequired() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

std::string MissingPeerFailure(const std::string& missing) {
    // A peer's own log, quoted in `missing`, may end its last line; the advice goes on a line of its own.
    std::string text = missing;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text +
           "\nOn CI (CI=true) a missing test peer fails the test: scripts/install-deps.sh installs every "
           "peer "
           "the tests need.";
}

}  // namespace kestrova::testing
