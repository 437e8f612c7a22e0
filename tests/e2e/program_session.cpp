/*
 * Builds a private home folder for one run of the program and starts it on a given X display. The
 * constructor creates the folders and a stub xdg-open that exits 0. Start() puts the home's bin
 * first on PATH, points the config and runtime variables into the home, and launches the program
 * behind any launcher arguments. It then waits for a window of the main window's size, and main_
 * is set only if one appears.
 */
#include "tests/e2e/program_session.h"

#include <sys/stat.h>

#include <fstream>

namespace kestrova::e2e {
namespace {

// The file is truncated and rewritten, and its mode is set after writing.
void WriteAll(const std::string& path, const std::string& text, mode_t mode = 0644) {
    std::ofstream(path) << text;
    chmod(path.c_str(), mode);
}

}  // namespace

ProgramSession::ProgramSession(std::string program, std::string display, std::vector<std::string> launcher)
    : program_(std::move(program)), display_(std::move(display)), launcher_(std::move(launcher)) {
    for (const char* folder : {"bin", "run", ".config", ".config/kestrova", "Documents"}) {
        // The result of mkdir is ignored, so folders that already exist are left as they are.
        mkdir((Home() + folder).c_str(), 0700);
    }
    WriteAll(Home() + "bin/xdg-open", "#!/bin/sh\nexit 0\n", 0755);
}

void ProgramSession::WriteSettings(const std::string& lines) const {
    // Replaces the whole file, so each call drops the lines written by the previous one.
    WriteAll(SettingsFolder() + "Settings.ini", "[SETTINGS]\n" + lines);
}

bool ProgramSession::Start() {
    // Without a PATH in the test's environment, the standard system folders follow the home's bin.
    const char* path = std::getenv("PATH");
    const Environment environment{
        {"HOME", Home()},
        {"XDG_CONFIG_HOME", Home() + ".config"},
        {"XDG_RUNTIME_DIR", Home() + "run"},
        {"KESTROVA_RUNTIME_DIR", Home() + "run"},
        {"KESTROVA_CONFIG_DIR", ""},
        {"KESTROVA_VIRTUAL_DEVICES", "1"},
        {"KESTROVA_UI", "x11"},
        {"DISPLAY", display_},
        {"PATH", Home() + "bin:" + (path ? path : "/usr/bin:/bin")},
        // No system bus to keep the machine awake through.
        {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent"},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"},
    };
    // The launcher comes first: launcher {"a", "b"} runs "a b program".
    std::vector<std::string> command = launcher_;
    command.push_back(program_);
    process_ = std::make_unique<ChildProcess>(command, environment, Home() + "program.log");
    if (!process_->Started()) return false;
    // Start fails if no window of the main size appears, even when the process started.
    auto main = Desktop(display_).WaitForWindow(kMainWidth, kMainHeight);
    if (!main) return false;
    main_ = *main;
    return true;
}

}  // namespace kestrova::e2e
