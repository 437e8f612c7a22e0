// The test program that the test of KESTROVA_REQUIRE_PEER runs in a child process: one test whose peer is
// there and one whose peer is missing. Each writes a line once past the check, so the caller sees whether
// the rest of the test ran.

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/support/required_peer.h"

TEST(RequiredPeerProbe, PeerPresent) {
    KESTROVA_REQUIRE_PEER(true, "a peer that is there");
    std::puts("ran past the check");
}

TEST(RequiredPeerProbe, PeerMissing) {
    KESTROVA_REQUIRE_PEER(false, "the stand-in peer is not installed");
    std::puts("ran past the check");
}
