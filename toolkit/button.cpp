/*
 * Implements the WButtonEx control. CreateButtonEx makes a window of kButtonExClass, whose
 * procedure routes messages to a WButtonEx object. Property messages read or set its fields, and
 * the mouse, timer and capture handlers move the button between idle, hovered, pressed, latched
 * and repeating, stepping its value and sending WM_COMMAND or notifications to the parent. A call
 * that can reach the parent may destroy the window and this object with it, so the code that runs
 * after such a call first checks that the window still exists. Only presses inside hit_ count.
 */
#include "toolkit/button.h"

#include "platform/ui/gdi.h"
#include "platform/ui/painting.h"
#include "platform/ui/windows.h"
#include "toolkit/buffered_paint.h"
#include "toolkit/button_object.h"
#include "toolkit/control_messages.h"
#include "toolkit/control_window.h"
#include "toolkit/drawing.h"
#include "toolkit/notify.h"
#include "toolkit/spin_step.h"

namespace kestrova {

HWND CreateButtonEx(HWND parent, const wchar_t* text, int id, int x, int y, int width, int height) {
    return toolkit::CreateControl(toolkit::kButtonExClass, parent, text, id, x, y, width, height);
}

namespace toolkit {

const ControlClass kButtonExClass{L"WButtonEx_0000", IDC_ARROW, ControlWindowProc<WButtonEx>};

WButtonEx::WButtonEx(HWND window, const CREATESTRUCTW&)
    : window_(window), font_(CreateUiFont(L"Tahoma", 13, 0, 0)) {
    // hit_ starts as the whole client area, and the default inset of 2 is applied only when the
    // inset property is set.
    GetClientRect(window, &hit_);
}

LRESULT WButtonEx::OnProperty(UINT msg, const PropertyMessage& property) {
    switch (msg) {
        case kButtonKind:
            return property.Apply(kind_);
        case kButtonBackgroundMode:
            return property.Apply(backgroundMode_);
        case kButtonBackgroundBitmap:
            return property.Apply(backgroundBitmap_);
        case kButtonIcon1:
            return property.Apply(icon1_);
        case kButtonIcon2:
            return property.Apply(icon2_);
        case kButtonIcon1Position:
            return property.Apply(icon1Position_);
        case kButtonIcon2Position:
            return property.Apply(icon2Position_);
        case kButtonHitInset:
            if (property.Sets()) {
                hitInset_ = int32_t(property.Value());
                RECT client;
                GetClientRect(window_, &client);
                // The hit rectangle is rebuilt from the current client size. A 80 x 24 client with
                // an inset of 2 gives {2, 2, 78, 22}.
                hit_ = RECT{hitInset_, hitInset_, client.right - hitInset_, client.bottom - hitInset_};
                property.RepaintIfAsked();
            }
            // The current inset is returned whether or not it was just set.
            return hitInset_;
        case kButtonTextX:
            return property.Apply(textX_);
        case kButtonChecked:
            return property.Apply(checked_);
        case kButtonToggleOnClick:
            return property.Apply(toggleOnClick_);
        case kButtonValue:
            return property.Apply(value_);
        case kButtonRange:
            return property.Apply(range_);
    }
    // An unknown property answers 0.
    return 0;
}

bool WButtonEx::CursorInside(int* y) const {
    const CursorPlace cursor = CursorOn(window_);
    if (y) *y = cursor.client.y;
    // The right and bottom edges lie outside the rectangle, so x = hit_.right is not inside.
    return cursor.overControl && cursor.client.x >= hit_.left && cursor.client.x < hit_.right &&
           cursor.client.y >= hit_.top && cursor.client.y < hit_.bottom;
}

bool WButtonEx::SendCommandAndSurvive() {
    // The handle is copied first because `this` may be destroyed during the command.
    const HWND window = window_;
    SendCommand(window);
    return IsWindow(window);
}

bool WButtonEx::ReleaseCaptureAndSurvive() {
    const HWND window = window_;
    ReleaseCapture();
    return IsWindow(window);
}

void WButtonEx::SetPressed(bool pressed) {
    pressed_ = pressed;
    InvalidateRect(window_, nullptr, FALSE);
}

void WButtonEx::OnEnable(bool enabled) {
    if (!enabled) {
        // A press in progress is dropped before the disabled face shows.
        if (capturing_ && !ReleaseCaptureAndSurvive()) return;
        pressed_ = false;
    }
    RepaintForEnable(window_, enabled, [this](HDC dc, int width, int height) { Paint(dc, width, height); });
}

LRESULT WButtonEx::OnMouseMove() {
    // A hover starts only once, and starting it also starts the timer that reports the cursor
    // resting there.
    if (!hover_.IsOn() && hover_.Enter(window_, CursorInside()))
        SetTimer(window_, kRestTimer, kRestMs, nullptr);
    return 1;
}

void WButtonEx::OnTimer(UINT_PTR id) {
    switch (id) {
        case kHoverTimer:
            // Poll answering true ends the hover, so a pending rest report is dropped and the
            // parent is told the cursor left.
            if (hover_.Poll(window_, CursorInside())) {
                KillTimer(window_, kRestTimer);
                SendNotify(window_, kButtonCursorLeft);
            }
            return;
        case kPressTimer:
            // While the button is held, its pressed face follows the cursor in and out of the hit
            // rectangle.
            if (const bool inside = CursorInside(); inside != pressed_) SetPressed(inside);
            return;
        case kRepeatTimer:
            OnRepeat();
            return;
        case kRestTimer:
            // If the cursor is outside, the timer keeps running and checks again, and a rest is
            // reported at most once.
            if (CursorInside()) {
                KillTimer(window_, kRestTimer);
                SendNotify(window_, kButtonCursorRested);
            }
            return;
    }
}

void WButtonEx::OnLButtonDown() {
    // Presses outside the hit rectangle are ignored entirely.
    if (!CursorInside()) return;
    if (kind_ == kLatchButton) {
        SetPressed(!pressed_);
        // Only latching sends a command, and only when enabled. Unlatching sends none.
        if (pressed_ && IsWindowEnabled(window_) && !SendCommandAndSurvive()) return;
        // Latched, it keeps the mouse until it is clicked again or loses the capture.
        if (pressed_) {
            SetCapture(window_);
            capturing_ = true;
        } else {
            // Unlatching gives the mouse back, and the method stops if that destroyed the button.
            if (!ReleaseCaptureAndSurvive()) return;
            capturing_ = false;
        }
    } else {
        SetPressed(true);
        SetCapture(window_);
        capturing_ = true;
        if (kind_ == kSpinButton) {
            firstRepeatPending_ = true;
            // Until the first repeat fires, a release counts as a short click, which Click steps
            // once.
            SetTimer(window_, kRepeatTimer, kFirstRepeatMs, nullptr);
        } else {
            SetTimer(window_, kPressTimer, kPressPollMs, nullptr);
        }
    }
    // Focus is taken only when the button survived the steps above.
    SetFocus(window_);
}

void WButtonEx::OnLButtonUp() {
    // A latch button changes only on presses, so its releases are ignored.
    if (kind_ == kLatchButton) return;
    int y = 0;
    // A spin button counts as inside wherever it is released.
    const bool inside = CursorInside(&y) || kind_ == kSpinButton;
    // This is saved before SetPressed clears it. The press timer may already have cleared it when
    // the cursor left.
    const bool wasPressed = pressed_;
    SetPressed(false);
    // Releasing the capture tells the parent at once (WM_NOTIFY code 1), before the click's WM_COMMAND.
    if (!ReleaseCaptureAndSurvive()) return;
    capturing_ = false;
    KillTimer(window_, kind_ == kSpinButton ? kRepeatTimer : kPressTimer);
    // A click needs the button enabled, the release inside, and the face pressed at release.
    if (IsWindowEnabled(window_) && inside && wasPressed) Click(y);
}

void WButtonEx::Click(int cursorY) {
    switch (kind_) {
        case kCheckButton:
            if (toggleOnClick_) checked_ = !checked_;
            break;
        case kCycleButton:
            // With a range of 0 to 3, a value of 3 goes to 0 and a value of 1 goes to 2.
            value_ = value_ >= Maximum() ? Minimum() : value_ + 1;  // past the maximum, back to the minimum
            break;
        case kSpinButton:
            // A press that already repeated has stepped; a short one steps once now.
            if (firstRepeatPending_) {
                RECT client;
                GetClientRect(window_, &client);
                // SpinClick chooses the step from the cursor's height within the client area.
                value_ = SpinClick(value_, Minimum(), Maximum(), cursorY, client.bottom);
            }
            break;
    }
    SendCommand(window_);
}

void WButtonEx::OnRepeat() {
    if (firstRepeatPending_) {
        firstRepeatPending_ = false;
        // After the first repeat, the same timer id is set again with the shorter period,
        // replacing the first one.
        SetTimer(window_, kRepeatTimer, kRepeatMs, nullptr);
    }
    RECT client;
    GetClientRect(window_, &client);
    // SpinRepeat is given the inset as well as the cursor's y and the client height.
    value_ = SpinRepeat(value_, Minimum(), Maximum(), CursorOn(window_).client.y, hitInset_, client.bottom);
    SendCommand(window_);
}

void WButtonEx::OnCaptureChanged() {
    // Every timer goes, the rest timer too: left running, it would report a rest after a quick click.
    for (UINT_PTR id : {kPressTimer, kRepeatTimer, kRestTimer}) KillTimer(window_, id);
    hover_.End(window_);
    capturing_ = false;
    pressed_ = false;
    // The parent is told the cursor left even when no hover was running.
    SendNotify(window_, kButtonCursorLeft);
}

}  // namespace toolkit
}  // namespace kestrova
