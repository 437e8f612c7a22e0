#pragma once
// Where the program's windows and controls are, as a person driving it finds them: the property windows by
// their sizes, the main window's controls by the centres of their rectangles in its client coordinates; and
// how long the end-to-end tests wait for what the program does.

#include <chrono>
#include <functional>

#include "tests/e2e/desktop.h"
#include "tests/support/wait_until.h"

namespace kestrova::e2e {

inline constexpr std::chrono::seconds kPatience{30};

// Each look at the desktop runs an X tool, so the waits look every 100 ms.
inline bool Wait(const std::function<bool()>& condition, std::chrono::milliseconds limit = kPatience) {
    return testing::WaitUntil(condition, limit, std::chrono::milliseconds(100));
}

struct Size {
    int width, height;
};
inline constexpr Size kDevicesWindow{812, 612};
inline constexpr Size kAddCameraWindow{446, 370};
inline constexpr Size kPowerWindow{540, 498};
inline constexpr Size kAlarmWindow{540, 561};
inline constexpr Size kEmailWindow{446, 625};
inline constexpr Size kStreamWindow{540, 370};
inline constexpr Size kSettingsWindow{540, 388};
inline constexpr Size kPopup{370, 345};

inline constexpr Point kCloseButton{469, 9};
inline constexpr Point kPowerButton{102, 416};
inline constexpr Point kAlarmButton{139, 416};
inline constexpr Point kStreamingButton{176, 416};
inline constexpr Point kDeviceListButton{361, 416};
inline constexpr Point kSettingsButton{398, 416};
inline constexpr int kListLeft = 30, kListTop = 548, kListWidth = 440, kListHeight = 99, kListItem = 33;
inline constexpr Point ListRow(int row) {
    return {kListLeft + 150, kListTop + row * kListItem + kListItem / 2};
}

// Every property window's OK button, in the frame's standard place, and a check box's box, by its corner.
inline constexpr Point OkButton(Size window) {
    return {window.width - 113 + 45, window.height - 54 + 18};
}
inline constexpr Point Box(int x, int y) {
    return {x + 6, y + 7};
}

}  // namespace kestrova::e2e
