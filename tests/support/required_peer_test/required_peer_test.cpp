// KESTROVA_REQUIRE_PEER seen from outside: a small test program using it runs with each value of CI, and
// gtest's own report tells whether its tests passed, skipped or failed.

#include "tests/support/required_peer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace kestrova::testing {
namespace {

struct ProbeRun {
    int exitCode = -1;
    std::string output;
};

// Runs one test of the probe with `environment` (an `env` argument list) and collects what it prints.
ProbeRun RunProbe(const std::string& environment, const std::string& test) {
    const std::string command = "env " + environment +
                                " '" REQUIRED_PEER_PROBE "' --gtest_filter=RequiredPeerProbe." + test +
                                " 2>&1";
    ProbeRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, got);
    const int status = pclose(pipe);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
}

enum class Outcome { kPassed, kSkipped, kFailed };

struct Case {
    const char* environment;
    const char* test;
    Outcome outcome;
};

TEST(RequiredPeer, SkipsOutsideCiAndFailsOnCiWhenThePeerIsMissing) {
    const Case cases[] = {
        {"-u CI", "PeerMissing", Outcome::kSkipped}, {"CI=false", "PeerMissing", Outcome::kSkipped},
        {"CI=", "PeerMissing", Outcome::kSkipped},   {"CI=true", "PeerMissing", Outcome::kFailed},
        {"-u CI", "PeerPresent", Outcome::kPassed},  {"CI=true", "PeerPresent", Outcome::kPassed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + " " + c.test);
        const ProbeRun run = RunProbe(c.environment, c.test);
        const bool ranOn = run.output.find("ran past the check") != std::string::npos;
        switch (c.outcome) {
            case Outcome::kPassed:
                EXPECT_EQ(run.exitCode, 0) << run.output;
                EXPECT_TRUE(ranOn) << run.output;
                EXPECT_EQ(run.output.find("[  SKIPPED ]"), std::string::npos) << run.output;
                break;
            case Outcome::kSkipped:
                EXPECT_EQ(run.exitCode, 0) << run.output;
                EXPECT_FALSE(ranOn) << run.output;
                EXPECT_NE(run.output.find("[  SKIPPED ] RequiredPeerProbe.PeerMissing"), std::string::npos)
                    << run.output;
                EXPECT_NE(run.output.find("the stand-in peer is not installed"), std::string::npos)
                    << run.output;
                break;
            case Outcome::kFailed:
                EXPECT_NE(run.exitCode, 0) << run.output;
                EXPECT_FALSE(ranOn) << run.output;
                EXPECT_NE(run.output.find("[  FAILED  ] RequiredPeerProbe.PeerMissing"), std::string::npos)
                    << run.output;
                // The failure says what is missing and how to get it.
                EXPECT_NE(run.output.find("the stand-in peer is not installed"), std::string::npos)
                    << run.output;
                EXPECT_NE(run.output.find("scripts/install-deps.sh"), std::string::npos) << run.output;
                break;
        }
    }
}

}  // namespace
}  // namespace kestrova::testing
