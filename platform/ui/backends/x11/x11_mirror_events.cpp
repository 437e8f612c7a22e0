// What the window manager does to our windows, brought back into the layer: its close button or menu, its
// pings, the focus it gives and takes, and iconifying and restoring through the taskbar; and the caption
// drags handed to it.

#include <unistd.h>

#include <algorithm>

#include "platform/ui/backends/x11/x11_mirror.h"
#include "platform/ui/focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/windows.h"

namespace kestrova::ui {

bool X11Mirror::HandleManagerEvent(const XEvent& e) {
    if (e.type == ClientMessage && e.xclient.message_type == atoms_.wmProtocols) {
        const Atom protocol = Atom(e.xclient.data.l[0]);
        if (protocol == atoms_.netWmPing) {
            role_.AnswerPing(e.xclient);
        } else if (protocol == atoms_.wmDeleteWindow) {
            HWND hwnd = HwndOf(e.xclient.window);
            // As the window's close button would; a window whose input a modal window took stays.
            if (hwnd && IsWindowEnabled(hwnd)) PostMessageW(hwnd, WM_CLOSE, 0, 0);
        }
        return false;
    }
    if (e.type == ReparentNotify) {
        if (HWND hwnd = HwndOf(e.xreparent.window)) windows_[hwnd].reparented = e.xreparent.parent != root_;
        return false;
    }
    if (e.type == ConfigureNotify) {
        // The window's own notice (the root's copy of a real one carries the same news).
        HWND hwnd = e.xconfigure.event == e.xconfigure.window ? HwndOf(e.xconfigure.window) : nullptr;
        return hwnd && OnConfigured(hwnd, windows_[hwnd], e.xconfigure);
    }
    if (e.type != MapNotify && e.type != UnmapNotify && e.type != FocusIn && e.type != FocusOut) return false;
    HWND hwnd = HwndOf(e.xany.window);
    if (!hwnd) return e.type == MapNotify;  // another program's window may lie above ours now
    Mirrored& m = windows_[hwnd];
    switch (e.type) {
        case MapNotify:
            return OnMapped(hwnd, m);
        case UnmapNotify:
            return OnUnmapped(hwnd, m);
        case FocusIn:
            if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab ||
                e.xfocus.detail == NotifyPointer)
                return false;
            return OnFocusIn(hwnd, m);
        case FocusOut:
            if (e.xfocus.mode == NotifyNormal || e.xfocus.mode == NotifyWhileGrabbed) focusLeft_ = true;
            return false;
    }
    return false;
}

// The manager mapped a window it had iconified: the user restored it from the taskbar.
bool X11Mirror::OnMapped(HWND hwnd, Mirrored& m) {
    // Until the window is viewable the focus cannot go to it; now it can.
    if (focused_ == hwnd) focused_ = nullptr;
    if (!m.iconified) return true;
    m.iconified = false;
    m.mapped = true;
    if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
    return true;
}

// An unmap we did not ask for: the manager iconified the window (the taskbar entry of the active window).
bool X11Mirror::OnUnmapped(HWND hwnd, Mirrored& m) {
    if (!m.mapped || m.role == X11Role::kPopup || WmStateOf(m.xid) != IconicState) return false;
    m.mapped = false;
    m.iconified = true;
    if (!IsIconic(hwnd)) ShowWindow(hwnd, SW_MINIMIZE);
    return true;
}

// The manager moved the window (placing it, the user's Alt+drag or a caption drag handed to it, a pager):
// the layer's rectangle follows, as the window's own move would, so that what it places from the window
// (owned windows, menus, tooltips) goes where the window is.
bool X11Mirror::OnConfigured(HWND hwnd, Mirrored& m, const XConfigureEvent& c) {
    // A manager's own notice gives the position on the screen; a real one gives it only while the window
    // lies on the root, and inside the manager's frame gives where it lies in the frame.
    if (!managerRuns_ || m.role == X11Role::kPopup || (!c.send_event && m.reparented)) return false;
    const POINT at{c.x, c.y};
    auto asked = std::find_if(m.configuresAsked.begin(), m.configuresAsked.end(),
                              [&](const POINT& p) { return p.x == at.x && p.y == at.y; });
    if (asked != m.configuresAsked.end()) {
        m.configuresAsked.erase(m.configuresAsked.begin(), asked + 1);
        return false;
    }
    if (at.x == m.rect.left && at.y == m.rect.top) return false;
    const int width = m.rect.right - m.rect.left, height = m.rect.bottom - m.rect.top;
    // Mirrored where the layer is about to have it, so that the pass that follows asks the display nothing.
    m.rect = RECT{at.x, at.y, at.x + width, at.y + height};
    SetWindowPos(hwnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

bool X11Mirror::OnFocusIn(HWND hwnd, const Mirrored& m) {
    // With no manager the focus goes only where the backend puts it, after the layer's activation. With one,
    // a focus that has moved on since the event is not followed: the event is stale.
    if (!managerRuns_ || CurrentFocus() != m.xid) return false;
    if (m.role == X11Role::kPopup || GetActiveWindow() == hwnd) {
        focused_ = hwnd;
        return false;
    }
    // A window whose input a modal window took gives the focus on to the window the layer has active.
    if (!IsWindowEnabled(hwnd)) {
        focused_ = nullptr;
        return true;
    }
    focused_ = hwnd;
    Activate(hwnd, WA_ACTIVE);
    return true;
}

void X11Mirror::HandDragToManager(HWND hwnd, POINT grab) {
    auto it = windows_.find(hwnd);
    // Gone or hidden since: nothing moves, and the drag ends with the button's release.
    if (it == windows_.end() || !it->second.mapped) return;
    // The press gave the window the pointer's grab; the manager cannot take the pointer while it holds it.
    XUngrabPointer(display_, CurrentTime);
    role_.AskToMove(it->second.xid, grab);
}

::Window X11Mirror::CurrentFocus() {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(display_, &focus, &revert);
    return focus;
}

void X11Mirror::FollowFocus() {
    if (!focusLeft_) return;
    focusLeft_ = false;
    if (!managerRuns_) return;
    const ::Window focus = CurrentFocus();
    // Another connection of this process (a second backend, in tests) shows the same windows.
    if (IsOurs(focus) || OfThisProcess(focus) || !GetActiveWindow()) return;
    // Another program's window (or the manager's own) has the keyboard: ours are inactive until one is
    // clicked or focused again.
    focused_ = nullptr;
    Activate(nullptr, WA_INACTIVE);
}

HWND X11Mirror::HwndOf(::Window xid) const {
    auto it =
        std::find_if(windows_.begin(), windows_.end(), [&](const auto& e) { return e.second.xid == xid; });
    return it == windows_.end() ? nullptr : it->first;
}

bool X11Mirror::OfThisProcess(::Window xid) {
    if (xid == None || xid == PointerRoot) return false;
    const auto pid = ReadWordProperty(display_, xid, atoms_.netWmPid, XA_CARDINAL);
    return pid && long(*pid) == long(getpid());
}

int X11Mirror::WmStateOf(::Window xid) {
    return int(ReadWordProperty(display_, xid, atoms_.wmState, atoms_.wmState).value_or(WithdrawnState));
}

}  // namespace kestrova::ui
