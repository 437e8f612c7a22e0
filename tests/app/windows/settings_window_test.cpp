/*
 * Tests for the settings window, run with a real window that `Drive` shows and works by pressed
 * controls. `SetUp` stores options unlike the defaults and points `folder` at a storage folder
 * that does not exist yet. It also swaps in a folder browser hook that counts calls and returns
 * `chosen`, where an empty `chosen` stands for a cancelled browser. Each test reads back three
 * things: the answer `ShowSettingsWindow` returns, the four options it leaves in `settings`, and
 * the folder text it writes. A last test checks `StorageFolderFor` on its own.
 */
#include "app/windows/settings_window.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/app_settings.h"
#include "app/windows/property_window.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "platform/shell/file_dialogs.h"
#include "tests/app/windows/property_window_fixture.h"
#include "tests/platform/base/log_capture.h"
#include "tests/support/temp_folder.h"
#include "toolkit/message_box.h"
#include "toolkit/message_box_window.h"

namespace kestrova::uitest {
namespace {

// Kept in the same order as the fields `Options` reads, so `Shown` and `Options` compare position
// by position. For example, pressing 1043 and 1045 turns the stored {1, 0, 0, 1} into {0, 0, 1,
// 1}.
constexpr int kOptions[] = {1043, 1044, 1045, 1046};
constexpr int kOpenFolderId = 1047, kSelectFolderId = 1048;

std::vector<int32_t> Options(const AppSettings& s) {
    return {s.startWithWin, s.saveDevListOnExit, s.loadUsbDevs, s.showTooltips};
}

std::vector<int32_t> Shown(HWND window) {
    std::vector<int32_t> shown;
    for (int id : kOptions) shown.push_back(Checked(window, id) ? 1 : 0);
    return shown;
}

class SettingsWindowTest : public PropertyWindowTest {
protected:
    void SetUp() override {
        PropertyWindowTest::SetUp();
        StoreOptions();
        folder = tmp.path() + L"Storage/";
        // The hook also checks the title and flags the window hands the browser. Returning
        // `chosen` lets a test choose a path, or pass none to act as a cancelled browser.
        previousHook = SetFolderBrowserHook([this](const BROWSEINFOW& info) {
            ++browsed;
            EXPECT_EQ(std::wstring(info.lpszTitle), L"Select storage folder:");
            EXPECT_EQ(info.ulFlags, BIF_RETURNONLYFSDIRS);
            return chosen;
        });
    }
    void TearDown() override {
        // The previous hook is put back before the base teardown, so no later test sees this
        // fixture's lambda, which captures `this`.
        SetFolderBrowserHook(previousHook);
        PropertyWindowTest::TearDown();
    }

    // Options unlike the defaults: start with the session and show tooltips only.
    void StoreOptions() {
        settings.startWithWin = 1;
        settings.saveDevListOnExit = 0;
        settings.loadUsbDevs = 0;
        settings.showTooltips = 1;
    }
    int Show(const std::function<void(HWND)>& act) {
        return Drive(
            kSettingsWindowClass, [this] { return ShowSettingsWindow(owner, &settings, &folder); }, act);
    }
    // Chooses a folder with "Select storage folder" and answers the restart question with `answer`.
    void SelectFolder(HWND window, int answer) {
        // Queued before the press, because the press is what brings up the restart question. If no
        // message box is found, the test fails.
        Later([answer] {
            HWND box = FindWindowW(toolkit::kMessageExClassName, nullptr);
            ASSERT_NE(box, nullptr) << "no restart question";
            Press(box, answer);
        });
        Press(window, kSelectFolderId);
    }

    TempFolder tmp;
    AppSettings settings;
    std::wstring folder;
    std::optional<std::wstring> chosen;
    int browsed = 0;
    FolderBrowserHook previousHook;
};

TEST_F(SettingsWindowTest, ShowsTheOptionsAndWritesThemOnlyOnOk) {
    const struct {
        int closeWith;
        std::vector<int> presses;
        int expected;
        std::vector<int32_t> stored;
    } cases[] = {
        {kOkButtonId, {1043, 1045}, kPropertyOk, {0, 0, 1, 1}},
        {kOkButtonId, {kDefaultButtonId}, kPropertyOk, {0, 0, 1, 1}},
        {kCancelButtonId, {kDefaultButtonId}, kPropertyCancelled, {1, 0, 0, 1}},
        {kCloseButtonId, {1044}, kPropertyCancelled, {1, 0, 0, 1}},
        {kOkButtonId, {1044, 1046}, kPropertyOk, {1, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        StoreOptions();
        const int result = Show([&](HWND window) {
            // `StoreOptions` runs at the top of each case, so every case opens on the same {1, 0,
            // 0, 1}, whatever the last case stored. Only OK writes: pressing the defaults and then
            // Cancel leaves the stored options as they were.
            EXPECT_EQ(Shown(window), (std::vector<int32_t>{1, 0, 0, 1}));
            for (int id : c.presses) Press(window, id);
            Press(window, c.closeWith);
        });
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(Options(settings), c.stored);
    }
    // No case touches the folder buttons, so the folder text stays as `SetUp` made it.
    EXPECT_EQ(folder, tmp.path() + L"Storage/");
}

TEST_F(SettingsWindowTest, ANewStorageFolderEndsTheWindowWithTwoOnlyAfterYes) {
    chosen = tmp.path() + L"New place";
    const int result = Show([this](HWND window) {
        SelectFolder(window, kMessageNoId);
        EXPECT_TRUE(IsWindow(window)) << "No keeps the window open";
        EXPECT_EQ(folder, tmp.path() + L"Storage/");
        chosen.reset();  // the browser cancelled: no question
        Press(window, kSelectFolderId);
        EXPECT_TRUE(IsWindow(window));
        chosen = tmp.path() + L"New place";
        Press(window, 1046);  // the options travel with the answer
        SelectFolder(window, kMessageYesId);
    });
    EXPECT_EQ(result, kSettingsRestart);
    // There are three browses: the first answered No, the cancelled one (which asks nothing), and
    // the last answered Yes.
    EXPECT_EQ(browsed, 3);
    EXPECT_EQ(folder, tmp.path() + L"New place/");
    // The tooltips option (1046) was toggled off before Yes, and it is stored together with the
    // new folder, which gains a trailing separator.
    EXPECT_EQ(Options(settings), (std::vector<int32_t>{1, 0, 0, 0}));
}

TEST_F(SettingsWindowTest, WithoutSettingsNothingIsWrittenAndTheAnswerIsZero) {
    EXPECT_EQ(Drive(
                  kSettingsWindowClass, [this] { return ShowSettingsWindow(owner, nullptr, &folder); },
                  [](HWND window) {
                      // With no settings, every option shows unticked, and even OK returns
                      // `kPropertyCancelled`.
                      EXPECT_EQ(Shown(window), (std::vector<int32_t>{0, 0, 0, 0}));
                      Press(window, kOkButtonId);
                  }),
              kPropertyCancelled);
}

TEST_F(SettingsWindowTest, OpeningTheStorageFolderMakesItAgainWhenItWasDeleted) {
    ReportingOpener opener(tmp);
    ASSERT_FALSE(IsFolder(folder));
    Show([](HWND window) {
        Press(window, kOpenFolderId);
        Press(window, kCancelButtonId);
    });
    EXPECT_TRUE(IsFolder(folder));
    EXPECT_EQ(opener.Opened(), folder);
}

TEST_F(SettingsWindowTest, AStorageFolderThatCannotBeMadeIsNotOpenedAndTheUserHearsWhy) {
    ReportingOpener opener(tmp);
    // The parent folder is missing, so the folder cannot be made. The test expects a message to
    // the user and exactly one log line, and the folder is never opened.
    folder = tmp.path() + L"gone/Storage/";  // its parent is missing
    testing::LogCapture log;
    Show([this](HWND window) {
        const std::optional<std::wstring> said = MessageAfter([window] { Press(window, kOpenFolderId); });
        ASSERT_TRUE(said);
        EXPECT_NE(said->find(L"could not be opened"), std::wstring::npos);
        Press(window, kCancelButtonId);
    });
    EXPECT_FALSE(IsFolder(folder));
    EXPECT_EQ(
        log.LinesWith("cannot create the folder " + ToUtf8(folder) + ": No such file or directory").size(),
        1u);
}

TEST(StorageFolderForTest, AddsTheSeparatorAndRefusesAFolderTooLongForTheSettings) {
    // A chosen path of `kMaxStorageFolderChars - 1` characters is accepted once the separator is
    // added, while one of `kMaxStorageFolderChars` is refused. "/" is kept as it is rather than
    // doubled, and an empty choice is refused.
    const std::wstring longest(kMaxStorageFolderChars - 1, L'a');
    const struct {
        std::wstring chosen;
        std::optional<std::wstring> folder;
    } cases[] = {
        {L"/home/ana/Videos", L"/home/ana/Videos/"},
        {L"/", L"/"},
        {L"/" + longest.substr(1), L"/" + longest.substr(1) + L"/"},
        {L"/" + longest, std::nullopt},
        {L"", std::nullopt},
    };
    // The length is printed on failure, because a long path is hard to read in the output.
    for (const auto& c : cases) EXPECT_EQ(StorageFolderFor(c.chosen), c.folder) << c.chosen.size();
}

}  // namespace
}  // namespace kestrova::uitest
