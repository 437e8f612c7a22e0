// The main window's caption buttons, its menu, the tooltips of its buttons and its notification-area icon.
#include <algorithm>
#include <cerrno>

#include "app/main_window.h"
#include "app/message_texts.h"
#include "app/own_windows.h"
#include "app/program_pages.h"
#include "app/windows/about_window.h"
#include "net/web_server.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/shell/shell_open.h"
#include "platform/ui/menus.h"
#include "platform/ui/painting.h"
#include "platform/ui/resources.h"
#include "platform/ui/windows.h"
#include "toolkit/button.h"
#include "toolkit/message_box.h"
#include "toolkit/tooltip.h"
#include "toolkit/tray_icon.h"

namespace kestrova {
namespace {

// The resource id of the menu. Only its first submenu is shown.
constexpr int kMainMenu = 4608;
constexpr POINT kMenuPlace{401, 19};  // client point of the menu's top-left corner, under the menu button

// The menu's commands.
constexpr int kOpenStorageCommand = 4609;
// Handled in OnMenuCommand's switch. These ids differ from every id in kPageCommands, so each
// command takes one path only.
constexpr int kOpenStreamingPageCommand = 4610;
constexpr int kHelpCommand = 4617;
constexpr int kAboutCommand = 4624;

// The commands that open the maker's pages.
struct PageCommand {
    int id;
    ProgramPage page;
};
// OnMenuCommand scans this table after its switch. An id found here opens its page, and an id
// found nowhere does nothing.
constexpr PageCommand kPageCommands[] = {
    {4611, ProgramPage::kWebsite},  {4612, ProgramPage::kContact}, {4613, ProgramPage::kFeedback},
    {4614, ProgramPage::kFacebook}, {4615, ProgramPage::kTwitter}, {4616, ProgramPage::kGooglePlus},
};

// The most characters of the bind address used in the page address.
constexpr size_t kAddressCharacters = 200;

// Returns nullptr for any other id, and then OnNotify shows no tooltip.
const wchar_t* ToolTipText(int id) {
    switch (id) {
        case kPowerButtonId:
            return L"Power";
        case kAlarmButtonId:
            return L"Alarm";
        case kStreamingButtonId:
            return L"Streaming";
        case kMaskingButtonId:
            return L"Masking";
        case kSchedulingButtonId:
            return L"Scheduling";
        case kDisplayPropertiesButtonId:
            return L"Display Properties";
        case kDevicePropertiesButtonId:
            return L"Device Properties";
        case kDeviceListButtonId:
            return L"Device List";
        case kSettingsButtonId:
            return L"Settings";
    }
    return nullptr;
}

}  // namespace

void MainWindow::OnCaptionButton(int id) {
    switch (id) {
        case kMainCloseButtonId:
            SendMessageW(window_, WM_CLOSE, 0, 0);
            break;
        case kHideButtonId:
            // To the notification area; a minimised window comes back instead.
            ShowWindow(window_, IsIconic(window_) ? SW_RESTORE : TrayIcon::HideCommand());
            break;
        case kMenuButtonId: {
            // The menu is loaded for each press and destroyed once TrackPopupMenu returns. The
            // chosen item reaches window_ as a WM_COMMAND message, and focus then goes back to the
            // list.
            HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(kMainMenu));
            if (menu == nullptr) return;
            POINT at = kMenuPlace;
            ClientToScreen(window_, &at);
            TrackPopupMenu(GetSubMenu(menu, 0), TPM_LEFTBUTTON, at.x, at.y, 0, window_, nullptr);
            DestroyMenu(menu);
            SetFocus(GetDlgItem(window_, kDeviceListBoxId));
            break;
        }
    }
}

void MainWindow::OnMenuCommand(int id) {
    switch (id) {
        case kOpenStorageCommand:
            // The folder is created only when a folder is set and missing. A failure is logged
            // with the errno text, and the folder is opened anyway.
            if (!storageFolder_.empty() && !IsFolder(storageFolder_) && !CreateFolderTree(storageFolder_)) {
                LogError("storage", "cannot create the folder " + ToUtf8(storageFolder_) + ": " +
                                        SystemErrorText(errno));
            }
            ShellOpen(storageFolder_);
            break;
        case kOpenStreamingPageCommand:
            OpenStreamingPage();
            break;
        case kHelpCommand:
            OpenHelp();
            break;
        case kAboutCommand:
            ShowAboutWindow(window_);
            break;
    }
    for (const PageCommand& command : kPageCommands) {
        if (command.id == id) OpenProgramPage(command.page);
    }
}

void MainWindow::OpenStreamingPage() {
    const WebServerSettings* server = streaming_.settings.get();
    // Both the running server and its settings are needed. Otherwise the user is told streaming is
    // offline.
    if (!IsStreaming() || server == nullptr) {
        ShowMessageEx(window_, kStreamingOfflineText, kMessageOkStyle, kMessageInformation, 1);
        return;
    }
    std::wstring address = FromUtf8Field(server->bindAddress, sizeof server->bindAddress);
    address.resize(std::min(address.size(), kAddressCharacters));
    ShellOpen(L"http://" + address + L":" + std::to_wstring(server->port) + L"/");
}

void MainWindow::OnNotify(const NMHDR& header) {
    // Nothing over a window that does not take input now (a modal window is open, or the button is off).
    if (!IsWindowEnabled(window_) || !IsWindowEnabled(header.hwndFrom)) return;
    // Resting on a button shows its tooltip only when tooltips are enabled in the settings.
    // Leaving any button closes every window of the tooltip class.
    switch (header.code) {
        case kButtonCursorRested:
            if (!settings_.showTooltips) return;
            if (const wchar_t* text = ToolTipText(int(header.idFrom)))
                ShowToolTipEx(window_, header.hwndFrom, text);
            break;
        case kButtonCursorLeft:
            DestroyOwnWindowsOfClass(toolkit::kToolTipExClass.name);
            break;
    }
}

void MainWindow::OnTrayIcon(LPARAM mouseMessage) {
    // Only a left or right button press acts. Moves, releases and double clicks are ignored.
    if (mouseMessage != WM_LBUTTONDOWN && mouseMessage != WM_RBUTTONDOWN) return;
    if (!IsWindowVisible(window_)) {
        // A hidden window is updated and shown first. A restore is still needed if it was
        // minimised when it was hidden.
        UpdateWindow(window_);
        ShowWindow(window_, SW_SHOW);
    }
    // A click brings the window back whole, also from the minimised state.
    if (IsIconic(window_)) ShowWindow(window_, SW_RESTORE);
    SetForegroundWindow(window_);
    BringWindowToTop(window_);
}

}  // namespace kestrova
