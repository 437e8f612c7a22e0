/*
 * Implements the check box and radio button control, with the glyph bitmap handed in through the
 * creation parameter. WChoiceEx keeps the kind, the checked state and a hover flag, and Paint
 * reads all three to pick a cell of the glyph sheet. Messages go through CommonControlProc, which
 * sends mouse moves and hover timer ticks to hover_, the kind and checked properties to
 * OnProperty, and paints through Paint. A press changes the checked state and notifies the parent,
 * and setting the text resizes the control to fit it. CheckRadioGroupOf checks the first control
 * of a group and clears the others.
 */
#include "toolkit/choice.h"

#include <algorithm>

#include "platform/ui/gdi.h"
#include "platform/ui/painting.h"
#include "platform/ui/windows.h"
#include "toolkit/control_messages.h"
#include "toolkit/control_window.h"
#include "toolkit/drawing.h"
#include "toolkit/gdi_object.h"
#include "toolkit/hover.h"
#include "toolkit/notify.h"
#include "toolkit/skin.h"
#include "toolkit/text_fit.h"

namespace kestrova {

HWND CreateChoiceEx(HWND parent, const wchar_t* text, int id, int x, int y, int width, int height,
                    int glyphBitmap) {
    return toolkit::CreateControl(toolkit::kChoiceExClass, parent, text, id, x, y, width, height,
                                  uintptr_t(glyphBitmap));
}

namespace toolkit {
namespace {

constexpr int kGlyphWidth = 13, kGlyphHeight = 14;
// Layout of the glyph sheet: row 0 is normal, 28 hovered and 56 disabled, and a checked state adds
// 14. The column is 13 for a check box and 0 for a radio, so a hovered, checked check box reads
// the cell at column 13, row 42.
constexpr int kHoveredRow = 28, kDisabledRow = 56, kCheckedOffset = 14;
constexpr int kTextLeft = 20;  // the text starts here, the glyph and a gap before it
constexpr int kMinimumHeight = 14;
constexpr int kMeasuredCapacity = 1024;
constexpr COLORREF kText = RGB(70, 70, 72), kDisabledText = RGB(169, 169, 169);

class WChoiceEx {
public:
    WChoiceEx(HWND window, const CREATESTRUCTW& create)
        : window_(window), glyphBitmap_(int32_t(reinterpret_cast<intptr_t>(create.lpCreateParams))) {}

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
        return CommonControlProc(
            *this, window_, msg, wParam, lParam,
            {.hoverUnderCursor = &hover_, .repaintsForEnable = true, .lastProperty = kChoiceChecked});
    }

private:
    friend CommonMessages;

    LRESULT OnProperty(UINT msg, const PropertyMessage& property) {
        return property.Apply(msg == kChoiceKind ? kind_ : checked_);
    }

    void OnLButtonDown() {
        SetFocus(window_);
        // Pressing a radio always checks it and never unchecks it, while a check box toggles. The
        // parent is told only while the window is enabled.
        checked_ = kind_ == kRadioButton ? 1 : !checked_;
        InvalidateRect(window_, nullptr, FALSE);
        if (IsWindowEnabled(window_)) SendCommand(window_);
    }

    void OnSetText() {
        const SIZE text = MeasureText(window_, font_.get(), ControlText(window_, kMeasuredCapacity));
        // The width is the text's width plus 20 for the glyph and its gap, and the height is at
        // least 14 so the glyph fits: text measuring 60x11 gives a 80x14 control.
        ResizeControl(window_, text.cx + kTextLeft, std::max<int>(text.cy, kMinimumHeight));
    }

    void Paint(HDC dc, int width, int height) const {
        RECT all{0, 0, width, height};
        FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        const bool enabled = IsWindowEnabled(window_);
        // Being disabled takes precedence over hover.
        int row = !enabled ? kDisabledRow : hover_.IsOn() ? kHoveredRow : 0;
        if (checked_) row += kCheckedOffset;
        const Skin glyphs(dc, glyphBitmap_);
        const int column = kind_ == kCheckBox ? kGlyphWidth : 0;
        // The glyph is centred vertically, and its top is kept at 0 when the control is shorter
        // than the glyph.
        glyphs.CopyTo(dc, 0, std::max(0, (height - kGlyphHeight) / 2), kGlyphWidth, kGlyphHeight, column,
                      row);

        const std::wstring text = ControlText(window_, kMeasuredCapacity);
        SelectedObject font(dc, font_.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, enabled ? kText : kDisabledText);
        RECT place{kTextLeft, 0, width, height};
        // Not single-line: the text starts at the top and breaks at its own line breaks.
        DrawTextW(dc, text.c_str(), int(text.size()), &place, DT_VCENTER);
    }

    HWND window_;
    OwnedGdiObject font_{CreateUiFont(L"Tahoma", 13, 0, 0)};
    int32_t kind_ = kRadioButton;
    int32_t glyphBitmap_;
    int32_t checked_ = 0;
    Hover hover_;
};

}  // namespace

// The hand cursor is shown over the control.
const ControlClass kChoiceExClass{L"WChoiceEx_0000", IDC_HAND, ControlWindowProc<WChoiceEx>};

void CheckRadioGroupOf(HWND parent, std::initializer_list<int> ids) {
    // The first id is checked and every later one is cleared, until an id of 0 ends the list: with
    // {5, 6, 0, 7}, 5 is checked, 6 is cleared and 7 is left as it was.
    LPARAM checked = 1;
    for (int id : ids) {
        if (id == 0) return;
        SendDlgItemMessageW(parent, id, kChoiceChecked, kPropertySetAndRepaint, checked);
        checked = 0;
    }
}

}  // namespace toolkit
}  // namespace kestrova
