// A message box that has just appeared under a window manager (openbox) is answered by one click, as a
// person answers it: a click on a window opens the box, and one click on OK as soon as the box shows.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

#include "platform/ui/backends/x11/xlib.h"
#include "platform/ui/button.h"
#include "tests/platform/ui/x11/x11_fixture.h"
#include "tests/support/required_peer.h"
#include "tests/support/wait_until.h"

namespace kestrova::uitest {
namespace {

constexpr uint32_t kRed = 0xFF0000;
constexpr int kRounds = 200;
// How long a program of the desktop may take to start on a busy machine.
constexpr std::chrono::seconds kStartPatience{20};
// How long a box may take to appear, or to go once its OK was clicked, on a busy machine.
constexpr std::chrono::seconds kBoxPatience{5};
constexpr wchar_t kBoxClass[] = L"X11TestBox";
constexpr SIZE kBoxSize{276, 180};
constexpr POINT kOpenAt{260, 200};  // where the owner is clicked to open a box

bool ToolsInstalled() { return ToolsOnPath({"openbox", "xdotool", "xprop"}); }

ui::X11Backend* g_x11 = nullptr;

LRESULT BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) {
        EnableWindow(GetWindow(hwnd, GW_OWNER), TRUE);
        DestroyWindow(hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// A modal box with an OK button, laid out as the program's message box is: made at a default place and size,
// sized to its text, then centred on its owner. Each step of the layout reaches the display in a pass of its
// own, as a layout that measures its text does on a busy machine.
void ShowBox(HWND owner) {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = BoxProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kBoxClass;
        return RegisterClassW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND box = CreateWindowExW(0, kBoxClass, L"The device is already in the list.", WS_POPUP, 0, 0, 370, 100,
                               owner, 0, nullptr, nullptr);
    ASSERT_NE(box, nullptr);
    g_x11->Sync();
    SetWindowPos(box, nullptr, 0, 0, kBoxSize.cx, kBoxSize.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    g_x11->Sync();
    RECT o;
    GetWindowRect(owner, &o);
    SetWindowPos(box, nullptr, o.left + (o.right - o.left - kBoxSize.cx) / 2,
                 o.top + (o.bottom - o.top - kBoxSize.cy) / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CreateWindowExW(0, L"BUTTON", L"OK", BS_PUSHBUTTON | WS_CHILD | WS_VISIBLE, (kBoxSize.cx - 91) / 2,
                    kBoxSize.cy - 54, 91, 37, box, IDOK, nullptr, nullptr);
    ShowWindow(box, SW_SHOW);
    UpdateWindow(box);
    EnableWindow(owner, FALSE);
    MSG msg;
    while (IsWindow(box) && GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

// The owner opens a box with each click it is given, as a window's button that answers with a message.
WNDPROC g_colourProc = nullptr;

LRESULT OpeningProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_LBUTTONUP) {
        ShowBox(hwnd);
        return 0;
    }
    return CallWindowProcW(g_colourProc, hwnd, msg, wParam, lParam);
}

// A hand on the display's pointer, on a thread of its own while the test's thread runs the windows; it sees
// the windows where the X server shows them, through a connection of its own.
class Hand {
public:
    explicit Hand(const XvfbServer& server) : server_(server), d_(XOpenDisplay(server.Display().c_str())) {}
    ~Hand() {
        if (d_) XCloseDisplay(d_);
    }
    bool Opened() const { return d_ != nullptr; }

    void Click(POINT at) const {
        // No pause after the click: the next step waits for what the click does.
        server_.Run({"xdotool", "mousemove", std::to_string(at.x), std::to_string(at.y), "click", "--delay",
                     "0", "1"});
    }
    // Where the server shows the window's top-left corner, once it is viewable.
    std::optional<POINT> ViewableAt(unsigned long xid) const {
        XWindowAttributes a;
        if (!xid || !XGetWindowAttributes(d_, xid, &a) || a.map_state != IsViewable) return std::nullopt;
        int x = 0, y = 0;
        ::Window child;
        XTranslateCoordinates(d_, xid, DefaultRootWindow(d_), 0, 0, &x, &y, &child);
        return POINT{x, y};
    }

private:
    const XvfbServer& server_;
    Display* d_;
};

class X11FirstClickTest : public X11Test {
protected:
    static void SetUpTestSuite() {
        if (!ToolsInstalled()) return;
        X11Test::SetUpTestSuite();
        LaunchOpenbox();
    }

    void SetUp() override {
        KESTROVA_REQUIRE_PEER(ToolsInstalled(), "openbox, xdotool or x11-utils is not installed");
        X11Test::SetUp();
        if (HasFatalFailure()) return;
        g_x11 = x11;
        WaitForOpenbox();
    }
};

// Each round opens a box with a click on its owner and clicks the box's OK once, where and as soon as the
// server shows the box. The hand stops at a box that outlives its click, and closes it.
TEST_F(X11FirstClickTest, TheFirstClickOnAFreshlyShownBoxPressesItsOk) {
    HWND owner = Make({200, 150, 700, 550}, kRed);
    g_colourProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(owner, GWLP_WNDPROC, reinterpret_cast<intptr_t>(&OpeningProc)));
    Hand hand(*server);
    ASSERT_TRUE(hand.Opened());
    ASSERT_TRUE(
        PumpUntil([&] { return hand.ViewableAt(x11->XWindowOf(owner)).has_value(); }, kStartPatience));

    std::atomic<bool> done{false};
    std::string failure;
    int answered = 0;
    std::thread clicker([&] {
        HWND last = nullptr;
        for (int round = 0; round < kRounds && failure.empty(); ++round) {
            hand.Click(kOpenAt);
            HWND box = nullptr;
            std::optional<POINT> shown;
            if (!testing::WaitUntil(
                    [&] {
                        box = FindWindowW(kBoxClass, nullptr);
                        return box && box != last && (shown = hand.ViewableAt(x11->XWindowOf(box)));
                    },
                    kBoxPatience)) {
                failure = "round " + std::to_string(round) + ": the click on the owner opened no box";
                break;
            }
            last = box;
            RECT layer{}, ok{};  // the box and its OK where the layer has them as the hand clicks
            GetWindowRect(box, &layer);
            GetWindowRect(GetDlgItem(box, IDOK), &ok);
            hand.Click(POINT{shown->x + (ok.left + ok.right) / 2 - layer.left,
                             shown->y + (ok.top + ok.bottom) / 2 - layer.top});
            if (testing::WaitUntil([&] { return !IsWindow(box); }, kBoxPatience)) {
                ++answered;
                continue;
            }
            failure = "round " + std::to_string(round) +
                      ": the click on OK was lost; the screen shows the box at " + std::to_string(shown->x) +
                      "," + std::to_string(shown->y) + ", the layer has it at " + std::to_string(layer.left) +
                      "," + std::to_string(layer.top);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
        done = true;
    });
    PumpUntil([&] { return done.load(); }, std::chrono::minutes(5));
    clicker.join();
    EXPECT_EQ(failure, "");
    EXPECT_EQ(answered, kRounds);
}

}  // namespace
}  // namespace kestrova::uitest
