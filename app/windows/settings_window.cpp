/*
 * Edits the program's four on/off options and its storage folder in a property window. The
 * constructor copies the options out of AppSettings through OptionFields, whose order matches
 * kOptionIds, and OK writes the ticks back through the same pointers before closing. The storage
 * links either open the folder, creating it first, or let the user pick a new one with the shell's
 * folder browser. A new folder is stored only after the user agrees to a restart, and the window
 * then closes with kSettingsRestart in place of the OK result. StorageFolderFor turns the chosen
 * path into the form that is stored.
 */
#include "app/windows/settings_window.h"

#include <array>
#include <cerrno>

#include "app/app_settings.h"
#include "app/message_texts.h"
#include "app/windows/control_table.h"
#include "app/windows/property_frame.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/shell/file_dialogs.h"
#include "platform/shell/shell_open.h"
#include "toolkit/message_box.h"
#include "toolkit/skin_ids.h"

namespace kestrova {
namespace {

constexpr SIZE kSize{540, 388};
constexpr int kOpenFolderId = 1047, kSelectFolderId = 1048;
// The four options' check boxes, in the order of their fields.
constexpr std::array<int, 4> kOptionIds = {1043, 1044, 1045, 1046};
// The defaults follow the same order: starting with Windows and saving the device list are off,
// while loading USB devices and tooltips are on.
constexpr std::array<int32_t, 4> kDefaultOptions = {0, 0, 1, 1};

constexpr ControlSpec kControls[] = {
    {ControlKind::Heading, 1036, L"Program", 19, 101},
    {ControlKind::CheckBox, 1043, L"Start with Windows", 37, 129},
    {ControlKind::CheckBox, 1044, L"Save device list on exit and restore it on startup", 37, 154},
    {ControlKind::CheckBox, 1045, L"Load USB video devices on startup", 37, 179},
    {ControlKind::CheckBox, 1046, L"Show tooltips", 37, 204},
    {ControlKind::Heading, 1037, L"Storage", 19, 231},
    {ControlKind::Link, kOpenFolderId, L"Open storage folder", 37, 259, 509, 14, kLinkIcon},
    {ControlKind::Link, kSelectFolderId, L"Select storage folder", 37, 284, 509, 14, kLinkIcon},
};

// The AppSettings fields the window edits, in the order of kOptionIds.
std::array<int32_t*, 4> OptionFields(AppSettings& settings) {
    // This order must follow kOptionIds, since the constructor and OnOk pair fields and check
    // boxes by index.
    return {&settings.startWithWin, &settings.saveDevListOnExit, &settings.loadUsbDevs,
            &settings.showTooltips};
}

// The folder the browser chose, freed with the browser's allocator however the choice goes.
struct ChosenFolder {
    PIDLIST_ABSOLUTE list = nullptr;
    // CoTaskMemFree accepts null, so a cancelled browse needs no check here.
    ~ChosenFolder() { CoTaskMemFree(list); }
};

class SettingsWindow {
public:
    SettingsWindow(HWND window, const CREATESTRUCTW& create)
        : frame_(window, create), target_(frame_.RecordAs<Target>()) {
        // Without a settings record the options stay all zero, and that is what OnCreate then
        // shows.
        if (target_ && target_->settings) {
            const auto fields = OptionFields(*target_->settings);
            for (size_t i = 0; i < options_.size(); ++i) options_[i] = *fields[i];
        }
    }

    // What Show hands the window.
    struct Target {
        AppSettings* settings;
        std::wstring* storageFolder;
    };

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
        return DispatchPropertyMessage(*this, frame_, msg, wParam, lParam);
    }

    void OnPaint() const { frame_.Paint(L"Settings"); }

    void OnCreate() {
        frame_.CreateButtons(FrameButtons::CloseOkCancelDefault);
        CreateControls(Window(), kControls);
        ShowOptions(options_);
    }

    void OnCommand(int id) {
        switch (id) {
            case kOkButtonId:
                OnOk(kPropertyOk);
                return;
            case kDefaultButtonId:
                // Default only changes the ticks; nothing is stored until OK.
                ShowOptions(kDefaultOptions);
                return;
            case kOpenFolderId:
                OnOpenFolder();
                return;
            case kSelectFolderId:
                OnSelectFolder();
                return;
        }
    }

private:
    HWND Window() const { return frame_.Window(); }
    std::wstring* StorageFolder() const { return target_ ? target_->storageFolder : nullptr; }

    void ShowOptions(const std::array<int32_t, 4>& options) const {
        for (size_t i = 0; i < kOptionIds.size(); ++i) SetChecked(Window(), kOptionIds[i], options[i] != 0);
    }

    void OnOk(int result) {
        if (target_ && target_->settings) {
            const auto fields = OptionFields(*target_->settings);
            for (size_t i = 0; i < kOptionIds.size(); ++i)
                *fields[i] = IsChecked(Window(), kOptionIds[i]) ? 1 : 0;
            // The result is set only when there is a settings record; the window closes either
            // way.
            frame_.SetResult(result);
        }
        frame_.Close();
    }

    // The folder may have been deleted since the start: it is made again (its parent must exist).
    void OnOpenFolder() const {
        const std::wstring* folder = StorageFolder();
        // With no folder known, there is nothing to open.
        if (!folder || folder->empty()) return;
        // A failed creation is logged, and opening is still tried.
        if (!CreateFolder(*folder)) {
            LogError("storage",
                     "cannot create the folder " + ToUtf8(*folder) + ": " + SystemErrorText(errno));
        }
        if (!ShellOpen(*folder)) frame_.ShowMessage(kFolderNotOpenedText, kMessageWarning);
    }

    void OnSelectFolder() {
        if (!StorageFolder()) return;
        BROWSEINFOW browse;
        browse.hwndOwner = Window();
        browse.lpszTitle = L"Select storage folder:";
        browse.ulFlags = BIF_RETURNONLYFSDIRS;
        // ChosenFolder's destructor frees the list on every return below.
        ChosenFolder chosen{SHBrowseForFolderW(&browse)};
        if (!chosen.list) return;
        wchar_t path[MAX_PATH];
        const std::optional<std::wstring> folder =
            SHGetPathFromIDListW(chosen.list, path) ? StorageFolderFor(path) : std::nullopt;
        if (!folder) {
            frame_.ShowMessage(kFolderTooLongText, kMessageWarning);
            return;
        }
        const int answer =
            ShowMessageEx(Window(), kSettingsRestartQuestion, kMessageYesNoStyle, kMessageQuestion, 1);
        // Only the low byte of the answer is compared with kMessageYes.
        if ((answer & 0xFF) != kMessageYes) return;
        *StorageFolder() = *folder;
        OnOk(kSettingsRestart);
    }

    PropertyFrame frame_;
    const Target* target_;
    // The options as the window found them.
    std::array<int32_t, 4> options_{};
};

}  // namespace

uint16_t RegisterSettingsWindowClass() {
    return RegisterPropertyWindowClass(kSettingsWindowClass, PropertyWindowProc<SettingsWindow>);
}

int ShowSettingsWindow(HWND owner, AppSettings* settings, std::wstring* storageFolder) {
    SettingsWindow::Target target{settings, storageFolder};
    // The target lives on this stack; the constructor copies the options out, but target_ is kept
    // for the folder, which the links use while the window runs.
    return ShowPropertyWindow(kSettingsWindowClass, owner, &target, kSize);
}

std::optional<std::wstring> StorageFolderFor(std::wstring_view chosen) {
    if (chosen.empty()) return std::nullopt;
    // The length limit is checked on the path after WithTrailingSlash has changed it, not on the
    // path as it was chosen.
    std::wstring folder = WithTrailingSlash(chosen);
    if (folder.size() > kMaxStorageFolderChars) return std::nullopt;
    return folder;
}

}  // namespace kestrova
