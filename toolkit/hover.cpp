/*
 * Implements hover tracking. Enter sets the flag, invalidates the control and starts the poll
 * timer on the first move over the control. Each timer tick calls Poll, which calls End once the
 * cursor is no longer over the control, and End clears the flag, invalidates and kills the timer.
 * The UnderCursor forms count the cursor as over the control when the control is the window at the
 * cursor's screen point.
 */
#include "toolkit/hover.h"

#include "platform/ui/messages.h"
#include "platform/ui/painting.h"
#include "platform/ui/windows.h"

namespace kestrova::toolkit {

CursorPlace CursorOn(HWND control) {
    CursorPlace place;
    POINT screen;
    GetCursorPos(&screen);
    place.overControl = WindowFromPoint(screen) == control;
    place.client = screen;
    ScreenToClient(control, &place.client);
    return place;
}

bool Hover::Enter(HWND control, bool over) {
    // Moves made while already hovered do nothing, so the timer is not restarted.
    if (on_ || !over) return false;
    on_ = true;
    InvalidateRect(control, nullptr, FALSE);
    SetTimer(control, kHoverTimer, kHoverPollMs, nullptr);
    return true;
}

bool Hover::Poll(HWND control, bool over) {
    if (over) return false;
    End(control);
    return true;
}

void Hover::End(HWND control) {
    on_ = false;
    InvalidateRect(control, nullptr, FALSE);
    KillTimer(control, kHoverTimer);
}

bool Hover::EnterUnderCursor(HWND control) {
    return Enter(control, CursorOn(control).overControl);
}

bool Hover::PollUnderCursor(HWND control) {
    return Poll(control, CursorOn(control).overControl);
}

}  // namespace kestrova::toolkit
