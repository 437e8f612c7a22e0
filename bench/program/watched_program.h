#pragma once
// The real program on an X display of its own, in a fresh home, watching IP cameras as a person sets them up:
// the cameras come from a device list written before the start (each camera's alarm with no action, so that
// motion costs only its detection), then each one is selected in the main window's list, powered through
// the capture options and monitored through the alarm window, with the display showing the given number of
// tiles.

#include <sys/types.h>

#include <optional>
#include <string>

#include "tests/e2e/desktop.h"
#include "tests/e2e/program_session.h"

namespace kestrova::bench {

class WatchedProgram {
public:
    // `display` is an X display the program and the desktop tools use.
    explicit WatchedProgram(const std::string& display);

    // Starts the program with `cameras` IP cameras at 127.0.0.1:`port` listed and a display of `tiles`
    // tiles; false, with what went wrong in Failure(), when it does not show its main window.
    bool Start(int cameras, int tiles, int port);
    // Powers and monitors every listed camera through the main window; false when a window does not come.
    bool WatchAll();

    pid_t Pid() { return session_.Process().Pid(); }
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
    std::string failure_;
};

}  // namespace kestrova::bench
