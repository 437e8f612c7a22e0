#pragma once
// The real program on an X display of its own, in a fresh home, watching IP cameras as a person sets them up:
// the cameras come from a device list written before the start (each camera's alarm with no action, so that
// motion costs only its detection, or saving photos and video), then each one is selected in the main
// window's list, powered through the capture options and monitored through the alarm window, with the
// display showing the given number of tiles. At the end it is closed by its close button.
//
// When KESTROVA_PROGRAM_WRAPPER is set (e.g. "heaptrack -o FILE"), the program starts under that command, its
// words split at spaces; Pid() is still the program's own. The program inherits this process's environment.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/desktop.h"
#include "tests/e2e/program_session.h"

namespace kestrova::bench {

// An IP camera of the device list, at 127.0.0.1.
struct ListedCamera {
    int port = 0;
    // Its alarm saves photos and records video; otherwise the alarm has no action.
    bool savesOnAlarm = false;
};

class WatchedProgram {
public:
    // `display` is an X display the program and the desktop tools use.
    explicit WatchedProgram(const std::string& display);

    // Starts the program with `cameras` listed and a display of `tiles` tiles; false, with what went wrong in
    // Failure(), when it does not show its main window.
    bool Start(const std::vector<ListedCamera>& cameras, int tiles);
    // `cameras` IP cameras all at 127.0.0.1:`port`, none with an alarm action.
    bool Start(int cameras, int tiles, int port);
    // Powers and monitors every listed camera through the main window; false when a window does not come.
    bool WatchAll();
    // Clicks the main window's close button and waits up to `limit` for the program (and the command it
    // runs under) to end; false, with the reason in Failure(), when it does not end or ends with a failure.
    bool Close(std::chrono::seconds limit);

    // The program's own process, under /proc.
    pid_t Pid() const { return pid_; }
    std::string StorageFolder() const { return session_.StorageFolder(); }
    const std::string& Failure() const { return failure_; }

private:
    bool Watch(int index);
    void ScrollListToShow(int index);
    // Clicks `point` in the main window.
    void Click(e2e::Point point) const;
    std::optional<e2e::ScreenWindow> Expect(int width, int height, const char* what);
    bool Fail(const std::string& what);

    std::string display_;
    e2e::Desktop desktop_;
    e2e::ProgramSession session_;
    int cameras_ = 0;
    pid_t pid_ = -1;
    std::string failure_;
};

}  // namespace kestrova::bench
