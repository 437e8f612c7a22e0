#pragma once
// A user's desktop on a test's X display: the openbox window manager and, when asked, the tint2 panel (its
// taskbar and its notification area), each stopped with the object. tint2 runs with a home of its own, where
// it writes its default configuration.

#include <memory>
#include <string>

#include "tests/e2e/child_process.h"
#include "tests/support/temp_folder.h"

namespace kestrova::e2e {

// True when the desktop's programs and the tools that look at it are installed.
bool WindowManagerInstalled();

class WindowManager {
public:
    // Starts openbox on `display`; Ready() tells whether it took the display over. Logs go to `logs`.
    WindowManager(std::string display, std::string logs);

    bool Ready() const { return ready_; }
    // Starts the panel (again, after StopPanel); true once it shows on the display.
    bool StartPanel();
    void StopPanel() { panel_.reset(); }

private:
    std::string display_;
    std::string logs_;
    TempFolder panelHome_;
    std::unique_ptr<ChildProcess> manager_;
    std::unique_ptr<ChildProcess> panel_;
    bool ready_ = false;
};

}  // namespace kestrova::e2e
