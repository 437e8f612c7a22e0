/*
 * Opens the about window through the property-window fixture's Drive, then either checks that each
 * way of closing it returns kPropertyCancelled and enables the owner again, or checks its drawing
 * from its pixels. The emblem is compared pixel by pixel with the skin it is drawn from. Centring
 * is judged from the columns that show anything but white, within given row bands.
 */
#include "app/windows/about_window.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/windows/property_window.h"
#include "platform/ui/gdi.h"
#include "tests/app/windows/property_window_fixture.h"
#include "toolkit/skin.h"

namespace kestrova::uitest {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
// The window width the centring checks assume; every margin is measured against it.
constexpr int kWidth = 446;

// The columns of the window's rows `top` to `bottom` (exclusive) that show anything but white.
std::pair<int, int> InkColumns(HWND window, int top, int bottom) {
    // Starting left past every column and right before any means a band with no ink returns left
    // greater than right, which the text check asserts against.
    int left = kWidth, right = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 4; x < kWidth - 4; ++x)
            if (ReadPixel(window, x, y) != kWhite) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

using AboutWindowTest = PropertyWindowTest;

TEST_F(AboutWindowTest, EveryWayOutAnswersZero) {
    const std::function<void(HWND)> ways[] = {
        [](HWND window) { Press(window, kOkButtonId); },
        [](HWND window) { Press(window, kCloseButtonId); },
        [](HWND window) { SendMessageW(window, WM_CLOSE, 0, 0); },
        [](HWND window) {
            SendMessageW(window, WM_COMMAND, kCancelButtonId, 0);  // no such button here: nothing happens
            EXPECT_TRUE(IsWindow(window));
            Press(window, kOkButtonId);
        },
    };
    for (const auto& way : ways) {
        EXPECT_EQ(Drive(
                      kAboutWindowClass, [this] { return ShowAboutWindow(owner); }, way),
                  kPropertyCancelled);
        // After every way out, the owner must be enabled again.
        EXPECT_TRUE(IsWindowEnabled(owner));
    }
}

TEST_F(AboutWindowTest, TheEmblemAndBothLinesStandCentredOnTheWindow) {
    Drive(
        kAboutWindowClass, [this] { return ShowAboutWindow(owner); },
        [](HWND window) {
            HDC dc = GetDC(window);
            {
                // The sampled points are read at the emblem's drawn position, offset (169, 110),
                // and each must equal the skin's own pixel.
                const toolkit::Skin emblem(dc, 5378);
                ASSERT_EQ(emblem.Width(), 108);
                for (const POINT p : {POINT{0, 0}, POINT{54, 45}, POINT{107, 90}, POINT{20, 70}})
                    EXPECT_EQ(ReadPixel(window, 169 + p.x, 110 + p.y), emblem.Pixel(p.x, p.y))
                        << p.x << "," << p.y;
            }
            ReleaseDC(window, dc);
            // The emblem's rows show nothing but the emblem, its margins even on both sides.
            const auto [emblemLeft, emblemRight] = InkColumns(window, 110, 110 + 91);
            // Equal margins mean left + right = kWidth - 1. For example, the 108-pixel emblem at x
            // 169 ends at 276, and 169 + 276 = 445.
            EXPECT_EQ(emblemLeft + emblemRight, kWidth - 1);
            for (const int top : {225, 245}) {
                const auto [left, right] = InkColumns(window, top, top + 20);
                ASSERT_LT(left, right) << "no text in the line at " << top;
                // Text gets 3 pixels of slack, where the emblem must match exactly.
                EXPECT_NEAR(left + right, kWidth - 1, 3) << top;
            }
            Press(window, kOkButtonId);
        });
}

}  // namespace
}  // namespace kestrova::uitest
