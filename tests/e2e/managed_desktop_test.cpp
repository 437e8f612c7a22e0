// Kestrova on a desktop with a window manager and a panel, as a user's session has it: its windows are
// managed windows (named, classed, on the taskbar or transient for their owner), the manager's close and
// the session's end close it through its own shutdown, and its icon finds a panel that starts later.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "tests/e2e/desktop.h"
#include "tests/e2e/program_session.h"
#include "tests/e2e/virtual_display.h"
#include "tests/e2e/window_manager.h"
#include "tests/support/required_peer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"
#include "tests/support/window_ids.h"

namespace kestrova::e2e {
namespace {

using namespace std::chrono_literals;

constexpr char kTitle[] = "BRANTLOW Kestrova";
constexpr Point kHideButton{436, 9};
constexpr Point kSettingsButton{398, 416};
constexpr int kSettingsWidth = 540, kSettingsHeight = 388;

using testing::WaitUntil;
using testing::WindowIdOf;
using testing::WindowIdsIn;

// The files the program saves when it closes, in its settings folder.
constexpr const char* kSavedFiles[] = {"DevList.db", "Settings.ini"};

class ManagedDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "import", "xclock"}) {
            KESTROVA_REQUIRE_PEER(
                RunTool({"sh", "-c", std::string("command -v ") + tool + " >/dev/null"}, "") == 0,
                std::string(tool) + " is not installed");
        }
        KESTROVA_REQUIRE_PEER(WindowManagerInstalled(),
                              "openbox, tint2, wmctrl or x11-utils is not installed");
        display_ = std::make_unique<VirtualDisplay>(logs_.native() + "xvfb.log");
        ASSERT_FALSE(display_->Name().empty()) << "Xvfb did not start";
        manager_ = std::make_unique<WindowManager>(display_->Name(), logs_.native());
        ASSERT_TRUE(manager_->Ready()) << "openbox did not start";
        desktop_ = std::make_unique<Desktop>(display_->Name());
        session_ = std::make_unique<ProgramSession>(KESTROVA_PROGRAM, display_->Name());
        session_->WriteSettings("SAVE_DEV_LIST_ON_EXIT=1\n");
    }

    std::string Tool(const std::vector<std::string>& argv) const {
        std::string output;
        RunTool(argv, display_->Name(), &output);
        return output;
    }
    // The line of `wmctrl -lx` (id, workspace, class, host, title) of the managed window titled `title`.
    std::string ClientLine(const std::string& title) const {
        std::istringstream lines(Tool({"wmctrl", "-lx"}));
        for (std::string line; std::getline(lines, line);)
            if (line.size() >= title.size() && line.ends_with(title)) return line;
        return {};
    }
    std::string ClientId(const std::string& title) const {
        const std::string line = ClientLine(title);
        return line.substr(0, line.find(' '));
    }
    std::string Property(const std::string& id, const std::string& name) const {
        return Tool({"xprop", "-id", id, name});
    }
    // The managed windows bottom to top, as the manager stacks them.
    std::string Stacking() const { return Tool({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}); }
    // The program's managed windows other than `except`, as the manager lists them.
    std::vector<std::string> OtherClients(const std::string& except) const {
        std::vector<std::string> ids;
        std::istringstream lines(Tool({"wmctrl", "-lx"}));
        for (std::string line; std::getline(lines, line);) {
            const std::string id = line.substr(0, line.find(' '));
            if (line.find("kestrova.Kestrova") != std::string::npos && WindowIdOf(id) != WindowIdOf(except))
                ids.push_back(id);
        }
        return ids;
    }
    // The program's notification-area icon, a window named by its tip, sits inside the panel (deeper than a
    // top-level window's frame) once the panel took it in.
    bool IconDocked() const {
        std::istringstream lines(Tool({"xwininfo", "-root", "-tree"}));
        for (std::string line; std::getline(lines, line);) {
            const size_t depth = line.find_first_not_of(' ');
            if (line.find(std::string("\"") + kTitle + "\"") != std::string::npos && depth > 8 &&
                line.find("500x673") == std::string::npos)
                return true;
        }
        return false;
    }
    bool Iconic(const std::string& id) const {
        return Property(id, "WM_STATE").find("Iconic") != std::string::npos;
    }

    // Puts the saved files' times an hour back and returns that time: a file found newer afterwards was
    // written since (the times of whole seconds could not tell a write from one a moment before).
    std::filesystem::file_time_type AgeSavedFiles() const {
        const auto aged = std::filesystem::file_time_type::clock::now() - 1h;
        for (const char* name : kSavedFiles) {
            std::error_code absent;  // a file not written yet stays so
            std::filesystem::last_write_time(session_->SettingsFolder() + name, aged, absent);
        }
        return aged;
    }
    void ExpectClosedSaved(std::filesystem::file_time_type aged) {
        const std::optional<int> code = session_->Process().WaitForExit(30s);
        ASSERT_TRUE(code.has_value()) << "the program did not end";
        EXPECT_EQ(*code, 0) << session_->Log();
        for (const char* name : kSavedFiles) {
            std::error_code absent;
            const auto written = std::filesystem::last_write_time(session_->SettingsFolder() + name, absent);
            EXPECT_FALSE(absent) << name << " was never written";
            EXPECT_GT(written, aged) << name << " was not saved on closing";
        }
    }

    TempFolder logs_;
    std::unique_ptr<VirtualDisplay> display_;
    std::unique_ptr<WindowManager> manager_;
    std::unique_ptr<Desktop> desktop_;
    std::unique_ptr<ProgramSession> session_;
};

TEST_F(ManagedDesktopTest, TheMainWindowIsOnTheTaskbarItsPropertyWindowsAreNotAndTheManagerClosesIt) {
    ASSERT_TRUE(manager_->StartPanel()) << "tint2 did not start";
    ASSERT_TRUE(session_->Start()) << session_->Log();
    ASSERT_TRUE(WaitUntil([&] { return !ClientLine(kTitle).empty(); })) << Tool({"wmctrl", "-lx"});
    EXPECT_NE(ClientLine(kTitle).find("kestrova.Kestrova"), std::string::npos) << ClientLine(kTitle);
    const std::string main = ClientId(kTitle);
    EXPECT_NE(Property(main, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_NORMAL"), std::string::npos);
    EXPECT_EQ(Property(main, "_NET_WM_STATE").find("SKIP_TASKBAR"), std::string::npos);
    EXPECT_NE(Property(main, "_NET_WM_ICON").find("Icon ("), std::string::npos)
        << "the taskbar shows its icon";
    // The desktop with the panel's taskbar entry, kept with the build's test files for a person to look at.
    const char* shots = std::getenv("KESTROVA_TEST_TMP");
    std::filesystem::create_directories(shots ? shots : "/tmp");
    desktop_->Screenshot(std::string(shots ? shots : "/tmp") + "/desktop-taskbar.png");

    // A property window: a dialog transient for the main window, modal while it runs, not on the taskbar.
    desktop_->Click(session_->MainWindow().At(kSettingsButton));
    ASSERT_TRUE(desktop_->WaitForWindow(kSettingsWidth, kSettingsHeight));
    std::vector<std::string> dialogs;
    ASSERT_TRUE(WaitUntil([&] { return (dialogs = OtherClients(main)).size() == 1; }))
        << Tool({"wmctrl", "-lx"});
    const std::string dialog = dialogs[0];
    const std::string transient = Property(dialog, "WM_TRANSIENT_FOR");
    EXPECT_EQ(WindowIdsIn(transient), std::vector<unsigned long>{WindowIdOf(main)})
        << transient << " (" << main << ")";
    EXPECT_NE(Property(dialog, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos);
    const std::string states = Property(dialog, "_NET_WM_STATE");
    EXPECT_NE(states.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << states;
    EXPECT_NE(states.find("_NET_WM_STATE_MODAL"), std::string::npos) << states;
    // While the property window runs, the manager's close of the main window is refused: the window under
    // a modal loop must not go.
    RunTool({"wmctrl", "-c", kTitle}, display_->Name());
    RunTool({"wmctrl", "-i", "-c", dialog}, display_->Name());  // closed as cancelled
    ASSERT_TRUE(desktop_->WaitUntilGone(kSettingsWidth, kSettingsHeight));
    EXPECT_FALSE(session_->Process().ExitCode().has_value()) << "the main window closed under its dialog";

    const auto aged = AgeSavedFiles();
    ASSERT_EQ(RunTool({"wmctrl", "-c", kTitle}, display_->Name()), 0);
    ExpectClosedSaved(aged);
}

TEST_F(ManagedDesktopTest, AnotherProgramRaisedOverItStaysAboveAndAnotherWorkspaceHidesIt) {
    ASSERT_TRUE(session_->Start()) << session_->Log();
    ASSERT_TRUE(WaitUntil([&] { return !ClientLine(kTitle).empty(); }));
    const std::string main = ClientId(kTitle);
    const ScreenWindow& window = session_->MainWindow();
    ChildProcess clock({"xclock", "-geometry",
                        "200x200+" + std::to_string(window.x + 50) + "+" + std::to_string(window.y + 50)},
                       {{"DISPLAY", display_->Name()}}, logs_.native() + "xclock.log");
    ASSERT_TRUE(WaitUntil([&] { return !ClientLine("xclock").empty(); }));
    const std::string clockId = ClientId("xclock");
    // The newest window is on top and stays there: Kestrova's no longer floats above every program.
    ASSERT_TRUE(WaitUntil([&] {
        const std::vector<unsigned long> stacking = WindowIdsIn(Stacking());
        const auto ours = std::find(stacking.begin(), stacking.end(), WindowIdOf(main));
        const auto theirs = std::find(stacking.begin(), stacking.end(), WindowIdOf(clockId));
        return ours != stacking.end() && theirs != stacking.end() && theirs > ours;
    })) << Stacking();
    EXPECT_FALSE(Iconic(main));

    // On another workspace Kestrova's window is not shown, and back on its own it is.
    ASSERT_EQ(RunTool({"wmctrl", "-s", "1"}, display_->Name()), 0);
    EXPECT_TRUE(desktop_->WaitUntilGone(ProgramSession::kMainWidth, ProgramSession::kMainHeight));
    ASSERT_EQ(RunTool({"wmctrl", "-s", "0"}, display_->Name()), 0);
    EXPECT_TRUE(desktop_->WaitForWindow(ProgramSession::kMainWidth, ProgramSession::kMainHeight));
}

TEST_F(ManagedDesktopTest, WithoutAPanelHideMinimisesAndAPanelStartedLaterGetsTheIcon) {
    ASSERT_TRUE(session_->Start()) << session_->Log();
    ASSERT_TRUE(WaitUntil([&] { return !ClientLine(kTitle).empty(); }));
    const std::string main = ClientId(kTitle);
    desktop_->Click(session_->MainWindow().At(kHideButton));
    EXPECT_TRUE(WaitUntil([&] { return Iconic(main); })) << "Hide with no notification area left no way back";
    EXPECT_FALSE(ClientLine(kTitle).empty()) << "still listed, for the taskbar to restore";

    // The manager restoring it (as a taskbar button does) brings it back in the program too.
    ASSERT_EQ(RunTool({"wmctrl", "-i", "-a", main}, display_->Name()), 0);
    EXPECT_TRUE(WaitUntil([&] { return !Iconic(main); }));
    EXPECT_TRUE(desktop_->WaitForWindow(ProgramSession::kMainWidth, ProgramSession::kMainHeight));

    EXPECT_FALSE(IconDocked());
    ASSERT_TRUE(manager_->StartPanel()) << "tint2 did not start";
    EXPECT_TRUE(WaitUntil([&] { return IconDocked(); })) << Tool({"xwininfo", "-root", "-tree"});
}

TEST_F(ManagedDesktopTest, TheEndOfTheXServerClosesTheProgramThroughItsShutdown) {
    ASSERT_TRUE(session_->Start()) << session_->Log();
    const auto aged = AgeSavedFiles();
    manager_.reset();
    display_.reset();  // the session is over: the server goes with everything on it
    ExpectClosedSaved(aged);
}

TEST(UnusableDisplay, TheProgramSaysSoAndEndsWithOne) {
    TempFolder home;
    ChildProcess program({KESTROVA_PROGRAM},
                         {{"DISPLAY", ":9876"},
                          {"KESTROVA_UI", ""},
                          {"HOME", home.native()},
                          {"XDG_CONFIG_HOME", home.native() + ".config"},
                          {"KESTROVA_RUNTIME_DIR", home.native()}},
                         home.native() + "program.log");
    ASSERT_TRUE(program.Started());
    const std::optional<int> code = program.WaitForExit(30s);
    ASSERT_TRUE(code.has_value()) << "it ran on without a display";
    EXPECT_EQ(*code, 1);
    EXPECT_NE(program.Log().find("cannot show its windows on the X display \":9876\""), std::string::npos)
        << program.Log();
}

}  // namespace
}  // namespace kestrova::e2e
