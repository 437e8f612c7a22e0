// The backend under a window manager (openbox), as on a user's desktop: the manager sees managed windows of
// the roles the shell would give them, stacks and focuses them by its rules, and the layer follows it.

#include <gtest/gtest.h>

#include <sstream>

#include "platform/ui/backends/x11/xlib.h"
#include "platform/ui/focus.h"
#include "tests/platform/ui/x11/x11_fixture.h"
#include "tests/support/required_peer.h"
#include "tests/support/window_ids.h"

namespace kestrova::uitest {
namespace {

using testing::WindowIdOf;
using testing::WindowIdsIn;

constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kBlue = 0x0000FF;
// How long a program of the desktop may take to start on a busy machine.
constexpr std::chrono::seconds kStartPatience{20};

bool ToolsInstalled() { return ToolsOnPath({"openbox", "wmctrl", "xprop", "xmessage"}); }

// A connection of the test's own that sees what programs ask of the window manager (the messages sent to the
// root window) and where the windows are.
class ManagerWatch {
public:
    explicit ManagerWatch(const std::string& display) : d_(XOpenDisplay(display.c_str())) {
        if (d_) XSelectInput(d_, DefaultRootWindow(d_), SubstructureNotifyMask);
        if (d_) XSync(d_, False);
    }
    ~ManagerWatch() {
        if (d_) XCloseDisplay(d_);
    }
    bool Opened() const { return d_ != nullptr; }

    // The messages of the named type sent to the root window since the last look.
    std::vector<XClientMessageEvent> Asked(const char* type) {
        const Atom wanted = XInternAtom(d_, type, False);
        std::vector<XClientMessageEvent> found;
        XSync(d_, False);
        XEvent e;
        while (XCheckTypedEvent(d_, ClientMessage, &e))
            if (e.xclient.message_type == wanted) found.push_back(e.xclient);
        return found;
    }
    // Names a window of this connection as the running window manager, one that offers only `supported`
    // (and manages nothing), until the connection closes.
    void PoseAsManager(const std::vector<const char*>& supported) {
        const ::Window root = DefaultRootWindow(d_);
        const ::Window check = XCreateSimpleWindow(d_, root, 0, 0, 1, 1, 0, 0, 0);
        const Atom checkAtom = XInternAtom(d_, "_NET_SUPPORTING_WM_CHECK", False);
        for (::Window w : {root, check})
            XChangeProperty(d_, w, checkAtom, XA_WINDOW, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&check), 1);
        std::vector<Atom> atoms;
        for (const char* name : supported) atoms.push_back(XInternAtom(d_, name, False));
        XChangeProperty(d_, root, XInternAtom(d_, "_NET_SUPPORTED", False), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()), int(atoms.size()));
        XSync(d_, False);
    }
    // Where the window's top-left corner is on the screen.
    POINT Origin(unsigned long xid) {
        int x = 0, y = 0;
        ::Window child;
        XTranslateCoordinates(d_, xid, DefaultRootWindow(d_), 0, 0, &x, &y, &child);
        return POINT{x, y};
    }

private:
    Display* d_;
};

// A window whose top band is its caption, as the skinned windows' hit tests make theirs.
constexpr int kCaptionHeight = 20;
WNDPROC g_colourProc = nullptr;

LRESULT CaptionProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    RECT r;
    if (msg == WM_NCHITTEST && GetWindowRect(hwnd, &r) && GET_Y_LPARAM(lParam) < r.top + kCaptionHeight)
        return HTCAPTION;
    return CallWindowProcW(g_colourProc, hwnd, msg, wParam, lParam);
}

void GiveCaption(HWND hwnd) {
    g_colourProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<intptr_t>(&CaptionProc)));
}

int Pointer(const XvfbServer& server, const char* action, int x, int y) {
    return server.Run({"xdotool", "mousemove", std::to_string(x), std::to_string(y), action, "1"});
}

// The places a window was told it moved to (WM_MOVE).
std::vector<POINT> g_moves;

LRESULT MoveLoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MOVE) g_moves.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return CallWindowProcW(g_colourProc, hwnd, msg, wParam, lParam);
}

// What the X tools say about the backend's windows.
class X11ToolsTest : public X11Test {
protected:
    std::string Tool(const std::vector<std::string>& args) const {
        std::string output;
        server->Read(args, &output);
        return output;
    }
    std::string Id(HWND hwnd) const {
        std::ostringstream hex;
        hex << "0x" << std::hex << x11->XWindowOf(hwnd);
        return hex.str();
    }
    std::string Property(HWND hwnd, const char* name) const { return Tool({"xprop", "-id", Id(hwnd), name}); }
};

class X11WindowManagerTest : public X11ToolsTest {
protected:
    static void SetUpTestSuite() {
        if (!ToolsInstalled()) return;
        X11ToolsTest::SetUpTestSuite();
        LaunchOpenbox();
    }

    void SetUp() override {
        KESTROVA_REQUIRE_PEER(ToolsInstalled(), "openbox, wmctrl or x11-utils is not installed");
        X11Test::SetUp();
        if (HasFatalFailure()) return;
        WaitForOpenbox();
    }

    bool Managed(HWND hwnd) const {
        const std::vector<unsigned long> ids = WindowIdsIn(Tool({"xprop", "-root", "_NET_CLIENT_LIST"}));
        return std::find(ids.begin(), ids.end(), x11->XWindowOf(hwnd)) != ids.end();
    }
    // Whether `lower` lies below `upper` in the manager's stacking of its windows (bottom to top).
    bool Beneath(unsigned long lower, unsigned long upper) const {
        const std::vector<unsigned long> ids =
            WindowIdsIn(Tool({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}));
        const auto a = std::find(ids.begin(), ids.end(), lower), b = std::find(ids.begin(), ids.end(), upper);
        return a != ids.end() && b != ids.end() && a < b;
    }
    static std::string Hex(unsigned long id) {
        std::ostringstream hex;
        hex << "0x" << std::hex << id;
        return hex.str();
    }
    // Another program's managed window (one that takes the keyboard), mapped over the given place.
    unsigned long OtherProgram(int x, int y) {
        const std::string title = "other-" + std::to_string(++others_);
        EXPECT_TRUE(
            server->Launch({"xmessage", "-title", title, "-geometry",
                            "200x200+" + std::to_string(x) + "+" + std::to_string(y), "another program"}));
        unsigned long id = 0;
        EXPECT_TRUE(PumpUntil(
            [&] {
                std::istringstream lines(Tool({"wmctrl", "-l"}));
                for (std::string line; std::getline(lines, line);)
                    if (line.ends_with(title)) id = WindowIdOf(line);
                return id != 0;
            },
            kStartPatience));
        return id;
    }
    // Returns once the backend has answered what the display reported so far and the manager has carried out
    // what the backend asked: a change the manager then makes to another program's window `other` (it takes
    // its requests in order) has shown.
    void ManagerCaughtUp(unsigned long other) {
        x11->Sync();
        x11->Sync();  // answers what the display reported during the first pass
        auto shaded = [&] {
            return Tool({"xprop", "-id", Hex(other), "_NET_WM_STATE"}).find("_NET_WM_STATE_SHADED") != std::string::npos;
        };
        const bool was = shaded();
        ASSERT_EQ(server->Run({"wmctrl", "-i", "-r", Hex(other), "-b", "toggle,shaded"}), 0);
        ASSERT_TRUE(PumpUntil([&] { return shaded() != was; }));
    }

    int others_ = 0;
};

TEST_F(X11WindowManagerTest, WindowsHaveTheRolesTheShellWouldGiveThem) {
    HWND main = Make({100, 100, 400, 400}, kRed);
    SetWindowTextW(main, L"BRANTLOW Kestrova");
    HWND owned = Make({150, 150, 350, 300}, kBlue, 0, main);
    EnableWindow(main, FALSE);  // as a modal loop does
    HWND menu = Make({420, 100, 520, 200}, kBlue, WS_EX_TOOLWINDOW, main);
    ASSERT_TRUE(PumpUntil([&] { return Managed(main) && Managed(owned); }))
        << Tool({"xprop", "-root", "_NET_CLIENT_LIST"}) << Id(main) << " " << Id(owned);

    EXPECT_NE(Property(main, "_NET_WM_NAME").find("\"BRANTLOW Kestrova\""), std::string::npos);
    EXPECT_NE(Property(main, "WM_NAME").find("\"BRANTLOW Kestrova\""), std::string::npos);
    EXPECT_NE(Property(main, "WM_CLASS").find("\"kestrova\", \"Kestrova\""), std::string::npos);
    EXPECT_NE(Property(main, "_NET_WM_PID").find(std::to_string(getpid())), std::string::npos);
    EXPECT_NE(Property(main, "WM_PROTOCOLS").find("WM_DELETE_WINDOW, _NET_WM_PING"), std::string::npos);
    EXPECT_NE(Property(main, "_MOTIF_WM_HINTS").find("0x2, 0x0, 0x0"), std::string::npos) << "no decorations";
    EXPECT_NE(Property(main, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_NORMAL"), std::string::npos);
    EXPECT_EQ(Property(main, "_NET_WM_STATE").find("SKIP_TASKBAR"), std::string::npos);

    EXPECT_EQ(WindowIdsIn(Property(owned, "WM_TRANSIENT_FOR")),
              std::vector<unsigned long>{x11->XWindowOf(main)});
    EXPECT_NE(Property(owned, "_NET_WM_WINDOW_TYPE").find("_NET_WM_WINDOW_TYPE_DIALOG"), std::string::npos);
    EXPECT_TRUE(PumpUntil([&] {
        const std::string states = Property(owned, "_NET_WM_STATE");
        return states.find("SKIP_TASKBAR") != std::string::npos && states.find("MODAL") != std::string::npos;
    })) << Property(owned, "_NET_WM_STATE");
    EnableWindow(main, TRUE);  // the loop ended: no longer modal
    EXPECT_TRUE(
        PumpUntil([&] { return Property(owned, "_NET_WM_STATE").find("MODAL") == std::string::npos; }));

    EXPECT_FALSE(Managed(menu)) << "menus, tooltips and drop-downs stay the backend's own";
    EXPECT_NE(Tool({"xwininfo", "-id", Id(menu)}).find("Override Redirect State: yes"), std::string::npos);

    SetWindowTextW(main, L"renamed");
    EXPECT_TRUE(
        PumpUntil([&] { return Property(main, "_NET_WM_NAME").find("\"renamed\"") != std::string::npos; }));
}

TEST_F(X11WindowManagerTest, AnotherProgramRaisedOverAWindowStaysAboveUnlessTheWindowIsTopmost) {
    HWND plain = Make({100, 100, 400, 400}, kRed);
    HWND topmost = Make({500, 100, 800, 400}, kBlue, WS_EX_TOPMOST);
    ASSERT_TRUE(PumpUntil([&] { return Managed(plain) && Managed(topmost); }));
    EXPECT_NE(Property(topmost, "_NET_WM_STATE").find("_NET_WM_STATE_ABOVE"), std::string::npos);

    const unsigned long overPlain = OtherProgram(150, 150), overTopmost = OtherProgram(550, 150);
    // The user brings each to the front, as a click on it or its taskbar entry does.
    for (unsigned long other : {overTopmost, overPlain})
        ASSERT_EQ(server->Run({"wmctrl", "-i", "-a", Hex(other)}), 0);
    const unsigned long plainId = x11->XWindowOf(plain), topmostId = x11->XWindowOf(topmost);
    EXPECT_TRUE(PumpUntil([&] { return Beneath(plainId, overPlain); })) << "the other program is not on top";
    ManagerCaughtUp(overPlain);  // the backend has had its chance to push the other one down
    EXPECT_TRUE(Beneath(plainId, overPlain));
    EXPECT_TRUE(Beneath(overTopmost, topmostId)) << "the topmost window went under the other program";
}

TEST_F(X11WindowManagerTest, TheLayerFollowsTheManagersFocusIconifyingAndClose) {
    HWND w = Make({100, 100, 400, 400}, kRed);
    ASSERT_TRUE(PumpUntil([&] { return Managed(w) && GetActiveWindow() == w; }));

    OtherProgram(500, 100);
    // A click on another program's window gives it the focus.
    ASSERT_EQ(server->Run({"xdotool", "mousemove", "600", "200", "click", "1"}), 0);
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == nullptr; }))
        << "still active behind another program";
    ASSERT_EQ(server->Run({"wmctrl", "-i", "-a", Id(w)}), 0);
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == w; }));

    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(PumpUntil([&] { return Property(w, "WM_STATE").find("Iconic") != std::string::npos; }));
    EXPECT_TRUE(Managed(w)) << "kept on the taskbar";
    ASSERT_EQ(server->Run({"wmctrl", "-i", "-a", Id(w)}), 0);  // the taskbar entry clicked
    EXPECT_TRUE(PumpUntil([&] { return !IsIconic(w); }));

    ASSERT_EQ(server->Run({"wmctrl", "-i", "-c", Id(w)}), 0);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(w); })) << "the manager's close did not reach the window";
}

TEST_F(X11WindowManagerTest, AWindowShownAgainKeepsItsStates) {
    HWND main = Make({100, 100, 400, 400}, kRed);
    HWND owned = Make({150, 150, 350, 300}, kBlue, WS_EX_TOPMOST, main);
    ASSERT_TRUE(PumpUntil([&] { return Managed(owned); }));
    // Hidden, the window is withdrawn, and the manager forgets its states.
    ShowWindow(owned, SW_HIDE);
    ASSERT_TRUE(PumpUntil([&] { return !Managed(owned); }));
    ShowWindow(owned, SW_SHOW);
    ASSERT_TRUE(PumpUntil([&] { return Managed(owned); }));
    const std::string states = Property(owned, "_NET_WM_STATE");
    EXPECT_NE(states.find("_NET_WM_STATE_ABOVE"), std::string::npos) << states;
    EXPECT_NE(states.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << states;
}

TEST_F(X11WindowManagerTest, AFullscreenViewAsksTheManagerForTheWholeScreen) {
    HWND view = Make({0, 0, 1024, 768}, kBlue, WS_EX_TOPMOST);
    ASSERT_TRUE(PumpUntil([&] { return Managed(view); }));
    const std::string states = Property(view, "_NET_WM_STATE");
    EXPECT_NE(states.find("_NET_WM_STATE_FULLSCREEN"), std::string::npos) << states;
    EXPECT_NE(states.find("_NET_WM_STATE_ABOVE"), std::string::npos) << states;
}

}  // namespace
}  // namespace kestrova::uitest

namespace kestrova::uitest {
namespace {

TEST_F(X11WindowManagerTest, DraggingACaptionHandsTheMoveToTheManager) {
    ManagerWatch watch(server->Display());
    ASSERT_TRUE(watch.Opened());
    HWND w = Make({100, 100, 400, 400}, kRed);
    GiveCaption(w);
    ASSERT_TRUE(PumpUntil([&] { return Managed(w) && GetActiveWindow() == w; }));
    const unsigned long xid = x11->XWindowOf(w);

    ASSERT_EQ(Pointer(*server, "mousedown", 150, 110), 0);
    std::vector<XClientMessageEvent> asked;
    ASSERT_TRUE(PumpUntil([&] {
        if (asked.empty()) asked = watch.Asked("_NET_WM_MOVERESIZE");
        return !asked.empty();
    })) << "the manager was not asked to move the window";
    EXPECT_EQ(asked[0].window, xid);
    EXPECT_EQ(std::vector<long>(asked[0].data.l, asked[0].data.l + 4), (std::vector<long>{150, 110, 8, 1}))
        << "the press's screen point, a move, the left button";

    // The manager moves the window with each step of the pointer once it holds the pointer.
    int step = 0;
    bool followed = false;
    EXPECT_TRUE(PumpUntil([&] {
        if (followed) return true;  // asked once more as the wait ends
        step ^= 1;
        server->Run({"xdotool", "mousemove", std::to_string(350 + step), "310"});
        const POINT at = watch.Origin(xid);
        return followed = at.x == 300 + step && at.y == 300;
    })) << "at "
        << watch.Origin(xid).x << "," << watch.Origin(xid).y;
    ASSERT_EQ(Pointer(*server, "mouseup", 350 + step, 310), 0);
    RECT r{};
    EXPECT_TRUE(PumpUntil([&] { return GetWindowRect(w, &r) && r.left == 300 + step && r.top == 300; }))
        << "the layer has the window at " << r.left << "," << r.top;

    // The release went to the manager; the next click is a click, not the end of a drag.
    ForgetInput();
    ASSERT_EQ(Pointer(*server, "click", 350, 350), 0);
    EXPECT_TRUE(PumpUntil([&] { return Input(w).size() == 2; }));
    const std::string point = std::to_string(50 - step) + ",50";
    EXPECT_EQ(Input(w), (std::vector<std::string>{"down " + point, "up " + point}));
}

TEST_F(X11WindowManagerTest, TheLayerFollowsTheManagersMovesButNotTheEchoesOfItsOwn) {
    ManagerWatch watch(server->Display());
    ASSERT_TRUE(watch.Opened());
    HWND w = Make({100, 100, 400, 400}, kRed);
    g_moves.clear();
    g_colourProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<intptr_t>(&MoveLoggingProc)));
    ASSERT_TRUE(PumpUntil([&] { return Managed(w); }));
    const unsigned long xid = x11->XWindowOf(w);
    RECT r{};
    auto layerHas = [&](POINT p) { return GetWindowRect(w, &r) && r.left == p.x && r.top == p.y; };

    std::vector<POINT> moves{{220, 160}};
    ASSERT_EQ(server->Run({"wmctrl", "-i", "-r", Id(w), "-e", "0,220,160,-1,-1"}), 0);
    EXPECT_TRUE(PumpUntil([&] { return g_moves.size() == 1; })) << "the window was not told it moved";
    EXPECT_TRUE(layerHas(moves[0])) << "at " << r.left << "," << r.top;
    EXPECT_EQ(r.right - r.left, 300);

    // A run of the program's own moves, one pass of the backend each (a drag the manager did not take): the
    // manager's reports of the earlier ones, arriving after later ones were asked, take the window nowhere.
    for (int i = 1; i <= 40; ++i) {
        moves.push_back(POINT{220 + 5 * i, 160 + 3 * i});
        SetWindowPos(w, nullptr, moves.back().x, moves.back().y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        x11->Sync();
    }
    ASSERT_TRUE(PumpUntil([&] {
        const POINT at = watch.Origin(xid);
        return at.x == moves.back().x && at.y == moves.back().y;
    }));
    x11->Sync();  // the backend has seen every report the manager sent
    x11->Sync();
    EXPECT_TRUE(layerHas(moves.back())) << "at " << r.left << "," << r.top;
    auto text = [](const std::vector<POINT>& points) {
        std::string s;
        for (const POINT& p : points) s += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
        return s;
    };
    EXPECT_EQ(text(g_moves), text(moves)) << "the window was told of moves it did not make";
}

}  // namespace
}  // namespace kestrova::uitest

namespace kestrova::uitest {
namespace {

// A window manager that offers less than openbox: posed by the test on a display of its own.
class X11LimitedManagerTest : public X11ToolsTest {};

TEST_F(X11LimitedManagerTest, WhatTheManagerDoesNotOfferIsNotAskedAndTheLayerDragsTheCaption) {
    ManagerWatch watch(server->Display());
    ASSERT_TRUE(watch.Opened());
    watch.PoseAsManager({"_NET_WM_STATE", "_NET_WM_STATE_MODAL", "_NET_WM_STATE_SKIP_TASKBAR"});

    HWND view = Make({0, 0, 1024, 768}, kBlue, WS_EX_TOPMOST);  // a fullscreen view
    x11->Sync();
    EXPECT_EQ(Property(view, "_NET_WM_STATE").find("_NET_WM_STATE_"), std::string::npos);
    SetWindowPos(view, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    x11->Sync();
    SetWindowPos(view, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    x11->Sync();
    EXPECT_TRUE(watch.Asked("_NET_WM_STATE").empty()) << "asked for a state the manager does not offer";
    DestroyWindow(view);

    HWND w = Make({100, 100, 400, 400}, kRed);
    GiveCaption(w);
    x11->Sync();
    ASSERT_EQ(Pointer(*server, "mousedown", 150, 110), 0);
    // The layer moves the window with each step of the pointer once its thread has seen the press.
    int step = 0;
    bool followed = false;
    RECT r{};
    EXPECT_TRUE(PumpUntil([&] {
        if (followed) return true;  // asked once more as the wait ends
        step ^= 1;
        server->Run({"xdotool", "mousemove", std::to_string(250 + step), "160"});
        x11->Sync();
        return followed = GetWindowRect(w, &r) && r.left == 200 + step && r.top == 150;
    })) << "at "
        << r.left << "," << r.top;
    ASSERT_EQ(Pointer(*server, "mouseup", 250 + step, 160), 0);
    x11->Sync();
    EXPECT_TRUE(watch.Asked("_NET_WM_MOVERESIZE").empty());
}

}  // namespace
}  // namespace kestrova::uitest
