/*
 * Edits when a device's scheduled actions run. Two check boxes choose monitoring and streaming,
 * and a week grid of quarter hours, one strip per day, chooses the times. The window works on a
 * copy of the grid in edit_ and copies it into the options only on OK, after checking that at
 * least one action and one quarter are set. A mouse drag marks a stretch in pending_, from the
 * anchor quarter to the one under the cursor, and the button release merges it into edit_: the
 * left button sets it, the other clears it. A leave timer and the loss of capture end the hover
 * and drag states.
 */
#include "app/windows/schedule_window.h"

#include <algorithm>

#include "app/message_texts.h"
#include "app/windows/box_drag.h"
#include "app/windows/control_table.h"
#include "app/windows/property_frame.h"
#include "app/windows/schedule_grid.h"
#include "app/windows/stream_window.h"
#include "engine/device.h"
#include "platform/ui/windows.h"
#include "toolkit/drawing.h"
#include "toolkit/message_box.h"
#include "toolkit/skin.h"

namespace kestrova {
namespace {

constexpr SIZE kSize{620, 718};
constexpr int kMonitoringId = 1046, kStreamingId = 1047;

constexpr ControlSpec kControls[] = {
    {ControlKind::Heading, 1036, L"Actions", 19, 101, 300, 18},
    {ControlKind::Label, 1037, L"Set of actions to be done at scheduled time.", 37, 130, 500, 18},
    {ControlKind::CheckBox, kMonitoringId, L"Monitoring", 37, 157},
    {ControlKind::CheckBox, kStreamingId, L"Streaming", 37, 182},
    {ControlKind::Heading, 1038, L"Schedule", 19, 209, 300, 18},
    {ControlKind::Label, 1039, L"Set the time to automatically perform specified actions.", 37, 237, 500, 18},
};

// The grid skin: a day strip (blue band for the letter, hour numbers, grey quarter bars), then the pieces
// drawn over it.
constexpr int kGridSkin = 5668;
// Skin places and sizes in pixels; the strip piece is copied once per day, kScheduleDayHeight
// lower each time.
constexpr int kStripWidth = 544, kStripHeight = 48, kStripX = 37, kStripY = 265;
constexpr int kBarWidth = 14, kBarHeight = 5, kBarX = 61, kBarY = 283;
constexpr POINT kSetBar{552, 25}, kSelectedBar{552, 18};
constexpr int kHoverBoxWidth = 22, kHoverBoxHeight = 34, kHoverBoxY = 279;
constexpr POINT kHoverBox{570, 14};
constexpr RECT kDayLetterPlace{38, 283, 51, 298};
// One letter per day row, Monday first, indexed by the grid's day number.
constexpr wchar_t kDayLetters[] = L"MTWTFSS";
constexpr COLORREF kDayLetterColour = RGB(255, 255, 255);

// What Show hands the window.
struct ScheduleEditing {
    ScheduleOptions* options;
    StreamingSetup* streaming;
};

class ScheduleWindow {
public:
    // options_ may be null and is checked before each use; both pointers are copied out here, so
    // the record itself is only read while the window is created.
    ScheduleWindow(HWND window, const CREATESTRUCTW& create)
        : frame_(window, create),
          options_(frame_.RecordAs<ScheduleEditing>()->options),
          streaming_(frame_.RecordAs<ScheduleEditing>()->streaming),
          letterFont_(CreateUiFont(L"Arial", 13, 1, 1)) {}

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
        // Drag messages are offered first; when DispatchBoxDrag takes one, the frame never sees
        // it.
        if (DispatchBoxDrag(*this, msg, wParam)) return 0;
        return DispatchPropertyMessage(*this, frame_, msg, wParam, lParam);
    }

    void OnCreate() {
        frame_.CreateButtons(FrameButtons::CloseOkCancelDefault);
        CreateControls(Window(), kControls);
        // For a microphone the streaming box is disabled, though its stored tick is still shown
        // below.
        if (options_ && options_->type == kDeviceMicrophone)
            EnableWindow(GetDlgItem(Window(), kStreamingId), FALSE);
        // Defaults clear both boxes and the grid, and the stored values then overwrite them;
        // without options the window stays at the defaults.
        OnDefault();
        if (!options_) return;
        SetChecked(Window(), kMonitoringId, options_->monitoring != 0);
        SetChecked(Window(), kStreamingId, options_->streaming != 0);
        // The grid is copied, so dragging changes nothing stored until OK.
        if (options_->grid) edit_ = *options_->grid;
    }

    void OnCommand(int id) {
        switch (id) {
            case kOkButtonId:
                OnOk();
                return;
            case kDefaultButtonId:
                OnDefault();
                return;
            case kStreamingId:
                OnStreaming();
                return;
        }
    }

    void OnPaint() const {
        frame_.Paint(L"Scheduling", [this](HDC dc, int, int) { PaintGrid(dc); });
    }

private:
    HWND Window() const { return frame_.Window(); }
    // Invalidates the whole client area without erasing the background.
    void Repaint() const { InvalidateRect(Window(), nullptr, FALSE); }

    void OnDefault() {
        SetChecked(Window(), kMonitoringId, false);
        SetChecked(Window(), kStreamingId, false);
        edit_.fill(0);
        Repaint();
    }

    // The server's settings are needed for a schedule that streams; without them the tick goes again.
    void OnStreaming() {
        if (!IsChecked(Window(), kStreamingId)) return;
        if (!ShowStreamWindow(Window(), streaming_)) SetChecked(Window(), kStreamingId, false);
    }

    void OnOk() {
        if (!options_) {
            frame_.Close();
            return;
        }
        options_->monitoring = IsChecked(Window(), kMonitoringId) ? 1 : 0;
        options_->streaming = IsChecked(Window(), kStreamingId) ? 1 : 0;
        // With neither action ticked the window stays open with a message, and the ticks just
        // written remain in options_.
        if (!options_->monitoring && !options_->streaming) {
            frame_.ShowMessage(kNoScheduledActionsText, kMessageInformation);
            return;
        }
        // A grid made only of zero words has no quarter set.
        if (std::all_of(edit_.begin(), edit_.end(), [](uint16_t word) { return word == 0; })) {
            frame_.ShowMessage(kNoScheduledTimeText, kMessageInformation);
            return;
        }
        // Only here does the edited grid reach the options, and only when they hold a grid.
        if (options_->grid) *options_->grid = edit_;
        frame_.SetResult(kPropertyOk);
        frame_.Close();
    }

public:  // the drag's handlers
    void OnButtonDown() {
        const POINT p = CursorInClient(Window());
        // Presses outside the grid change neither capture nor the anchor.
        if (!InBox(kScheduleGridBox, p)) return;
        if (!dragging_) {
            // Capture keeps mouse messages coming while the button is held outside the window, so
            // the drag can end anywhere.
            SetCapture(Window());
            dragging_ = true;
        }
        anchor_ = QuarterAt(p).Index();
        selecting_ = true;
    }

    void OnMouseMove() {
        POINT p = CursorInClient(Window());
        // The first move into the grid starts the leave timer, which later notices when the cursor
        // has gone.
        if (!hovering_ && InBox(kScheduleGridBox, p)) {
            hovering_ = true;
            Repaint();
            SetTimer(Window(), kBoxLeaveTimer, kBoxLeavePeriodMs, nullptr);
        }
        // While the button is held outside the grid the stretch goes on along its edge.
        if (dragging_ && !hovering_) p = ClampIntoBox(kScheduleGridBox, p);
        if (!InBox(kScheduleGridBox, p)) return;
        const WeekQuarter under = QuarterAt(p);
        // The hovered quarter is only repainted when the cursor crosses into another quarter.
        if (!(under == hover_)) {
            hover_ = under;
            Repaint();
        }
        if (selecting_) {
            // The pending stretch is rebuilt from scratch on each move, so moving back toward the
            // anchor shrinks it.
            pending_.fill(0);
            MarkStretch(pending_, anchor_, under.Index());
            Repaint();
        }
    }

    void OnButtonUp(bool left) {
        const bool set = left;
        if (!dragging_) return;
        ReleaseCapture();
        dragging_ = false;
        const POINT p = CursorInClient(Window());
        // The quarter under the release point is also set or cleared on its own, which covers a
        // click with no move in between, since only moves fill pending_.
        if (InBox(kScheduleGridBox, p)) SetQuarter(edit_, QuarterAt(p), set);
        // The left button adds the stretch with OR and the other removes it with AND NOT; for
        // example, the word 0b1100 with pending 0b0110 becomes 0b1110 or 0b1000.
        for (size_t i = 0; i < edit_.size(); ++i)
            edit_[i] = set ? uint16_t(edit_[i] | pending_[i]) : uint16_t(edit_[i] & ~pending_[i]);
        ResetSelection();
        Repaint();
    }

    void OnLeaveTimer() {
        // While the cursor is still in the grid, the timer keeps running.
        if (InBox(kScheduleGridBox, CursorInClient(Window()))) return;
        // A drag in progress keeps its anchor and stretch after the cursor leaves, so it can go on
        // along the edge.
        if (!dragging_) ResetSelection();
        hovering_ = false;
        Repaint();
        KillTimer(Window(), kBoxLeaveTimer);
    }

    void OnCaptureChanged() {
        KillTimer(Window(), kBoxLeaveTimer);
        // All three states drop, but pending_ and the anchor are left as they are.
        dragging_ = selecting_ = hovering_ = false;
        Repaint();
    }

private:
    void ResetSelection() {
        hover_ = {};
        anchor_ = 0;
        pending_.fill(0);
        selecting_ = false;
    }

    void PaintGrid(HDC dc) const {
        const toolkit::Skin skin(dc, kGridSkin);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kDayLetterColour);
        toolkit::SelectedObject font(dc, letterFont_.get());
        // Each day's strip and letter move down by kScheduleDayHeight; the letter is drawn as one
        // character taken from kDayLetters.
        for (int day = 0; day < kWeekDays; ++day) {
            skin.CopyTo(dc, kStripX, kStripY + kScheduleDayHeight * day, kStripWidth, kStripHeight, 0, 0);
            const int dy = kScheduleDayHeight * day;
            RECT letter{kDayLetterPlace.left, kDayLetterPlace.top + dy, kDayLetterPlace.right,
                        kDayLetterPlace.bottom + dy};
            DrawTextW(dc, &kDayLetters[day], 1, &letter, DT_CENTER | DT_SINGLELINE);
        }
        // The hover box is also drawn during a drag, because the leave timer may have cleared
        // hovering_ while the button is held.
        if (hovering_ || dragging_)
            skin.CopyTo(dc, kScheduleGridBox.left + kScheduleHourWidth * hover_.hour,
                        kHoverBoxY + kScheduleDayHeight * hover_.day, kHoverBoxWidth, kHoverBoxHeight,
                        kHoverBox.x, kHoverBox.y);
        // The drawing order sets the layering: stored quarters first, then the hovered quarter and
        // the pending stretch over them in the selected piece.
        PaintQuarters(dc, skin, edit_, kSetBar);
        if (hovering_) PaintBar(dc, skin, hover_, kSelectedBar);
        PaintQuarters(dc, skin, pending_, kSelectedBar);
    }

    // For example, day 2, hour 3, quarter 1 is drawn at x = kBarX + 3·kScheduleHourWidth and y =
    // kBarY + 2·kScheduleDayHeight + kQuarterPitch.
    static void PaintBar(HDC dc, const toolkit::Skin& skin, const WeekQuarter& q, POINT bar) {
        skin.CopyTo(dc, kBarX + kScheduleHourWidth * q.hour,
                    kBarY + kScheduleDayHeight * q.day + kQuarterPitch * q.quarter, kBarWidth, kBarHeight,
                    bar.x, bar.y);
    }

    static void PaintQuarters(HDC dc, const toolkit::Skin& skin, const WeekGrid& grid, POINT bar) {
        for (int day = 0; day < kWeekDays; ++day)
            for (int hour = 0; hour < kDayHours; ++hour)
                for (int quarter = 0; quarter < kHourQuarters; ++quarter)
                    if (IsQuarterSet(grid, {day, hour, quarter}))
                        PaintBar(dc, skin, {day, hour, quarter}, bar);
    }

    PropertyFrame frame_;
    ScheduleOptions* options_;
    StreamingSetup* streaming_;
    toolkit::OwnedGdiObject letterFont_;
    WeekGrid edit_{};
    WeekGrid pending_{};  // the stretch of the drag in progress
    WeekQuarter hover_;
    int anchor_ = 0;  // the quarter index where the drag began
    bool hovering_ = false, selecting_ = false, dragging_ = false;
};

}  // namespace

uint16_t RegisterScheduleWindowClass() {
    return RegisterPropertyWindowClass(kScheduleWindowClass, PropertyWindowProc<ScheduleWindow>);
}

int ShowScheduleWindow(HWND owner, ScheduleOptions* options, StreamingSetup* streaming) {
    // The record lives on this stack, and the constructor copies both pointers out of it.
    ScheduleEditing editing{options, streaming};
    return ShowPropertyWindow(kScheduleWindowClass, owner, &editing, kSize);
}

}  // namespace kestrova
