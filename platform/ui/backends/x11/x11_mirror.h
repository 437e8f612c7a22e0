#pragma once
// The X windows that show the layer's top-level windows, kept in line with the window table. Used by the
// backend's own thread only.
//
// Each window has the role the shell would give it (x11_window_role.h). With no window manager the backend
// places, stacks and focuses every window itself, as the layer has them. With one, the manager stacks and
// focuses the managed windows by its rules (a program's window raised over ours stays above it), the
// backend asks it to raise and focus the window the layer activates (and, where it offers to, to move a
// window dragged by its caption), and the layer follows the manager's focus, moves, iconifying and closing;
// the override-redirect popups the backend keeps above everything.

#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "platform/ui/backends/x11/x11_atoms.h"
#include "platform/ui/backends/x11/x11_window_role.h"
#include "platform/ui/backends/x11/xlib.h"
#include "platform/ui/region.h"
#include "platform/ui/types.h"

namespace kestrova::ui {

class X11Mirror {
public:
    X11Mirror(Display* display, const X11Atoms& atoms);
    ~X11Mirror();
    X11Mirror(const X11Mirror&) = delete;
    X11Mirror& operator=(const X11Mirror&) = delete;

    // Creates, destroys, moves, reshapes, names, maps, iconifies, unmaps and restacks X windows as the table
    // now has them; gives the keyboard focus to the active window and sets the cursor.
    void Reconcile();
    // The next Reconcile gives the keyboard focus to the active window again, even if the layer's activation
    // did not change: a click on one of our windows after another program had the focus.
    void Refocus() { focused_ = nullptr; }
    // Copies `area` (window coordinates) of the window's surface to its X window.
    void Paint(HWND root, const RECT& area);
    void PaintExposed(::Window xid, const RECT& area);

    // What the window manager did or asks (x11_mirror_events.cpp): a close, a ping, the focus, iconifying
    // and restoring, a move. Calls into the layer with the table unlocked. True when the display may need
    // bringing in line with the desktop again.
    bool HandleManagerEvent(const XEvent& e);
    // After the events at hand: when the manager gave the focus to another program's window (or its own),
    // the layer's active window is deactivated.
    void FollowFocus();

    // The shown managed windows, when the manager offers to move windows with the pointer.
    std::set<HWND> WindowsTheManagerMoves() const;
    // Gives up the pointer and asks the manager to move the window with it from `grab`
    // (x11_mirror_events.cpp).
    void HandDragToManager(HWND hwnd, POINT grab);

    std::map<HWND, ::Window> XWindows() const;
    bool IsOurs(::Window xid) const;

private:
    struct Mirrored {
        ::Window xid = 0;
        X11Role role = X11Role::kMain;
        RECT rect{};
        bool mapped = false;     // viewable as far as we asked
        bool iconified = false;  // handed to the manager to iconify
        std::wstring title;
        ::Window transientFor = 0;
        X11States states;
        std::optional<Region> shape;
        // Where the window lay after each move or resize we asked that the display has not reported back yet,
        // oldest first: a report of one of them is our own, not the manager's.
        std::deque<POINT> configuresAsked;
        bool reparented = false;  // into a frame of the manager's
    };
    struct Wanted;

    ::Window Create(const Wanted& wanted);
    void Apply(Mirrored& m, const Wanted& wanted);
    void ApplyMapping(Mirrored& m, const Wanted& wanted);
    void Map(Mirrored& m, int initialState);
    void Restack(const std::vector<::Window>& order, const std::vector<bool>& topmost);
    void Focus(HWND active);
    void SetCursor(Cursor cursor);
    Cursor CursorFor(HCURSOR cursor, bool hidden);
    HWND HwndOf(::Window xid) const;
    bool OnMapped(HWND hwnd, Mirrored& m);
    bool OnUnmapped(HWND hwnd, Mirrored& m);
    bool OnFocusIn(HWND hwnd, const Mirrored& m);
    bool OnConfigured(HWND hwnd, Mirrored& m, const XConfigureEvent& c);
    int WmStateOf(::Window xid);
    bool OfThisProcess(::Window xid);
    ::Window CurrentFocus();

    Display* display_;
    const X11Atoms& atoms_;
    X11WindowRole role_;
    ::Window root_;
    GC gc_;
    std::map<HWND, Mirrored> windows_;
    bool managerRuns_ = false;
    bool managerMoves_ = false;  // it offers _NET_WM_MOVERESIZE
    bool focusLeft_ = false;     // a FocusOut came that FollowFocus has not looked at yet
    HWND focused_ = nullptr;
    Cursor cursor_ = 0;
    Cursor blank_ = 0;
    std::map<uintptr_t, Cursor> shapes_;
};

}  // namespace kestrova::ui
