/*
 * Starts the desktop processes a test's X display needs and tells when they are up. The
 * constructor launches openbox and stores in ready_ whether its readiness query answered in time.
 * StartPanel then launches tint2 on the same display and home, and waits until wmctrl lists it.
 * Both processes write their logs into the folder given to the constructor.
 */
#include "tests/e2e/window_manager.h"

#include "tests/e2e/desktop.h"
#include "tests/support/openbox_start.h"
#include "tests/support/wait_until.h"

namespace kestrova::e2e {

using testing::WaitUntil;

namespace {

// Each look at the desktop runs an X tool.
constexpr std::chrono::milliseconds kPollPeriod{50};

}  // namespace

bool WindowManagerInstalled() {
    for (const char* tool : {"openbox", "tint2", "wmctrl", "xprop", "xwininfo"}) {
        // `command -v` exits non-zero for a name the shell cannot find, so the first missing tool
        // ends the check.
        if (RunTool({"sh", "-c", std::string("command -v ") + tool + " >/dev/null"}, "") != 0) return false;
    }
    return true;
}

WindowManager::WindowManager(std::string display, std::string logs)
    : display_(std::move(display)), logs_(std::move(logs)) {
    manager_ = std::make_unique<ChildProcess>(
        testing::OpenboxCommand(),
        Environment{{"DISPLAY", display_}, {"HOME", panelHome_.native()}}, logs_ + "openbox.log");
    // ready_ stays false when openbox failed to start, or when the mark never showed in the
    // query's output within the patience period.
    ready_ = manager_->Started() && WaitUntil([&] {
                 std::string mark;
                 RunTool(testing::OpenboxReadyQuery(), display_, &mark);
                 return mark.find(testing::kOpenboxReady) != std::string::npos;
             },
             testing::kPatience, kPollPeriod);
}

bool WindowManager::StartPanel() {
    panel_ = std::make_unique<ChildProcess>(std::vector<std::string>{"tint2"},
                                            Environment{{"DISPLAY", display_}, {"HOME", panelHome_.native()}},
                                            logs_ + "tint2.log");
    if (!panel_->Started()) return false;
    // The panel is a client of the manager: listed once it shows.
    return WaitUntil([&] {
        std::string clients;
        RunTool({"wmctrl", "-l"}, display_, &clients);
        return clients.find("tint2") != std::string::npos;
    },
    testing::kPatience, kPollPeriod);
}

}  // namespace kestrova::e2e
