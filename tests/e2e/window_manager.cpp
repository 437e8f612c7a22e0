#include "tests/e2e/window_manager.h"

#include <chrono>
#include <functional>
#include <thread>

#include "tests/e2e/desktop.h"

namespace kestrova::e2e {
namespace {

constexpr auto kStartLimit = std::chrono::seconds(20);

bool WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + kStartLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

}  // namespace

bool WindowManagerInstalled() {
    for (const char* tool : {"openbox", "tint2", "wmctrl", "xprop", "xwininfo"}) {
        if (RunTool({"sh", "-c", std::string("command -v ") + tool + " >/dev/null"}, "") != 0) return false;
    }
    return true;
}

WindowManager::WindowManager(std::string display, std::string logs)
    : display_(std::move(display)), logs_(std::move(logs)) {
    manager_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"openbox"},
        Environment{{"DISPLAY", display_}, {"HOME", panelHome_.native()}}, logs_ + "openbox.log");
    // wmctrl answers once a manager that follows the freedesktop hints runs.
    ready_ = manager_->Started() && WaitFor([&] { return RunTool({"wmctrl", "-m"}, display_) == 0; });
}

bool WindowManager::StartPanel() {
    panel_ = std::make_unique<ChildProcess>(std::vector<std::string>{"tint2"},
                                            Environment{{"DISPLAY", display_}, {"HOME", panelHome_.native()}},
                                            logs_ + "tint2.log");
    if (!panel_->Started()) return false;
    // The panel is a client of the manager: listed once it shows.
    return WaitFor([&] {
        std::string clients;
        RunTool({"wmctrl", "-l"}, display_, &clients);
        return clients.find("tint2") != std::string::npos;
    });
}

}  // namespace kestrova::e2e
