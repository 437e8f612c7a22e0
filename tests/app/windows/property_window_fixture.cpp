/*
 * Provides the shared fixture and helpers for the property-window tests. SetUp registers every
 * window class once, installs the fixture's clock and opens a visible owner popup; TearDown
 * destroys the popup, drains any messages left queued and removes the clock. Drive queues a step
 * that finds the window of a class and runs the test's actions on it, then calls the show
 * function; Later and MessageAfter add more steps to that queue, but only while Drive is running.
 * Press, Type and QueueKey act through real clicks and key events, and ReportingOpener replaces
 * the shell opener with a script that records what it was asked to open.
 */
#include "tests/app/windows/property_window_fixture.h"
#include "tests/support/wait_until.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/windows/about_window.h"
#include "app/windows/alarm_window.h"
#include "app/windows/display_prop_window.h"
#include "app/windows/email_window.h"
#include "app/windows/power_window.h"
#include "app/windows/property_window.h"
#include "app/windows/settings_window.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/shell/shell_open.h"
#include "platform/ui/input.h"
#include "platform/ui/windows.h"
#include "toolkit/choice.h"
#include "toolkit/message_box.h"
#include "toolkit/message_box_window.h"
#include "toolkit/toolkit.h"

namespace kestrova::uitest {
namespace {

// The && chain stops at the first registration that fails, so the result is false if any class
// failed to register.
bool RegisterEverything() {
    return InitToolkit() && RegisterMessageExWindowClass() && RegisterAlarmWindowClass() &&
           RegisterEmailWindowClass() && RegisterPowerWindowClass() && RegisterSettingsWindowClass() &&
           RegisterDisplayPropWindowClass() && RegisterAboutWindowClass();
}

LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

const wchar_t* OwnerClass() {
    // The lambda runs once, on first use, and registers the class then.
    static const wchar_t* name = [] {
        WNDCLASSW wc;
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = L"KestrovaPropertyOwner";
        RegisterClassW(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

std::wstring WindowText(HWND hwnd) {
    wchar_t text[1024] = {};
    GetWindowTextW(hwnd, text, 1024);
    return text;
}

}  // namespace

void PropertyWindowTest::SetUp() {
    // Static, so registration runs once per process, and a failure fails every later test's setup
    // as well.
    static const bool registered = RegisterEverything();
    ASSERT_TRUE(registered);
    SetClock(&clock);
    owner = CreateWindowExW(0, OwnerClass(), L"", WS_POPUP | WS_VISIBLE, 100, 60, 500, 673, nullptr, 0,
                            nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    // Pumping lets the owner handle its creation messages before a test shows anything over it.
    PumpMessages();
}

void PropertyWindowTest::TearDown() {
    if (owner) DestroyWindow(owner);
    // Whatever a failed test left queued, a quit among it, is not the next test's.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    SetClock(nullptr);
}

int PropertyWindowTest::Drive(const wchar_t* className, const std::function<int()>& show,
                              const std::function<void(HWND window)>& act) {
    // steps lives on this stack frame, so steps_ points at it only until show returns and is set
    // back to null afterwards.
    LoopSteps steps;
    steps_ = &steps;
    steps.Then([&] {
        HWND window = FindWindowW(className, nullptr);
        ASSERT_NE(window, nullptr) << "no window of the class shows";
        act(window);
    });
    // The step queued above has to run while show is still running, since it looks for the window
    // that show creates.
    const int result = show();
    steps_ = nullptr;
    return result;
}

void PropertyWindowTest::Later(std::function<void()> step) {
    // Steps can be queued only while Drive has its step list open.
    ASSERT_NE(steps_, nullptr) << "only while a window is driven";
    steps_->Then(std::move(step));
}

void Press(HWND window, int id) {
    HWND control = GetDlgItem(window, id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    RECT r;
    GetClientRect(control, &r);
    // Clicks the centre of the control, converted to screen coordinates.
    Click(OnScreen(control, POINT{r.right / 2, r.bottom / 2}));
}

bool Checked(HWND window, int id) {
    return SendDlgItemMessageW(window, id, kChoiceChecked, kPropertyRead, 0) != 0;
}

bool Enabled(HWND window, int id) {
    HWND control = GetDlgItem(window, id);
    return control && IsWindowEnabled(control);
}

std::wstring Text(HWND window, int id) {
    HWND control = GetDlgItem(window, id);
    return control ? WindowText(control) : std::wstring();
}

void Type(HWND window, int id, const std::wstring& text) {
    HWND control = GetDlgItem(window, id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    // The field is emptied and then clicked for focus, so the typed text replaces what was there.
    SetWindowTextW(control, L"");
    Press(window, id);
    TypeText(text);
}

void QueueKey(UINT virtualKey) {
    ui::InjectKey(virtualKey, true);
    ui::InjectKey(virtualKey, false);
}

std::optional<std::wstring> PropertyWindowTest::MessageAfter(const std::function<void()>& action) {
    // A shared pointer lets the copy captured in the step and this function see the same value; it
    // stays empty when no box is found.
    auto text = std::make_shared<std::optional<std::wstring>>();
    Later([text] {
        HWND box = FindWindowW(toolkit::kMessageExClassName, nullptr);
        if (!box) return;
        // The box breaks its lines where it wraps them; the text reads the same with spaces there.
        std::wstring said = WindowText(box);
        std::replace(said.begin(), said.end(), L'\n', L' ');
        *text = said;
        // Pressing OK closes the box so that the action can return.
        Press(box, kMessageOkId);
    });
    action();
    return *text;
}

ReportingOpener::ReportingOpener(const TempFolder& folder) : script_(folder.native() + "opener.sh") {
    // The script writes its first argument to a temporary file and then renames it to .out, so
    // Opened never reads a half-written report.
    std::ofstream(script_) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
    chmod(script_.c_str(), 0755);
    SetShellOpener(script_);
}

ReportingOpener::~ReportingOpener() {
    // Setting an empty opener ends the redirection when the object is destroyed.
    SetShellOpener("");
}

std::wstring ReportingOpener::Opened() const {
    const std::wstring report = FromUtf8(script_ + ".out");
    // Waits for the .out file, which appears only once the script's rename has finished.
    testing::WaitUntil([&] { return FileExists(report); });
    std::stringstream opened;
    opened << std::ifstream(script_ + ".out").rdbuf();
    return FromUtf8(opened.str());
}

}  // namespace kestrova::uitest
