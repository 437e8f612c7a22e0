/*
 * Implements the X11 test fixture: one Xvfb server shared by the suite, with the X11 backend
 * installed on it in each test's SetUp and removed in TearDown. Windows made by Make use a popup
 * class that paints the colour kept in GWLP_USERDATA and logs mouse and key messages into a
 * file-wide list, which Input filters per window. PumpUntil runs the thread's messages until a
 * condition holds or a deadline passes, and the openbox helpers start the manager after the server
 * and poll until it reports ready.
 */
#include "tests/platform/ui/x11/x11_fixture.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/base/clock.h"
#include "platform/ui/testing/message_pump.h"
#include "tests/support/openbox_start.h"

namespace kestrova::uitest {
namespace {

// One mouse or key message as ColourProc received it, kept for Input to format later.
struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Shared by every window of the fixture; SetUp and ForgetInput clear it, so it holds only the
// current test's input.
std::vector<Logged> g_input;

LRESULT ColourProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            // The colour is 0x00RRGGBB in the window's user data: 0xFF0000 gives RGB(255, 0, 0).
            uint32_t rgb = uint32_t(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
            HBRUSH brush = CreateSolidBrush(RGB(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)));
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(dc, &r, brush);
            DeleteObject(brush);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_KEYDOWN:
        case WM_CHAR:
            // Logged messages return 0 without reaching DefWindowProcW.
            g_input.push_back({hwnd, msg, wParam, lParam});
            return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

const wchar_t* ColourClass() {
    // Registered once per process; a failed registration is reported on each call through
    // EXPECT_TRUE, while the class name is still returned.
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ColourProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"X11TestColour";
        return RegisterClassW(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return L"X11TestColour";
}

}  // namespace

XvfbServer* X11Test::server = nullptr;

void X11Test::SetUpTestSuite() {
    server = new XvfbServer;
    // A server that fails to start leaves server null, which SetUp then reports as a fatal failure
    // in each test.
    if (!server->Start()) {
        delete server;
        server = nullptr;
    }
}

void X11Test::TearDownTestSuite() {
    delete server;
    server = nullptr;
}

bool ToolsOnPath(std::initializer_list<const char*> tools) {
    for (const char* tool : tools)
        if (std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) != 0) return false;
    return true;
}

void X11Test::LaunchOpenbox() {
    // If openbox cannot be launched, the server is torn down, so each test's SetUp fails on the
    // null server.
    if (server && !server->Launch(testing::OpenboxCommand())) TearDownTestSuite();
}

void X11Test::WaitForOpenbox() {
    // How long the manager may take to start on a busy machine.
    constexpr std::chrono::seconds kOpenboxPatience{20};
    ASSERT_TRUE(PumpUntil(
        [] {
            std::string mark;
            // The result of Read is not checked; until the manager is ready, mark stays empty or
            // lacks kOpenboxReady.
            server->Read(testing::OpenboxReadyQuery(), &mark);
            return mark.find(testing::kOpenboxReady) != std::string::npos;
        },
        kOpenboxPatience))
        << "openbox did not start";
}

void X11Test::SetUp() {
    SetClock(nullptr);  // the X server keeps real time
    g_input.clear();
    ASSERT_NE(server, nullptr) << "Xvfb did not start";
    auto backend = ui::X11Backend::Open(server->Display().c_str());
    ASSERT_NE(backend, nullptr) << "no connection to " << server->Display();
    // x11 borrows the backend before ownership moves into UseBackend, and stays valid until
    // TearDown replaces it with nullptr.
    x11 = backend.get();
    ui::UseBackend(std::move(backend));
}

void X11Test::TearDown() {
    // A SetUp that failed before the backend was installed leaves x11 null and nothing to undo.
    if (!x11) return;
    x11->Sync();
    // Newest first, so owned windows made after their owners are destroyed before them.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) DestroyWindow(*it);
    // Messages left by the destruction are pumped while the backend is still installed.
    PumpMessages();
    ui::UseBackend(nullptr);
}

HWND X11Test::Make(RECT r, uint32_t colour, uint32_t exStyle, HWND owner) {
    HWND hwnd = CreateWindowExW(exStyle, ColourClass(), L"", WS_POPUP, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, owner, 0, nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    windows_.push_back(hwnd);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, intptr_t(colour));
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    return hwnd;
}

void X11Test::Repaint(HWND hwnd, uint32_t colour) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, intptr_t(colour));
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
}

bool X11Test::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // A thread timer wakes the loop now and then, so that it sees the time run out.
    UINT_PTR tick = SetTimer(nullptr, 0, 20, nullptr);
    MSG msg;
    // done is checked before each wait; the 20 ms timer keeps GetMessageW from blocking past the
    // deadline, and WM_QUIT or an error also ends the loop.
    while (!done() && std::chrono::steady_clock::now() < end && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    KillTimer(nullptr, tick);
    // done is asked once more, so a condition met just as the time ran out still counts.
    return done();
}

std::vector<std::string> X11Test::Input(HWND hwnd) const {
    std::vector<std::string> lines;
    for (const Logged& m : g_input) {
        if (m.hwnd != hwnd) continue;
        std::string point =
            std::to_string(GET_X_LPARAM(m.lParam)) + "," + std::to_string(GET_Y_LPARAM(m.lParam));
        switch (m.message) {
            case WM_LBUTTONDOWN:
                lines.push_back("down " + point);
                break;
            case WM_LBUTTONUP:
                lines.push_back("up " + point);
                break;
            case WM_KEYDOWN:
                lines.push_back("key " + std::to_string(m.wParam));
                break;
            case WM_CHAR:
                // Only the low byte of the character code is kept.
                lines.push_back("char " + std::string(1, char(m.wParam)));
                break;
        }
    }
    return lines;
}

void X11Test::ForgetInput() {
    g_input.clear();
}

void X11Test::Shoot() {
    // The second pass also carries out what the X server reported back during the first (a restack by
    // another program).
    x11->Sync();
    x11->Sync();
    ASSERT_TRUE(screen.Take(*server, folder_.native()));
}

}  // namespace kestrova::uitest
