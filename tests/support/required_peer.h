#pragma once
// A test that needs a program beside it (Xvfb, a window manager, a tray, a browser, the SMTP server) and
// finds it missing, or finds it will not start. On a developer's machine the test skips: the peer may simply
// not be installed there. On CI (CI=true in the environment) it fails, saying what is missing and where the
// peers come from, because a green run that skipped would hide that the feature went untested.
//
//     KESTROVA_REQUIRE_PEER(OnPath("trayer"), "trayer is not installed");
//
// Use it in a test's body or in its fixture's SetUp: like GTEST_SKIP and GTEST_FAIL, it returns from the
// function it stands in. `missing` is anything a std::string is made from.

#include <gtest/gtest.h>

#include <string>

namespace kestrova::testing {

// True when the run is CI's: the environment has CI=true.
bool PeersRequired();

// What a missing peer fails with on CI: `missing`, then on a line of its own how to install every peer.
std::string MissingPeerFailure(const std::string& missing);

}  // namespace kestrova::testing

// The switch keeps an `else` after the macro from binding to its inner `if`, as gtest's own macros do.
#define KESTROVA_REQUIRE_PEER(present, missing)                               \
    switch (0)                                                                \
    case 0:                                                                   \
    default:                                                                  \
        if (present) {                                                        \
        } else if (::kestrova::testing::PeersRequired())                      \
            GTEST_FAIL() << ::kestrova::testing::MissingPeerFailure(missing); \
        else                                                                  \
            GTEST_SKIP() << std::string(missing)
