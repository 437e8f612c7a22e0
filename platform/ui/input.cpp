// Routing the mouse: capture, hit testing, activation on a press, double clicks and windows dragged by their
// caption; the cursor.

#include "platform/ui/input.h"

#include <algorithm>
#include <cstdlib>

#include "platform/base/clock.h"
#include "platform/ui/backend.h"
#include "platform/ui/focus.h"
#include "platform/ui/window_tree.h"
#include "platform/ui/windows.h"

namespace kestrova::ui {
namespace {

// Two presses count as one double click only when the second comes at most this many milliseconds
// after the first. GetDoubleClickTime reports the same value, so callers see the limit that is
// actually applied.
constexpr UINT kDoubleClickMs = 500;
// Largest distance in pixels, on each axis separately, between the two presses of a double click.
// For example, presses at (10, 10) and (12, 13) do not pair, because 3 > 2.
constexpr int kDoubleClickDistance = 2;

// Builds the key-state word of a mouse message. It starts from the held buttons, which
// InjectMouseButton keeps as MK_ flags in d.buttons, and adds MK_SHIFT and MK_CONTROL when the
// high bit of their key state is set.
WPARAM KeyFlagsLocked() {
    Desktop& d = DesktopLocked();
    WPARAM flags = d.buttons;
    if (d.keys[VK_SHIFT] & 0x80) flags |= MK_SHIFT;
    if (d.keys[VK_CONTROL] & 0x80) flags |= MK_CONTROL;
    return flags;
}

// A mouse message for `w` at the screen point, in its client coordinates.
MSG MouseMessageLocked(Window* w, UINT message, POINT screen) {
    POINT o = ClientOriginLocked(w);
    MSG m;
    m.hwnd = w->handle;
    m.message = message;
    m.wParam = KeyFlagsLocked();
    // Each coordinate is cut to 16 bits, so a point left of or above the client area still
    // round-trips. For example, -3 is stored as 0xFFFD, and a signed reading such as GET_X_LPARAM
    // gives -3 back.
    m.lParam = MAKELPARAM(uint16_t(screen.x - o.x), uint16_t(screen.y - o.y));
    m.time = DWORD(GetClock().Milliseconds());
    m.pt = screen;
    return m;
}

UINT ButtonMessage(MouseButton button, bool down) {
    switch (button) {
        case MouseButton::Left:
            return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        case MouseButton::Right:
            return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        case MouseButton::Middle:
            return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    // Reached only for a value outside the three listed buttons. ButtonFlag and ButtonKey fall
    // back to 0 in the same way.
    return 0;
}

WPARAM ButtonFlag(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return MK_LBUTTON;
        case MouseButton::Right:
            return MK_RBUTTON;
        case MouseButton::Middle:
            return MK_MBUTTON;
    }
    return 0;
}

UINT ButtonKey(MouseButton button) {
    switch (button) {
        case MouseButton::Left:
            return VK_LBUTTON;
        case MouseButton::Right:
            return VK_RBUTTON;
        case MouseButton::Middle:
            return VK_MBUTTON;
    }
    return 0;
}

// A second press of the same button on the same window soon after and close to the first.
bool IsDoubleClickLocked(Window* w, UINT message, POINT screen) {
    Desktop& d = DesktopLocked();
    uint64_t now = GetClock().Milliseconds();
    // Every condition must hold: the class has CS_DBLCLKS, the press is on the same window with
    // the same down message, and it is within the time and distance limits. A right press after a
    // left press never pairs, because the messages differ.
    bool isDouble = (w->windowClass->style & CS_DBLCLKS) && d.lastPressWindow == w->handle &&
                    d.lastPressMessage == message && now - d.lastPressMs <= kDoubleClickMs &&
                    std::abs(screen.x - d.lastPressPos.x) <= kDoubleClickDistance &&
                    std::abs(screen.y - d.lastPressPos.y) <= kDoubleClickDistance;
    // A double click clears the remembered press, so a third quick press starts a new pair instead
    // of pairing with the second.
    if (isDouble) {
        d.lastPressWindow = nullptr;
    } else {
        // Otherwise this press becomes the first of a possible pair. This happens even for a class
        // without CS_DBLCLKS.
        d.lastPressWindow = w->handle;
        d.lastPressMessage = message;
        d.lastPressMs = now;
        d.lastPressPos = screen;
    }
    return isDouble;
}

// Posts to the queue the window was created on, which CreateWindowExW takes from CurrentQueue. The
// message therefore reaches that window's own thread.
void PostTo(Window* w, const MSG& m) {
    w->queue->Post(m);
}

BeepSink& TheBeepSink() {
    // Allocated once and never deleted. SetBeepSink and MessageBeep reach it only under the table
    // lock.
    static BeepSink* sink = new BeepSink;
    return *sink;
}

}  // namespace

void InjectMouseMove(POINT screen) {
    HWND moving;
    POINT to;
    {
        TableLock lock = LockTable();
        Desktop& d = DesktopLocked();
        d.cursorPos = screen;
        moving = d.moving;
        // The new top-left corner of a dragged window is the cursor minus the grab offset saved by
        // BeginCaptionDrag. For example, cursor (300, 200) with offset (40, 10) gives (260, 190).
        to = POINT{screen.x - d.moveGrab.x, screen.y - d.moveGrab.y};
        // When the backend has taken the drag over, it moves the window itself, so only the cursor
        // position is recorded here.
        if (moving && d.moveTaken) return;
        if (!moving) {
            // Capture overrides hit testing. The captured window gets moves even when disabled,
            // and the cursor shape stays unchanged while capture lasts.
            Window* target = d.capture ? FindWindowLocked(d.capture) : HitTestLocked(screen);
            if (!target) return;
            if (!d.capture && !IsEnabledChainLocked(target)) return;
            if (!d.capture && d.cursor != target->windowClass->cursor) {
                d.cursor = target->windowClass->cursor;
                BackendLocked().DesktopChanged();
            }
            PostTo(target, MouseMessageLocked(target, WM_MOUSEMOVE, screen));
            return;
        }
    }
    // The dragged window is moved only after the locked block has ended.
    SetWindowPos(moving, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void InjectMouseButton(MouseButton button, bool down) {
    UINT message = ButtonMessage(button, down);
    HWND target, root = nullptr;
    POINT screen;
    {
        TableLock lock = LockTable();
        Desktop& d = DesktopLocked();
        // The button's virtual-key slot gets the same high-bit convention that KeyFlagsLocked
        // reads for Shift and Control. It is updated before any early return, so the state stays
        // right even when the event goes nowhere.
        uint8_t& key = d.keys[ButtonKey(button)];
        if (down) {
            d.buttons |= uint32_t(ButtonFlag(button));
            key |= 0x80;
        } else {
            d.buttons &= ~uint32_t(ButtonFlag(button));
            key &= uint8_t(~0x80);
        }
        screen = d.cursorPos;
        // During a caption drag no window receives presses or releases. Releasing the left button
        // ends the drag.
        if (d.moving) {
            if (button == MouseButton::Left && !down) d.moving = nullptr;
            return;
        }
        // The captured window gets the raw press or release, with no activation, hit test or
        // double-click check.
        if (Window* captured = FindWindowLocked(d.capture)) {
            PostTo(captured, MouseMessageLocked(captured, message, screen));
            return;
        }
        Window* w = HitTestLocked(screen);
        if (!w || !IsEnabledChainLocked(w)) return;
        target = w->handle;
        // A press activates the top-level window under the cursor unless that window is already
        // active or has WS_EX_NOACTIVATE. Only its handle is kept; Activate runs after the lock is
        // released.
        if (down) {
            Window* r = RootLocked(w);
            if (r->handle != d.active && !(r->exStyle & WS_EX_NOACTIVATE)) root = r->handle;
        }
    }
    // A release goes straight to the window under the cursor, with no hit test or double-click
    // check.
    if (!down) {
        TableLock lock = LockTable();
        if (Window* w = FindWindowLocked(target)) PostTo(w, MouseMessageLocked(w, message, screen));
        return;
    }
    // The window's procedure decides which part was hit; it is sent outside the lock. With
    // DefWindowProcW the answer is HTCLIENT inside the window rectangle and HTNOWHERE elsewhere.
    LRESULT hit = SendMessageW(target, WM_NCHITTEST, 0, MAKELPARAM(uint16_t(screen.x), uint16_t(screen.y)));
    if (root) Activate(root, WA_CLICKACTIVE);
    TableLock lock = LockTable();
    // The window is looked up again, because the hit-test and activation calls run window
    // procedures that may have destroyed it.
    Window* w = FindWindowLocked(target);
    if (!w || hit == HTNOWHERE || hit == HTERROR) return;
    // A left press on the caption becomes WM_NCLBUTTONDOWN, carrying HTCAPTION and screen
    // coordinates. DefWindowProcW answers it with BeginCaptionDrag. Caption presses skip the
    // double-click check.
    if (hit == HTCAPTION && button == MouseButton::Left) {
        MSG m = MouseMessageLocked(w, WM_NCLBUTTONDOWN, screen);
        m.wParam = WPARAM(HTCAPTION);
        m.lParam = MAKELPARAM(uint16_t(screen.x), uint16_t(screen.y));
        PostTo(w, m);
        return;
    }
    // Turns the down message into its double-click form with one fixed offset, which is the same
    // for all three buttons in the standard values. For example, WM_RBUTTONDOWN 0x0204 + 2 gives
    // WM_RBUTTONDBLCLK 0x0206.
    if (IsDoubleClickLocked(w, message, screen)) message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    PostTo(w, MouseMessageLocked(w, message, screen));
}

void InjectMouseWheel(int delta) {
    TableLock lock = LockTable();
    Desktop& d = DesktopLocked();
    Window* w = d.capture ? FindWindowLocked(d.capture) : HitTestLocked(d.cursorPos);
    if (!w || !IsEnabledChainLocked(w)) return;
    MSG m = MouseMessageLocked(w, WM_MOUSEWHEEL, d.cursorPos);
    // The delta is clamped to 16 bits before it goes into the high word, so 40000 becomes 32767.
    // The low word holds the key flags.
    m.wParam = MAKEWPARAM(uint16_t(KeyFlagsLocked()), uint16_t(int16_t(std::clamp(delta, -32768, 32767))));
    // Unlike the other mouse messages, the wheel's point is in screen coordinates.
    m.lParam = MAKELPARAM(uint16_t(d.cursorPos.x), uint16_t(d.cursorPos.y));
    PostTo(w, m);
}

void SetScreenSize(int width, int height) {
    TableLock lock = LockTable();
    DesktopLocked().screenWidth = width;
    DesktopLocked().screenHeight = height;
}

// Swaps the sink under the lock and returns the previous one, so a caller can put it back later.
BeepSink SetBeepSink(BeepSink sink) {
    TableLock lock = LockTable();
    BeepSink old = std::move(TheBeepSink());
    TheBeepSink() = std::move(sink);
    return old;
}

// Starts dragging the root window of `hwnd`, grabbed at the screen point `grab`.
void BeginCaptionDrag(HWND hwnd, POINT grab) {
    TableLock lock = LockTable();
    Window* w = RootLocked(FindWindowLocked(hwnd));
    Desktop& d = DesktopLocked();
    // A drag starts only while the left button is still down. A WM_NCLBUTTONDOWN handled after the
    // release therefore starts nothing.
    if (!w || !(d.buttons & MK_LBUTTON)) return;
    d.moving = w->handle;
    // Offset of the grab point from the window's corner. For example, grab (300, 200) on a window
    // at (260, 190) gives (40, 10).
    d.moveGrab = POINT{grab.x - w->rect.left, grab.y - w->rect.top};
    // When the backend accepts the drag, InjectMouseMove stops moving the window and only tracks
    // the cursor.
    d.moveTaken = BackendLocked().TakeCaptionDrag(w->handle, grab);
}

}  // namespace kestrova::ui

using namespace kestrova::ui;

HWND WindowFromPoint(POINT screen) {
    TableLock lock = LockTable();
    Window* w = HitTestLocked(screen);
    return w ? w->handle : nullptr;
}

HWND SetCapture(HWND hwnd) {
    HWND old;
    {
        TableLock lock = LockTable();
        // An unknown handle returns null and leaves the current capture unchanged.
        if (!FindWindowLocked(hwnd)) return nullptr;
        Desktop& d = DesktopLocked();
        old = d.capture;
        d.capture = hwnd;
    }
    // The previous holder is told after the lock is released, with the new handle in lParam.
    // Capturing the same window again sends nothing.
    if (old && old != hwnd) SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    HWND old;
    {
        TableLock lock = LockTable();
        Desktop& d = DesktopLocked();
        old = d.capture;
        d.capture = nullptr;
    }
    // The holder is told with lParam 0. The call returns TRUE even when nothing was captured.
    if (old) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    TableLock lock = LockTable();
    return DesktopLocked().capture;
}

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    TableLock lock = LockTable();
    *point = DesktopLocked().cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    // The position is set through InjectMouseMove, so windows receive WM_MOUSEMOVE as if the
    // pointer had moved.
    NotifyPointerWarped(POINT{x, y});
    InjectMouseMove(POINT{x, y});
    return TRUE;
}

int ShowCursor(BOOL show) {
    TableLock lock = LockTable();
    int& count = DesktopLocked().cursorCount;
    // The count may go below zero. The new count is returned, and the backend is told on every
    // call.
    count += show ? 1 : -1;
    BackendLocked().DesktopChanged();
    return count;
}

HCURSOR LoadCursorW(HINSTANCE, const wchar_t* name) {
    // Only integer resource identifiers give a cursor, and the handle is the identifier itself.
    // Named resources give null, and the instance is ignored.
    if (!IS_INTRESOURCE(name)) return nullptr;
    return reinterpret_cast<HCURSOR>(uintptr_t(name));
}

HCURSOR SetCursor(HCURSOR cursor) {
    TableLock lock = LockTable();
    HCURSOR old = DesktopLocked().cursor;
    DesktopLocked().cursor = cursor;
    // The backend is told only when the cursor actually changes.
    if (old != cursor) BackendLocked().DesktopChanged();
    return old;
}

HCURSOR GetCursor() {
    TableLock lock = LockTable();
    return DesktopLocked().cursor;
}

UINT GetDoubleClickTime() {
    return kDoubleClickMs;
}

BOOL MessageBeep(UINT type) {
    BeepSink sink;
    {
        TableLock lock = LockTable();
        // The sink is copied under the lock and called after the lock is released. The call
        // returns TRUE even when no sink is set.
        sink = TheBeepSink();
    }
    if (sink) sink(type);
    return TRUE;
}
