#pragma once
// The messages that the skinned controls answer alike, each handed to the control's own handler or to one of
// the behaviours the toolkit's protocol gives several controls, so that a control's procedure is left with
// what its kind alone answers. A procedure handles that and ends with
//
//   return CommonControlProc(*this, window_, msg, wParam, lParam);
//
// which passes every message that it does not answer to DefWindowProcW. It answers a message when the
// control declares its handler (Paint every control declares) or takes the behaviour:
// - its property messages: OnProperty(msg, property), answering the property's value (property.h);
// - WM_PAINT: Paint(dc, width, height) const, the whole client area through an off-screen bitmap; 0;
// - WM_ENABLE: OnEnable(enabled); 0;
// - WM_SETTEXT: OnSetText(), once the window holds the new text; TRUE;
// - WM_MOUSEMOVE: OnMouseMove(); 0, or what the handler returns (the button and the menu answer 1);
// - WM_TIMER: OnTimer(id); 0;
// - WM_LBUTTONDOWN, WM_LBUTTONUP, WM_CAPTURECHANGED: OnLButtonDown(), OnLButtonUp(), OnCaptureChanged(); 0.
//
// The handlers stay private: the control befriends `CommonMessages`. Paint is called unconditionally, so a
// control that forgets the friendship fails to build instead of silently losing its handlers.

#include <type_traits>

#include "platform/ui/messages.h"
#include "platform/ui/windows.h"
#include "toolkit/buffered_paint.h"
#include "toolkit/hover.h"
#include "toolkit/property.h"

namespace kestrova::toolkit {

// The behaviours a control takes by naming them, in place of writing the handlers.
struct CommonBehaviour {
    // Hovered whenever the control is the window under the cursor (check box and radio, link): mouse moves
    // and the hover timer's ticks go to this hover and nowhere else.
    Hover* hoverUnderCursor = nullptr;
    // Shows its disabled state: being disabled, it paints at once, so the user sees it greyed before
    // anything else happens; either way it is then invalidated (check box and radio, link).
    bool repaintsForEnable = false;
    // The last of the control's property messages, which run from kFirstProperty up to it; 0 for a
    // control that has none.
    UINT lastProperty = 0;
};

// The dispatch itself, which the controls befriend.
class CommonMessages {
public:
    template <class Control>
    static LRESULT Answer(Control& control, HWND window, UINT msg, WPARAM wParam, LPARAM lParam,
                          const CommonBehaviour& behaviour);

private:
    // What a handler answers: 0 when it returns nothing, else its own result.
    template <class Handler>
    static LRESULT AnswerOf(Handler&& handler);
};

template <class Control>
LRESULT CommonControlProc(Control& control, HWND window, UINT msg, WPARAM wParam, LPARAM lParam,
                          const CommonBehaviour& behaviour = {}) {
    return CommonMessages::Answer(control, window, msg, wParam, lParam, behaviour);
}

template <class Handler>
LRESULT CommonMessages::AnswerOf(Handler&& handler) {
    if constexpr (std::is_void_v<std::invoke_result_t<Handler>>) {
        handler();
        return 0;
    } else {
        return handler();
    }
}

template <class Control>
LRESULT CommonMessages::Answer(Control& control, HWND window, UINT msg, WPARAM wParam, LPARAM lParam,
                               const CommonBehaviour& behaviour) {
    const auto paint = [&control](HDC dc, int width, int height) { control.Paint(dc, width, height); };
    if (Hover* hover = behaviour.hoverUnderCursor) {
        if (msg == WM_MOUSEMOVE) {
            hover->EnterUnderCursor(window);
            return 0;
        }
        if (msg == WM_TIMER && UINT_PTR(wParam) == kHoverTimer) {
            hover->PollUnderCursor(window);
            return 0;
        }
    }
    if constexpr (requires { control.OnProperty(msg, PropertyMessage(window, wParam, lParam)); }) {
        if (msg >= kFirstProperty && msg <= behaviour.lastProperty)
            return control.OnProperty(msg, PropertyMessage(window, wParam, lParam));
    }
    switch (msg) {
        case WM_PAINT:
            PaintBuffered(window, paint);
            return 0;
        case WM_ENABLE:
            if (behaviour.repaintsForEnable) {
                RepaintForEnable(window, wParam != 0, paint);
                return 0;
            }
            if constexpr (requires { control.OnEnable(true); })
                return AnswerOf([&] { return control.OnEnable(wParam != 0); });
            break;
        case WM_SETTEXT:
            if constexpr (requires { control.OnSetText(); }) {
                DefWindowProcW(window, msg, wParam, lParam);
                control.OnSetText();
                return TRUE;
            }
            break;
        case WM_MOUSEMOVE:
            if constexpr (requires { control.OnMouseMove(); })
                return AnswerOf([&] { return control.OnMouseMove(); });
            break;
        case WM_TIMER:
            if constexpr (requires { control.OnTimer(UINT_PTR(wParam)); })
                return AnswerOf([&] { return control.OnTimer(UINT_PTR(wParam)); });
            break;
        case WM_LBUTTONDOWN:
            if constexpr (requires { control.OnLButtonDown(); })
                return AnswerOf([&] { return control.OnLButtonDown(); });
            break;
        case WM_LBUTTONUP:
            if constexpr (requires { control.OnLButtonUp(); })
                return AnswerOf([&] { return control.OnLButtonUp(); });
            break;
        case WM_CAPTURECHANGED:
            if constexpr (requires { control.OnCaptureChanged(); })
                return AnswerOf([&] { return control.OnCaptureChanged(); });
            break;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

}  // namespace kestrova::toolkit
