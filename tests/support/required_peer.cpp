#include "tests/support/required_peer.h"

#include <cstdlib>

namespace kestrova::testing {

bool PeersRequired() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

std::string MissingPeerFailure(const std::string& missing) {
    return missing +
           ". A test peer is missing, which fails the test on CI (CI=true): scripts/install-deps.sh "
           "installs every peer the tests need.";
}

}  // namespace kestrova::testing
