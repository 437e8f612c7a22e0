/*
 * Implements the framed text field, in which a system EDIT child, inset in the client area, holds
 * the text and the text and edit messages are forwarded to it. The outer window paints only the
 * background, the grey cue text and the frame. While the child is visible it covers the cue, and
 * the child is hidden when it is empty so the cue shows through. The child's notifications are
 * sent on to the parent as the field's own commands. The style-bits and cue-text messages work on
 * the child's style and on cue_.
 */
#include "toolkit/framed_edit.h"

#include <algorithm>
#include <cwchar>

#include "platform/ui/gdi.h"
#include "platform/ui/painting.h"
#include "platform/ui/windows.h"
#include "toolkit/buffered_paint.h"
#include "toolkit/control_window.h"
#include "toolkit/drawing.h"
#include "toolkit/gdi_object.h"
#include "toolkit/notify.h"

namespace kestrova {

HWND CreateEditEx(HWND parent, const wchar_t* text, int id, int x, int y, int width, int height,
                  uint32_t editStyles) {
    return toolkit::CreateControl(toolkit::kEditExClass, parent, text, id, x, y, width, height, editStyles);
}

namespace toolkit {
namespace {

constexpr COLORREF kBackground = RGB(243, 243, 243);
constexpr COLORREF kText = RGB(70, 70, 72);
constexpr COLORREF kCueColour = RGB(155, 155, 157);
constexpr COLORREF kFrame = RGB(220, 220, 220);
constexpr COLORREF kSoftCorner = RGB(244, 244, 244);
constexpr int kMultiLineHeight = 46;

class WEditEx {
public:
    WEditEx(HWND window, const CREATESTRUCTW& create)
        : window_(window), font_(CreateUiFont(L"Tahoma", 13, 0, 0)) {
        RECT client;
        GetClientRect(window, &client);
        const uint32_t extra = uint32_t(reinterpret_cast<uintptr_t>(create.lpCreateParams));
        // The height is read once, at creation: a client area at least 46 high gets a multi-line
        // child, and a lower one gets a child that scrolls sideways.
        const uint32_t lines = client.bottom >= kMultiLineHeight ? ES_MULTILINE : ES_AUTOHSCROLL;
        // The child is inset 7 pixels on each side, 10 from the top and 9 from the bottom, so a
        // 200x30 field holds a child at (7, 10) that is 186x11.
        inner_ =
            CreateWindowExW(0, L"EDIT", L"", extra | WS_CHILD | WS_VISIBLE | lines, 7, 10, client.right - 14,
                            client.bottom - 19, window, kInnerEditId, nullptr, nullptr);
        // The field owns font_, which lives as long as the field and so as long as the child that
        // uses it.
        SendMessageW(inner_, WM_SETFONT, WPARAM(font_.get()), FALSE);
        // This brush is returned for the child's colour messages, so it must live as long as the
        // field.
        background_ = OwnedGdiObject(CreateSolidBrush(kBackground));
    }

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
        switch (msg) {
            case WM_SETTEXT:
            case WM_GETTEXT:
            case WM_GETTEXTLENGTH:
            case EM_SETSEL:
            case EM_LIMITTEXT:
            case EM_SETPASSWORDCHAR:
            case EM_GETPASSWORDCHAR:
            case EM_GETLIMITTEXT:
                // Because of this forwarding, SetWindowTextW and GetWindowTextW on the field read
                // and write the child's text.
                return SendMessageW(inner_, msg, wParam, lParam);
            case WM_PAINT:
                PaintBuffered(window_, [this](HDC dc, int width, int height) { Paint(dc, width, height); });
                return 0;
            case WM_COMMAND:
                // Only notices from the child are passed on, and the EN_ code comes from the high
                // word.
                if (HWND(lParam) == inner_) OnInnerNotice(HIWORD(wParam));
                return 0;
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORSTATIC:
                SetTextColor(HDC(wParam), kText);
                SetBkColor(HDC(wParam), kBackground);
                // The child paints its text on the field's background colour, so no seam shows
                // around it.
                return reinterpret_cast<LRESULT>(background_.get());
            case WM_ENABLE:
                // The inner edit greys its text while the field is disabled, but hears nothing of the
                // field's change: it repaints now rather than at its next change of text.
                InvalidateRect(inner_, nullptr, FALSE);
                // The message then goes on to DefWindowProcW.
                break;
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
                // A press on the frame, or on the cue text, brings the caret back.
                ShowWindow(inner_, SW_SHOW);
                SetFocus(inner_);
                return 0;
            case kEditStyleBits:
                OnStyleBits(wParam, uint32_t(lParam));
                return 0;
            case kEditCueText:
                OnCueText(wParam, lParam);
                return 0;
        }
        return DefWindowProcW(window_, msg, wParam, lParam);
    }

private:
    void OnInnerNotice(uint16_t code) {
        // The handle is copied because the parent may destroy the field while handling the
        // command, and this object is destroyed with it. After SendCommand, members are read only
        // once IsWindow confirms that the window still exists.
        const HWND window = window_;
        SendCommand(window, code);
        if (!IsWindow(window)) return;  // the parent closed the field
        // While the child has focus, a change leaves it shown so the caret stays. When the child
        // loses focus, or its text changes while it is unfocused, it is hidden if empty so the cue
        // appears.
        if ((code == EN_CHANGE && GetFocus() != inner_) || code == EN_KILLFOCUS)
            ShowWindow(inner_, GetWindowTextLengthW(inner_) > 0 ? SW_SHOW : SW_HIDE);
    }

    void OnStyleBits(WPARAM wParam, uint32_t bits) {
        const uint32_t style = uint32_t(GetWindowLongPtrW(inner_, GWL_STYLE));
        // A non-zero low word adds the bits and a zero low word removes them, and a non-zero high
        // word also repaints the field.
        SetWindowLongPtrW(inner_, GWL_STYLE, LOWORD(wParam) ? style | bits : style & ~bits);
        if (HIWORD(wParam)) InvalidateRect(window_, nullptr, FALSE);
    }

    void OnCueText(WPARAM wParam, LPARAM lParam) {
        auto* text = reinterpret_cast<wchar_t*>(lParam);
        if (LOWORD(wParam)) {
            // The cue keeps at most 250 characters, and a null string clears it.
            cue_.assign(text ? text : L"", 0, kCueTextLimit);
        } else if (text && HIWORD(wParam) > 0) {
            // At most capacity minus one characters are copied, leaving room for the terminator:
            // with a capacity of 8 and a 20-character cue, 7 characters are copied and text[7] is
            // set to the terminator. A capacity of 0 copies nothing.
            const size_t length = std::min<size_t>(cue_.size(), HIWORD(wParam) - 1u);
            std::wmemcpy(text, cue_.data(), length);
            text[length] = L'\0';
        }
        InvalidateRect(window_, nullptr, FALSE);
    }

    void Paint(HDC dc, int width, int height) const {
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, background_.get());
        {
            SelectedObject font(dc, font_.get());
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, kCueColour);
            // The cue starts 10 pixels in, on a single line centred vertically.
            RECT place{10, 0, width - 20, height};
            DrawTextW(dc, cue_.c_str(), int(cue_.size()), &place, DT_SINGLELINE | DT_VCENTER);
        }
        OwnedGdiObject frame(CreateSolidBrush(kFrame));
        FrameRect(dc, &all, frame.get());
        // The four corner pixels take a colour close to the background, which rounds the frame a
        // little.
        for (POINT corner :
             {POINT{0, 0}, POINT{width - 1, 0}, POINT{0, height - 1}, POINT{width - 1, height - 1}})
            SetPixel(dc, corner.x, corner.y, kSoftCorner);
    }

    HWND window_;
    OwnedGdiObject font_;
    OwnedGdiObject background_;
    std::wstring cue_;
    HWND inner_ = nullptr;
};

}  // namespace

// The I-beam cursor is shown over the field's frame as well as over the child.
const ControlClass kEditExClass{L"WEditEx_0000", IDC_IBEAM, ControlWindowProc<WEditEx>};

}  // namespace toolkit
}  // namespace kestrova
