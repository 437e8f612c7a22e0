// Every text the program shows in a message box, shown in a real box: each "<nl>" it holds breaks the line
// there and none is drawn.
#include "app/message_texts.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/windows/email_settings.h"
#include "app/windows/stream_settings.h"
#include "platform/ui/windows.h"
#include "tests/app/windows/property_window_fixture.h"
#include "toolkit/message_box.h"
#include "toolkit/message_box_window.h"

namespace kestrova::uitest {
namespace {

constexpr wchar_t kLineBreakWord[] = L" <nl> ";

// The texts that come out of the windows' checks rather than from the table of fixed texts.
std::vector<std::wstring> CheckedFieldTexts() {
    const EmailFields good{L"smtp.example.org", L"25", L"me", L"secret", L"me@example.org",
                           L"me@example.org"};
    EmailFields missing = good, badPort = good, longHost = good;
    missing.host.clear();
    badPort.port = L"0";
    longHost.host = std::wstring(60, L'h');
    std::vector<std::wstring> texts;
    for (const EmailFields& fields : {missing, badPort, longHost})
        texts.push_back(CheckEmailFields(fields).value_or(L""));
    for (const StreamFields& fields :
         {StreamFields{L"127.0.0.1", L"0", L""}, StreamFields{L"127.0.0.1", L"8080", std::wstring(21, L'p')}})
        texts.push_back(CheckStreamFields(fields).value_or(L""));
    return texts;
}

// What the box shows of `text`: its window text once it has laid the text out.
std::wstring Shown(HWND owner, const std::wstring& text) {
    EXPECT_EQ(ShowMessageEx(owner, text.c_str(), kMessageOkStyle, kMessageInformation, 0), 1);
    HWND box = FindWindowW(toolkit::kMessageExClassName, nullptr);
    if (!box) return L"";
    wchar_t shown[1000];
    const int length = GetWindowTextW(box, shown, 1000);
    DestroyWindow(box);
    return std::wstring(shown, size_t(length));
}

using MessageTextsTest = PropertyWindowTest;

TEST_F(MessageTextsTest, EveryMessageBreaksWhereItSaysAndShowsNoLineBreakWord) {
    std::vector<std::wstring> texts = {
        kDeviceListEmptyText,    kScheduleRunningQuestion, kPowerOnFirstText,       kNotSupportedText,
        kStreamingOfflineText,   kErrorOccurredText,       kStorageHintText,        kStreamingHintText,
        kMaskingHintText,        kFileTooLongText,         kFileNotOpenedText,      kSettingsRestartQuestion,
        kFolderTooLongText,      kFolderNotOpenedText,     kNoScheduledActionsText, kNoScheduledTimeText,
        kDeviceListedText,       kPortRangeText,           kMissingInformationText, kBadPortText,
        kLongStreamPasswordText, kRestartQuestion,         kStillRunningMessage,    kFiltersMissingMessage,
    };
    for (const std::wstring& checked : CheckedFieldTexts()) {
        EXPECT_FALSE(checked.empty()) << "a check let refused fields pass";
        texts.push_back(checked);
    }
    for (const std::wstring& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        const std::wstring shown = Shown(owner, text);
        EXPECT_EQ(shown.find(L"<nl>"), std::wstring::npos) << testing::PrintToString(shown);
        // The word after each break starts a line of its own.
        for (size_t at = text.find(kLineBreakWord); at != std::wstring::npos;
             at = text.find(kLineBreakWord, at + 1)) {
            const size_t wordStart = at + std::wcslen(kLineBreakWord);
            const std::wstring word = text.substr(wordStart, text.find(L' ', wordStart) - wordStart);
            EXPECT_NE(shown.find(L"\n" + word), std::wstring::npos) << testing::PrintToString(word);
        }
    }
}

}  // namespace
}  // namespace kestrova::uitest
