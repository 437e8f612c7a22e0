#pragma once
// Starting the openbox window manager for a test, and knowing when it is ready. openbox names itself on the
// root window (what `wmctrl -m` reads) before it has finished starting, and a window mapped in between may
// never be managed. It runs its --startup command only once it has finished, so that command marks the root
// window and the tests wait for the mark.

#include <string>
#include <vector>

namespace kestrova::testing {

// openbox's command line, marking the root window once the manager has started.
inline std::vector<std::string> OpenboxCommand() {
    return {"openbox", "--startup", "xprop -root -f KESTROVA_TEST_MANAGER 8s -set KESTROVA_TEST_MANAGER ready"};
}

// The command that prints the mark; what it prints holds kOpenboxReady once openbox has started.
inline std::vector<std::string> OpenboxReadyQuery() { return {"xprop", "-root", "KESTROVA_TEST_MANAGER"}; }
inline constexpr const char* kOpenboxReady = "\"ready\"";

}  // namespace kestrova::testing
