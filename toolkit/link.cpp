/*
 * Implements the link control: an optional icon from a bitmap sheet, followed by text in the link
 * colour that is underlined while hovered. CommonControlProc drives the hover tracking and the
 * repaint on enable. A press notifies the parent while the link is enabled, and setting the text
 * resizes the link to the text plus the room for an icon.
 */
#include "toolkit/link.h"

#include <algorithm>

#include "platform/ui/gdi.h"
#include "platform/ui/messages.h"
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

HWND CreateLinkEx(HWND parent, const wchar_t* text, int id, int x, int y, int width, int height,
                  int iconBitmap) {
    return toolkit::CreateControl(toolkit::kLinkExClass, parent, text, id, x, y, width, height,
                                  uintptr_t(iconBitmap));
}

namespace toolkit {
namespace {

constexpr COLORREF kLinkColour = RGB(0, 77, 133), kDisabledText = RGB(169, 169, 169);
constexpr int kIconSize = 14;
// Icon rows are 0 for normal, 14 for hovered and 28 for disabled, all in column 0.
constexpr int kHoveredRow = 14, kDisabledRow = 28;
constexpr int kTextAfterIcon = 20;
constexpr int kMinimumHeight = 14;
constexpr int kTextCapacity = 1024;

class WLinkEx {
public:
    WLinkEx(HWND window, const CREATESTRUCTW& create)
        : window_(window), iconBitmap_(int32_t(reinterpret_cast<intptr_t>(create.lpCreateParams))) {}

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
        return CommonControlProc(*this, window_, msg, wParam, lParam,
                                 {.hoverUnderCursor = &hover_, .repaintsForEnable = true});
    }

private:
    friend CommonMessages;

    void OnLButtonDown() {
        // A disabled link ignores presses.
        if (IsWindowEnabled(window_)) SendCommand(window_);
    }

    // With an icon bitmap of 0, the text starts at the left edge.
    int TextLeft() const { return iconBitmap_ ? kTextAfterIcon : 0; }

    void OnSetText() {
        const SIZE text = MeasureText(window_, font_.get(), ControlText(window_, kTextCapacity));
        // Two pixels are added to the text height, with 14 as the minimum: text measuring 50x13
        // with an icon gives a 70x15 link.
        ResizeControl(window_, text.cx + TextLeft(), std::max<int>(text.cy + 2, kMinimumHeight));
    }

    void Paint(HDC dc, int width, int height) const {
        const RECT all{0, 0, width, height};
        FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        const bool enabled = IsWindowEnabled(window_);
        const Skin icon(dc, iconBitmap_);
        // The icon is centred vertically, and its top is kept at 0 when the link is shorter than
        // the icon.
        icon.CopyTo(dc, 0, std::max(0, (height - kIconSize) / 2), kIconSize, kIconSize, 0,
                    !enabled        ? kDisabledRow
                    : hover_.IsOn() ? kHoveredRow
                                    : 0);

        // Underlined while the cursor is over it, with a font made for this paint.
        OwnedGdiObject underlined;
        if (hover_.IsOn()) {
            // The face and height match the arguments used for font_, with the underline added.
            // The font is made anew on each hovered paint, and because it is declared before the
            // selection it outlives that selection within Paint.
            LOGFONTW description = UiLogFont(L"Tahoma", 13, 0, 0);
            description.lfUnderline = 1;
            underlined = OwnedGdiObject(CreateFontIndirectW(&description));
        }
        SelectedObject font(dc, underlined ? underlined.get() : font_.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, enabled ? kLinkColour : kDisabledText);
        const std::wstring text = ControlText(window_, kTextCapacity);
        RECT place{TextLeft(), 0, width, height};
        DrawTextW(dc, text.c_str(), int(text.size()), &place, DT_VCENTER);
    }

    HWND window_;
    OwnedGdiObject font_{CreateUiFont(L"Tahoma", 13, 0, 0)};
    int32_t iconBitmap_;
    Hover hover_;
};

}  // namespace

const ControlClass kLinkExClass{L"WLinkEx_0000", IDC_HAND, ControlWindowProc<WLinkEx>};

}  // namespace toolkit
}  // namespace kestrova
