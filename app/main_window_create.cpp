// The main window's creation, its controls and layout, and its painting.
#include <unistd.h>

#include <cstring>

#include "app/caption_band.h"
#include "app/display_window.h"
#include "app/image_button.h"
#include "app/main_window.h"
#include "app/program_globals.h"
#include "app/window_object.h"
#include "engine/device_messages.h"
#include "platform/base/debug.h"
#include "platform/base/files.h"
#include "platform/ui/gdi.h"
#include "platform/ui/listbox.h"
#include "platform/ui/painting.h"
#include "platform/ui/resources.h"
#include "platform/ui/windows.h"
#include "toolkit/buffered_paint.h"
#include "toolkit/drawing.h"
#include "toolkit/skin.h"
#include "toolkit/slider.h"
#include "toolkit/tray_icon.h"
#include "toolkit/window_frame.h"

namespace kestrova {
namespace {

constexpr int kIconResource = 101;
constexpr int kSkin = 5376;
constexpr COLORREF kText = RGB(70, 70, 72);
// Every list item is this tall; WM_MEASUREITEM returns it for the fixed owner-drawn list.
constexpr int kItemHeight = 33;
constexpr int kWidth = kMainWindowWidth;

// Buttons without text on stacked skins of whole-size faces. The state buttons 1030..1034 start off.
struct ImageButton {
    int id;
    int x, y, width, height;
    int bitmap;
};

// The caption buttons are placed from the right edge: with a width of 500, Close spans 449..489,
// Hide 425..447 and Menu 401..423. The state buttons start on their off skins (5633 + 2i),
// matching SetStateButton, and the nine device buttons step by 37 from x = 84.
constexpr ImageButton kButtons[] = {
    {kMainCloseButtonId, kWidth - 51, 1, 41, 17, 5457},
    {kHideButtonId, kWidth - 75, 1, 23, 17, 5458},
    {kMenuButtonId, kWidth - 99, 1, 23, 17, 5459},
    {kPowerButtonId, 84, 403, 36, 26, 5633},
    {kAlarmButtonId, 121, 403, 36, 26, 5635},
    {kStreamingButtonId, 158, 403, 36, 26, 5637},
    {kMaskingButtonId, 195, 403, 36, 26, 5639},
    {kSchedulingButtonId, 232, 403, 36, 26, 5641},
    {kDevicePropertiesButtonId, 269, 403, 36, 26, 5648},
    {kDisplayPropertiesButtonId, 306, 403, 36, 26, 5649},
    {kDeviceListButtonId, 343, 403, 36, 26, 5650},
    {kSettingsButtonId, 380, 403, 36, 26, 5651},
};

struct Slider {
    int id;
    int x;
};
constexpr Slider kSliders[] = {{kToleranceSliderId, 33}, {kSensitivitySliderId, 267}};
// Both sliders run from 0 to kLevelMaximum.
constexpr int kSliderTop = 481, kSliderWidth = 201, kSliderHeight = 21, kLevelMaximum = 10;

// LBS_NOINTEGRALHEIGHT keeps the list at exactly 99 pixels, three items of 33, instead of rounding
// its height to whole items.
constexpr uint32_t kListStyles = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED |
                                 LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT | LBS_WANTKEYBOARDINPUT;

// The storage folder's default: "Kestrova/" in the user's Documents folder, made when missing, and the
// current folder, so that the alarm sounds and the recorder's placeholder file resolve there.
std::wstring DefaultStorageFolder() {
    const std::wstring documents = DocumentsFolder();
    // Without a Documents folder the storage folder stays empty and the current folder is left
    // unchanged.
    if (documents.empty()) return {};
    const std::wstring folder = WithTrailingSlash(documents) + L"Kestrova/";
    // Failing to make or enter the folder is only reported, and the path is returned anyway.
    if (!CreateFolderTree(folder)) DebugOutput(L"Storage folder cannot be made: " + folder);
    if (chdir(NativePath(folder).c_str()) != 0) DebugOutput(L"Storage folder cannot be entered: " + folder);
    return folder;
}

}  // namespace

WindowStart StartFromArguments(int argc, const char* const* argv) {
    // Only the first argument counts, and it must match exactly: "/MIN" or "/min2" start the
    // window shown.
    const bool hidden = argc >= 2 && argv[1] != nullptr && std::strcmp(argv[1], "/min") == 0;
    return hidden ? WindowStart::kHidden : WindowStart::kShown;
}

BOOL RegisterMainWindowClass() {
    return RegisterObjectWindowClass<MainWindow>(kMainWindowClass, kIconResource);
}

HWND CreateMainWindow(WindowStart start) {
    // This centres the window, using half of 500 and the rounded-down half of 673. On a 1920 x
    // 1080 screen, x = 710 and y = 204.
    const int x = GetSystemMetrics(SM_CXSCREEN) / 2 - 250;
    const int y = GetSystemMetrics(SM_CYSCREEN) / 2 - 336;
    // WM_CREATE runs OnCreate before this returns, so the devices are already restored when the
    // window is shown.
    HWND window = CreateWindowExW(0, kMainWindowClass, kMainWindowTitle, WS_POPUP, x, y, kMainWindowWidth,
                                  kMainWindowHeight, nullptr, 0, nullptr, nullptr);
    if (window == nullptr) return nullptr;
    toolkit::RoundWindowCorners(window, kMainWindowWidth, kMainWindowHeight);
    UpdateWindow(window);
    SetForegroundWindow(window);
    BringWindowToTop(window);
    // Hidden, the program lives in the notification area until the user opens it from there.
    ShowWindow(window, start == WindowStart::kHidden ? TrayIcon::HideCommand() : SW_SHOW);
    return window;
}

// Only the handle and font are set here; everything else waits for WM_CREATE.
MainWindow::MainWindow(HWND window, const CREATESTRUCTW&)
    : window_(window), font_(CreateUiFont(L"Tahoma", 13, 0, 0)) {}

MainWindow* MainWindow::FromHandle(HWND window) {
    return WindowObjectOfClass<MainWindow>(window, kMainWindowClass);
}

LRESULT MainWindow::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_CREATE:
            OnCreate();
            return 0;
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_NCHITTEST:
            return CaptionBandHitTest(window_, wParam, lParam);
        case WM_SETFOCUS:
            // The main window passes its focus on to the device list, then lets the default
            // handling run.
            SetFocus(GetDlgItem(window_, kDeviceListBoxId));
            break;
        case WM_MEASUREITEM:
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kItemHeight;
            return TRUE;
        case WM_DRAWITEM:
            OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_NOTIFY:
            OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
            return 0;
        case kTrayIconMessage:
            OnTrayIcon(lParam);
            return 0;
        case WM_CLOSE:
            // Closing destroys the window at once, with no question; the shutdown runs in
            // OnDestroy.
            DestroyWindow(window_);
            return 0;
        case WM_DESTROY:
            OnDestroy();
            return 0;
        case WM_DEVICE_NOTIFY:
            OnDeviceNotify(wParam, lParam);
            return 0;
        case WM_GRAPH_NOTIFY:
            OnGraphNotify(lParam);
            return 0;
        case kWebServerNotifyMessage:
            OnServerState(wParam);
            return 0;
    }
    return DefWindowProcW(window_, msg, wParam, lParam);
}

void MainWindow::OnCreate() {
    TrayIcon::Add(window_, LoadIconW(nullptr, MAKEINTRESOURCEW(kIconResource)), kMainWindowTitle);
    // The storage folder comes first because the settings are loaded from it and the streaming
    // setup copies it.
    storageFolder_ = DefaultStorageFolder();
    settings_.Load(storageFolder_);
    Globals().settings = &settings_;
    // CreateControls sets displayWindow_, so the globals read it only afterwards.
    CreateControls();
    Globals().mainWindow = window_;
    Globals().displayWindow = displayWindow_;

    HWND list = GetDlgItem(window_, kDeviceListBoxId);
    // The list box is subclassed after it exists; the old procedure is kept in previousListProc_
    // for DeviceListBox.
    previousListProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<intptr_t>(&MainWindow::DeviceListBox)));

    streaming_.storageFolder = storageFolder_;
    streaming_.notifyWindow = window_;
    // The global list is set before any device is restored or added.
    SetGlobalDeviceList(&devices_);
    // Restoring comes before adding USB cameras, so that a restored camera keeps its record and is
    // not listed twice.
    if (settings_.saveDevListOnExit) RestoreDevices();
    if (settings_.loadUsbDevs) AddUsbVideoDevices();
    RefreshDeviceList();
    // This is noted last, so the baseline for SaveChanges is the state just loaded and restored,
    // and only later changes are written.
    NoteLoadedState();
}

void MainWindow::CreateControls() {
    for (const ImageButton& b : kButtons) {
        // The display window is made when the loop reaches the Power button, so it follows the
        // caption buttons in child order.
        if (b.id == kPowerButtonId) displayWindow_ = CreateDisplayWindow(window_, kDisplayId);
        CreateImageButton(window_, b.id, b.x, b.y, b.width, b.height, b.bitmap);
    }
    for (const Slider& s : kSliders) {
        HWND slider =
            CreateSliderEx(window_, s.id, s.x, kSliderTop, kSliderWidth, kSliderHeight, 0, kLevelMaximum);
        SendMessageW(slider, kSliderThumbBitmap, kPropertySet, kSliderThumbSkin);
    }
    // At 30, 548 and 440 x 99 pixels, the list sits inside the "Devices" frame drawn at 24, 542
    // and 452 x 111.
    CreateWindowExW(0, L"LISTBOX", L"", kListStyles, 30, 548, 440, 99, window_, kDeviceListBoxId, nullptr,
                    nullptr);
}

void MainWindow::OnPaint() {
    // The whole face is drawn into a buffer and copied at once: the skin first, then the three
    // frame titles.
    toolkit::PaintBuffered(window_, [](HDC dc, int width, int height) {
        const toolkit::Skin skin(dc, kSkin);
        skin.CopyTo(dc, 0, 0, width, height, 0, 0);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kText);
        // Each frame wraps its slider: "Tolerance" spans x 24..242 and y 468..513 around the
        // slider at 33..234 and 481..502.
        DrawDashedFrame(dc, L"Tolerance", 24, 468, 218, 45);
        DrawDashedFrame(dc, L"Sensitivity", 258, 468, 218, 45);
        DrawDashedFrame(dc, L"Devices", 24, 542, width - 48, 111);
    });
}

void MainWindow::OnCommand(int id, int code) {
    switch (id) {
        case kMainCloseButtonId:
        case kHideButtonId:
        case kMenuButtonId:
            OnCaptionButton(id);
            break;
        default:
            // Ids that OnDeviceCommand does not know, such as menu items, go on to the menu
            // handler.
            if (!OnDeviceCommand(id, code)) OnMenuCommand(id);
            break;
    }
}

}  // namespace kestrova
