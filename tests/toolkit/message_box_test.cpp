/*
 * Tests the toolkit's message box. Each test shows boxes through ShowMessageEx or
 * ShowMessageExCustom, and a modal box is answered from inside its own loop by a LoopSteps step
 * that Answer queues. The tests check the result codes, which buttons are made, how the box is
 * placed and sized, the pixels of its frame, icon and text, its beep, dragging it by its band, and
 * custom button captions. SetUp registers the box's window class once per process and routes every
 * beep into `beeps`, and TearDown restores the previous beep sink. Box finds the open box by its
 * class, and TextLines finds its lines of text by scanning pixels of the text colour.
 */
#include "toolkit/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/input.h"
#include "platform/ui/painting.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/choice.h"
#include "toolkit/message_box_window.h"

namespace kestrova::uitest {
namespace {

// The test skins' colours (skins/manifest.txt), and the text's.
constexpr COLORREF kBand = RGB(60, 140, 60), kBottom = RGB(60, 60, 140), kSide = RGB(140, 60, 60);
// These are indexed by icon number, 0 to 4, in the painting test.
constexpr COLORREF kIcons[] = {RGB(10, 100, 200), RGB(20, 160, 20), RGB(200, 150, 0), RGB(200, 20, 20),
                               RGB(120, 20, 160)};
constexpr COLORREF kText = RGB(70, 70, 72), kWhite = RGB(255, 255, 255);

// This returns the first window of the box's class, or null once no box is open.
HWND Box() {
    return FindWindowW(toolkit::kMessageExClassName, nullptr);
}

RECT PlaceOf(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
}

// The rows of the box's text, above its controls, that show text, gathered into runs: one run a line.
std::vector<std::pair<int, int>> TextLines(HWND box) {
    // `bottom` becomes the top of the highest child control, so that button captions are never
    // counted as text lines.
    const RECT r = PlaceOf(box);
    int bottom = r.bottom;
    for (HWND control = GetWindow(box, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT))
        bottom = std::min(bottom, int(PlaceOf(control).top));
    std::vector<std::pair<int, int>> runs;
    // Only rows from 50 and columns from 89 to 31 short of the right edge are scanned, in window
    // coordinates. Adjacent rows that show text join one run. For example, text rows 60 to 70 and
    // 80 to 90 give two runs.
    for (int y = 50; y < bottom - r.top; ++y) {
        bool text = false;
        for (int x = 89; x < r.right - r.left - 31 && !text; ++x) text = ReadPixel(box, x, y) == kText;
        if (!text) continue;
        // A row continues the last run only when it directly follows that run's last row.
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.emplace_back(y, y);
    }
    return runs;
}

class MessageBoxTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // Because the result is static, the class is registered once for every test in the
        // process, while each SetUp still asserts the stored result.
        static const BOOL registered = RegisterMessageExWindowClass();
        ASSERT_TRUE(registered);
        beeps.clear();
        // Each shown box's beep type is collected in order, so a test can compare the whole
        // sequence.
        previousSink = ui::SetBeepSink([this](UINT type) { beeps.push_back(type); });
    }
    void TearDown() override {
        ui::SetBeepSink(previousSink);
        ToolkitTest::TearDown();
    }
    // Shows a modal box over the parent and runs `answer` inside its loop; the box's result.
    int Answer(const wchar_t* text, int style, int icon, const std::function<void(HWND box)>& answer) {
        LoopSteps steps;
        steps.Then([&] {
            HWND box = Box();
            ASSERT_NE(box, nullptr);
            answer(box);
        });
        // The last argument 1 asks for a modal box. With 0, as the placement test shows, only the
        // plain OK style appears, and the call returns at once.
        return ShowMessageEx(parent, text, style, icon, 1);
    }
    void Press(HWND box, int id) {
        HWND control = GetDlgItem(box, id);
        ASSERT_NE(control, nullptr) << id;
        // The press lands 8 pixels into the control, which is inside any of its buttons.
        ClickAt(control, POINT{8, 8});
    }

    std::vector<UINT> beeps;
    ui::BeepSink previousSink;
};

// Worked results: Yes/No/Cancel gives 3, 4 or 2. A ticked check box adds 256, so OK gives 257, No
// gives 260 and Cancel gives 258. An unticked box gives the plain number.
TEST_F(MessageBoxTest, EachButtonEndsTheLoopWithItsNumberPlus256WhenTheBoxIsTicked) {
    const struct {
        int style;
        std::vector<int> buttons;
        int pressed;
        bool tick;
        int expected;
    } cases[] = {
        {kMessageOkStyle, {kMessageOkId}, kMessageOkId, false, kMessageOk},
        {kMessageYesNoStyle, {kMessageYesId, kMessageNoId}, kMessageYesId, false, kMessageYes},
        {kMessageYesNoStyle, {kMessageYesId, kMessageNoId}, kMessageNoId, false, kMessageNo},
        {kMessageYesNoCancelStyle, {kMessageYesId, kMessageNoId, kMessageCancelId}, kMessageYesId, false, 3},
        {kMessageYesNoCancelStyle, {kMessageYesId, kMessageNoId, kMessageCancelId}, kMessageNoId, false, 4},
        {kMessageYesNoCancelStyle,
         {kMessageYesId, kMessageNoId, kMessageCancelId},
         kMessageCancelId,
         false,
         2},
        {kMessageOkStyle | kMessageDontShowAgain, {kMessageOkId}, kMessageOkId, true, 257},
        {kMessageOkStyle | kMessageDontShowAgain, {kMessageOkId}, kMessageOkId, false, 1},
        {kMessageYesNoStyle | kMessageDontShowAgain, {kMessageYesId, kMessageNoId}, kMessageNoId, true, 260},
        {kMessageYesNoCancelStyle | kMessageDontShowAgain,
         {kMessageYesId, kMessageNoId, kMessageCancelId},
         kMessageCancelId,
         true,
         258},
    };
    for (const auto& c : cases) {
        const int result = Answer(L"Delete the recording?", c.style, kMessageQuestion, [&](HWND box) {
            // These checks run while the box is still open, inside its loop.
            EXPECT_FALSE(IsWindowEnabled(parent)) << "the owner is disabled while the box shows";
            EXPECT_EQ(GetActiveWindow(), box);
            int made = 0;
            // The number of standard buttons made must match the style's expected count.
            for (int id : {kMessageOkId, kMessageCancelId, kMessageYesId, kMessageNoId})
                made += GetDlgItem(box, id) != nullptr;
            EXPECT_EQ(made, int(c.buttons.size())) << c.style;
            EXPECT_EQ(GetDlgItem(box, kMessageDontShowAgainId) != nullptr,
                      (c.style & kMessageDontShowAgain) != 0);
            // The tick comes before the button, because it is the button press that ends the loop
            // and fixes the result.
            if (c.tick) Press(box, kMessageDontShowAgainId);
            Press(box, c.pressed);
        });
        EXPECT_EQ(result, c.expected) << "style " << c.style << ", button " << c.pressed;
        // After the call returns, the box is gone and its owner is enabled again.
        EXPECT_EQ(Box(), nullptr);
        EXPECT_TRUE(IsWindowEnabled(parent));
    }
}

TEST_F(MessageBoxTest, ClosingTheBoxAnyOtherWayGivesOne) {
    // WM_CLOSE gives 1 even for a Yes/No/Cancel box, where Cancel itself would give 2.
    EXPECT_EQ(Answer(L"Stop?", kMessageYesNoCancelStyle, kMessageQuestion,
                     [](HWND box) { SendMessageW(box, WM_CLOSE, 0, 0); }),
              kMessageOk);
    // Enter and Escape are not answers: the box waits for a button.
    EXPECT_EQ(Answer(L"Stop?", kMessageYesNoStyle, kMessageQuestion,
                     [this](HWND box) {
                         PressKey(VK_RETURN);
                         PressKey(VK_ESCAPE);
                         // After both keys the box is still open, so only the button press ends
                         // it.
                         EXPECT_TRUE(IsWindow(box));
                         Press(box, kMessageNoId);
                     }),
              kMessageNo);
    // Destroying the owner ends the box's loop with 1.
    EXPECT_EQ(Answer(L"Stop?", kMessageYesNoStyle, kMessageQuestion, [this](HWND) { DestroyWindow(parent); }),
              kMessageOk)
        << "gone with its owner";
    // The fixture's parent window no longer exists, so the handle is cleared.
    parent = nullptr;
}

TEST_F(MessageBoxTest, AQuitPostedWhileTheBoxIsOpenStillEndsTheOuterLoop) {
    // A quit posted inside the box ends the box with 1.
    EXPECT_EQ(Answer(L"Still there?", kMessageYesNoStyle, kMessageQuestion, [](HWND) { PostQuitMessage(7); }),
              kMessageOk);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(parent));
    // The outer pump must still see that quit and its exit code 7.
    const PumpResult outer = PumpMessages();
    ASSERT_TRUE(outer.quit) << "the quit was swallowed";
    EXPECT_EQ(outer.exitCode, 7);
    MSG msg;
    // GetMessageW returns 0 only when it retrieves WM_QUIT, so the quit is still queued after
    // PumpMessages.
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);  // the outer loop takes it
}

TEST_F(MessageBoxTest, AModalBoxStandsCentredOnItsOwnerAndOnlyStyleZeroCanBeNonModal) {
    Answer(L"Saved.", kMessageOkStyle, kMessageInformation, [this](HWND box) {
        const RECT r = PlaceOf(box);
        EXPECT_EQ(GetParent(box), parent);
        // The owner spans 100 to 500 by 100 to 400. A box 300 wide therefore stands at 100 + (400
        // - 300) / 2 = 150.
        EXPECT_EQ(r.left, 100 + (400 - (r.right - r.left)) / 2);
        EXPECT_EQ(r.top, 100 + (300 - (r.bottom - r.top)) / 2);
        Press(box, kMessageOkId);
    });

    // Without a modal loop, Yes/No and a ticked OK style both return 0 and leave no box, and
    // ShowMessageExCustom with null parameters does the same.
    EXPECT_EQ(ShowMessageEx(parent, L"Delete?", kMessageYesNoStyle, kMessageQuestion, 0), 0);
    EXPECT_EQ(ShowMessageEx(parent, L"Delete?", kMessageOkStyle | kMessageDontShowAgain, 1, 0), 0);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_EQ(ShowMessageExCustom(parent, L"Delete?", nullptr), 0);

    // On the screen the middle and the half box are each rounded down: an odd width shows the difference.
    ui::SetScreenSize(1280, 800);
    // This flag records that at least one of the three texts gave an odd width, so that the
    // rounding below was actually exercised.
    bool oddWidth = false;
    for (const wchar_t* text : {L"Recording started.", L"Recording started!", L"Recording stopped."}) {
        // A non-modal OK box returns 1 at once and stays open, unowned, with its would-be owner
        // still enabled.
        EXPECT_EQ(ShowMessageEx(parent, text, kMessageOkStyle, kMessageInformation, 0), 1);
        HWND box = Box();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(IsWindowVisible(box));
        EXPECT_EQ(GetParent(box), nullptr);
        EXPECT_TRUE(IsWindowEnabled(parent));
        const RECT r = PlaceOf(box);
        const int width = r.right - r.left;
        oddWidth = oddWidth || width % 2 == 1;
        // Each half is rounded down. A width of 301 gives 640 - 150 = 490.
        EXPECT_EQ(r.left, 640 - width / 2) << width;
        EXPECT_EQ(r.top, 400 - (r.bottom - r.top) / 2);
        Press(box, kMessageOkId);
        // Pressing OK closes the non-modal box too.
        EXPECT_FALSE(IsWindow(box));
    }
    EXPECT_TRUE(oddWidth) << "no text gave a box of odd width";
}

// The bounds come from the content. Yes/No/Cancel or the check box force a width of at least 319,
// the long text wraps inside a box 371 to 430 wide, and "<nl>" becomes a line break.
TEST_F(MessageBoxTest, TheBoxIsSizedToItsWrappedTextAndShowsEachLine) {
    const struct {
        std::wstring text;
        int style, maxWidth, minWidth, lines;  // 0 lines: more than one
    } cases[] = {
        {L"Saved.", kMessageOkStyle, 370, 135, 1},
        {L"The camera was disconnected. <nl> Connect it again and press Retry.", kMessageOkStyle, 370, 135,
         2},
        {L"The device could not be started because another program is using it. Close the other program "
         L"and try again.",
         kMessageOkStyle, 430, 371, 0},
        {L"Keep the old recordings?", kMessageYesNoCancelStyle, 370, 319, 1},
        {L"Saved.", kMessageOkStyle | kMessageDontShowAgain, 370, 319, 1},
    };
    for (const auto& c : cases) {
        Answer(c.text.c_str(), c.style, kMessageInformation, [&](HWND box) {
            const RECT r = PlaceOf(box);
            EXPECT_LE(r.right - r.left, c.maxWidth) << c.lines;
            EXPECT_GE(r.right - r.left, c.minWidth) << c.lines;
            EXPECT_GE(r.bottom - r.top, 180);
            // The count comes from the painted text rows, not from the window text.
            const size_t lines = TextLines(box).size();
            if (c.lines)
                EXPECT_EQ(lines, size_t(c.lines)) << c.text;
            else
                EXPECT_GT(lines, 1u) << c.text;
            wchar_t shown[200];
            GetWindowTextW(box, shown, 200);
            // The "<nl>" marker never reaches the box's text.
            EXPECT_EQ(std::wstring(shown).find(L"<nl>"), std::wstring::npos);
            SendMessageW(box, WM_CLOSE, 0, 0);
        });
    }
}

TEST_F(MessageBoxTest, AShortTextIsCentredOnTheIconUnlessTheCheckBoxStandsBelowIt) {
    const int lineHeight = Measured(L"Saved.").cy;
    for (int style : {kMessageOkStyle, kMessageOkStyle | kMessageDontShowAgain}) {
        Answer(L"Saved.", style, kMessageInformation, [&](HWND box) {
            const auto lines = TextLines(box);
            ASSERT_EQ(lines.size(), 1u);
            // The glyphs lie inside the line's cell, which starts at 55 or (48 - t) / 2 lower.
            const int cellTop = style == kMessageOkStyle ? 55 + (48 - lineHeight) / 2 : 55;
            EXPECT_GE(lines[0].first, cellTop) << style;
            EXPECT_LT(lines[0].second, cellTop + lineHeight) << style;
            Press(box, kMessageOkId);
        });
    }
}

TEST_F(MessageBoxTest, PaintsTheFrameAndTheChosenIcon) {
    // Icons 0, 3 and 4 are checked, each against its colour in kIcons.
    for (int icon : {0, 3, 4}) {
        Answer(L"Saved.", kMessageOkStyle, icon, [&](HWND box) {
            const RECT r = PlaceOf(box);
            const int width = r.right - r.left, height = r.bottom - r.top;
            EXPECT_EQ(ReadPixel(box, 20, 10), kBand);
            EXPECT_EQ(ReadPixel(box, width - 20, 42), kBand);
            EXPECT_EQ(ReadPixel(box, 20, height - 2), kBottom);
            EXPECT_EQ(ReadPixel(box, 1, 60), kSide);
            EXPECT_EQ(ReadPixel(box, width - 2, 60), kSide);
            EXPECT_EQ(ReadPixel(box, 10, 60), kWhite);
            // The whole 48 x 48 square at (25, 55) must be the icon's colour.
            EXPECT_EQ(CountPixels(box, RECT{25, 55, 73, 103}, kIcons[icon]), 48 * 48) << icon;
            // A pixel outside the window's shape reads as CLR_INVALID.
            EXPECT_EQ(ReadPixel(box, 0, 0), CLR_INVALID) << "the corners are cut";
            Press(box, kMessageOkId);
        });
    }
}

TEST_F(MessageBoxTest, TheErrorIconSoundsTheErrorBeepAndEveryOtherTheDefault) {
    for (int icon : {0, 1, 2, 3, 4})
        Answer(L"Done.", kMessageOkStyle, icon, [this](HWND box) { Press(box, kMessageOkId); });
    // Only icon 3 sounds MB_ICONHAND, and every other icon sounds MB_OK.
    EXPECT_EQ(beeps, (std::vector<UINT>{MB_OK, MB_OK, MB_OK, MB_ICONHAND, MB_OK}));
}

TEST_F(MessageBoxTest, TheTopBandDragsTheBox) {
    Answer(L"Move me.", kMessageOkStyle, kMessageInformation, [this](HWND box) {
        const RECT before = PlaceOf(box);
        // Row 40 lies below the band, so dragging from there leaves the box in place.
        MoveTo(box, POINT{60, 40});  // below the band: the box stays
        PressMouse();
        MoveMouse(POINT{before.left + 160, before.top + 140});
        ReleaseMouse();
        EXPECT_EQ(PlaceOf(box).left, before.left);

        MoveTo(box, POINT{60, 20});
        PressMouse();
        // The press was at client (60, 20), and the move goes to (90, 50) from the same origin, so
        // the box moves 30 right and 30 down.
        MoveMouse(POINT{before.left + 90, before.top + 50});
        ReleaseMouse();
        const RECT after = PlaceOf(box);
        EXPECT_EQ(after.left, before.left + 30);
        EXPECT_EQ(after.top, before.top + 30);
        Press(box, kMessageOkId);
    });
}

TEST_F(MessageBoxTest, CustomCaptionsNameTheButtons) {
    MessageExParams params;
    params.style = kMessageYesNoStyle;
    params.icon = kMessageQuestion;
    // Only the Yes caption is set, so No keeps its default text.
    std::wcscpy(params.yesCaption, L"Delete");
    LoopSteps steps;
    steps.Then([this] {
        HWND box = Box();
        wchar_t caption[16];
        // The 16-character buffer is enough for either caption.
        GetWindowTextW(GetDlgItem(box, kMessageYesId), caption, 16);
        EXPECT_EQ(std::wstring(caption), L"Delete");
        GetWindowTextW(GetDlgItem(box, kMessageNoId), caption, 16);
        EXPECT_EQ(std::wstring(caption), L"No");
        Press(box, kMessageYesId);
    });
    EXPECT_EQ(ShowMessageExCustom(parent, L"Delete the device?", &params), kMessageYes);
}

}  // namespace
}  // namespace kestrova::uitest
