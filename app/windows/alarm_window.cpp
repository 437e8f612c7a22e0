/*
 * Edits an AlarmActions record in a property window, laid out for the record's type. The
 * constructor takes the record from the frame and copies its file to run and e-mail settings into
 * members. On creation the controls get the defaults first and then the record's values. Each tick
 * box enables the controls that depend on it, and the file and e-mail links open sub-dialogs that
 * change only the members. OK writes every control and both members back into the record, sets the
 * OK result and closes; without a record, OK only closes.
 */
#include "app/windows/alarm_window.h"

#include <cwchar>
#include <string>

#include "app/message_texts.h"
#include "app/windows/alarm_layout.h"
#include "app/windows/email_window.h"
#include "app/windows/property_frame.h"
#include "platform/shell/file_dialogs.h"
#include "platform/shell/shell_open.h"
#include "toolkit/dialog_items.h"
#include "toolkit/message_box.h"

namespace kestrova {
namespace {

using namespace alarm;

// The file to run, as long as the record keeps it.
constexpr int kFileBufferCapacity = kRunFileCapacity - 1;
// Shown on the "File:" and "To:" links when there is no file or no recipient.
constexpr wchar_t kNone[] = L"None";

// The record keeps its tick boxes as 1 or 0.
int32_t Flag(bool on) {
    return on ? 1 : 0;
}

class AlarmWindow {
public:
    // `actions_` is null when the window was opened without a record; then nothing is copied and
    // the window shows only the defaults.
    AlarmWindow(HWND window, const CREATESTRUCTW& create)
        : frame_(window, create), actions_(frame_.RecordAs<AlarmActions>()) {
        if (!actions_) return;
        // The copy stops at kFileBufferCapacity - 1 characters even without a terminator, the same
        // bound ChooseFile uses, so `file_` never holds more than the record can take back with
        // its terminator.
        file_.assign(actions_->fileToRun, wcsnlen(actions_->fileToRun, kFileBufferCapacity - 1));
        email_ = actions_->email;
    }

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
        return DispatchPropertyMessage(*this, frame_, msg, wParam, lParam);
    }

    void OnPaint() const { frame_.Paint(L"Alarm"); }

    void OnCreate() {
        frame_.CreateButtons(FrameButtons::CloseOkCancelDefault);
        // With no record the layout for type 0 is used, matching the size ShowAlarmWindow gives
        // the window.
        CreateControls(Window(), LayoutFor(actions_ ? actions_->type : 0).controls);
        PlaceLinksAfterLabels(Window());
        // Defaults go first so that ShowRecord only has to override; the file link keeps its text
        // when `file_` is empty.
        OnDefault();
        if (actions_) ShowRecord(*actions_);
    }

    void OnCommand(int id) {
        switch (id) {
            case kOkButtonId:
                OnOk();
                return;
            case kDefaultButtonId:
                OnDefault();
                return;
            case kSaveId:
                // Each of these three boxes enables or greys out its dependent controls; their
                // ticks are kept either way.
                EnableDlgItems(IsChecked(Window(), kSaveId), Window(), kPhotoId, kVideoId, kAudioId);
                return;
            case kPlaySoundId:
                EnableDlgItems(IsChecked(Window(), kPlaySoundId), Window(), kBeepId, kSireneId);
                return;
            case kPreviewId:
                EnableDlgItems(IsChecked(Window(), kPreviewId), Window(), kPopupId, kFullscreenId);
                return;
            case kBeepId:
            case kSireneId:
                // Beep and Sirene, and Popup and Fullscreen, are each one radio group: choosing
                // one unticks the other.
                CheckRadio(Window(), kSounds, id);
                return;
            case kPopupId:
            case kFullscreenId:
                CheckRadio(Window(), kPreviewKinds, id);
                return;
            case kRunId:
                OnChooseFile();
                return;
            case kFileLinkId:
                // The link opens the file with the shell; a failure only warns, and "Run" stays as
                // it is.
                if (!ShellOpen(file_)) frame_.ShowMessage(kFileNotOpenedText, kMessageWarning);
                return;
            case kSendEmailId:
                OnSendEmail();
                return;
            case kToLinkId:
                OnEditEmail();
                return;
        }
    }

private:
    HWND Window() const { return frame_.Window(); }

    void ShowRecord(const AlarmActions& a) {
        SetChecked(Window(), kSaveId, a.save);
        EnableDlgItems(a.save != 0, Window(), kPhotoId, kVideoId, kAudioId);
        SetChecked(Window(), kPhotoId, a.photo);
        SetChecked(Window(), kVideoId, a.video);
        SetChecked(Window(), kAudioId, a.audio);
        SetChecked(Window(), kPlaySoundId, a.playSound);
        EnableDlgItems(a.playSound != 0, Window(), kBeepId, kSireneId);
        // The radios are chosen by the value stored in the record, not by control id.
        CheckRadioValue(Window(), kSounds, a.sound);
        SetChecked(Window(), kPreviewId, a.preview);
        EnableDlgItems(a.preview != 0, Window(), kPopupId, kFullscreenId);
        CheckRadioValue(Window(), kPreviewKinds, a.previewKind);
        SetChecked(Window(), kRunId, a.run);
        EnableDlgItems(a.run != 0, Window(), kFileLinkId);
        if (!file_.empty()) SetItemText(Window(), kFileLinkId, file_);
        SetChecked(Window(), kSendEmailId, a.sendEmail);
        ShowRecipient();
        EnableDlgItems(a.sendEmail != 0, Window(), kToLinkId);
    }

    // Keeps the chosen file and the e-mail settings: they are not the device's defaults but the user's.
    void OnDefault() {
        SetChecked(Window(), kPhotoId, true);
        SetChecked(Window(), kVideoId, false);
        SetChecked(Window(), kAudioId, true);
        SetChecked(Window(), kSaveId, true);
        EnableDlgItems(TRUE, Window(), kPhotoId, kVideoId, kAudioId);
        CheckRadio(Window(), kSounds, kSireneId);
        SetChecked(Window(), kPlaySoundId, true);
        EnableDlgItems(TRUE, Window(), kBeepId, kSireneId);
        CheckRadio(Window(), kPreviewKinds, kPopupId);
        SetChecked(Window(), kPreviewId, false);
        EnableDlgItems(FALSE, Window(), kPopupId, kFullscreenId);
        SetChecked(Window(), kRunId, false);
        EnableDlgItems(FALSE, Window(), kFileLinkId);
        SetChecked(Window(), kSendEmailId, false);
        EnableDlgItems(FALSE, Window(), kToLinkId);
    }

    // After "Run" toggled. Unticked, the file is kept for the next tick; ticked, the user chooses the file
    // (a cancelled choice keeps the earlier one), and with no file at all "Run" goes back to unticked.
    void OnChooseFile() {
        if (IsChecked(Window(), kRunId)) {
            ChooseFile();
            if (!file_.empty())
                SetItemText(Window(), kFileLinkId, file_);
            else
                SetChecked(Window(), kRunId, false);
        } else {
            SetItemText(Window(), kFileLinkId, kNone);
        }
        // The link's enabled state follows the box as it ends up, which may have gone back to
        // unticked.
        EnableDlgItems(IsChecked(Window(), kRunId), Window(), kFileLinkId);
    }

    void ChooseFile() {
        // Filled with the current file so the dialog starts on it; copying at most capacity - 1
        // characters leaves the zeroed last element as the terminator.
        wchar_t buffer[kFileBufferCapacity] = {};
        file_.copy(buffer, kFileBufferCapacity - 1);
        OPENFILENAMEW open;
        open.hwndOwner = Window();
        // The literal's own terminator supplies the second zero that ends the filter list.
        open.lpstrFilter = L"All Files (*.*)\0*.*\0";
        open.lpstrFile = buffer;
        open.nMaxFile = kFileBufferCapacity;
        open.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_FILEMUSTEXIST;
        // A cancelled dialog leaves `file_` as it was; only a name too long for the buffer is
        // reported.
        if (GetOpenFileNameW(&open))
            file_ = buffer;
        else if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
            frame_.ShowMessage(kFileTooLongText, kMessageWarning);
    }

    // After "Send an email" toggled: ticking it asks for the settings first, and stays ticked only when
    // they were given.
    void OnSendEmail() {
        if (IsChecked(Window(), kSendEmailId)) {
            // Unticked first, so a cancelled e-mail window leaves "Send an email" unticked.
            SetChecked(Window(), kSendEmailId, false);
            if (EditEmail()) SetChecked(Window(), kSendEmailId, true);
        } else {
            ShowRecipient();
        }
        EnableDlgItems(IsChecked(Window(), kSendEmailId), Window(), kToLinkId);
    }

    // Clicking the recipient link edits the settings and, after OK, also ticks "Send an email".
    void OnEditEmail() {
        if (!EditEmail()) return;
        SetChecked(Window(), kSendEmailId, true);
        EnableDlgItems(TRUE, Window(), kToLinkId);
    }

    // The e-mail window on a copy of the settings, which replaces them after its OK.
    bool EditEmail() {
        EmailSettings edited = email_;
        if (ShowEmailWindow(Window(), &edited) != kPropertyOk) return false;
        email_ = edited;
        ShowRecipient();
        return true;
    }

    void ShowRecipient() const {
        // An empty recipient shows as "None".
        SetItemText(Window(), kToLinkId, email_.recipient[0] ? email_.recipient : kNone);
    }

    // Without a record no result is set, so the window closes with the frame's own result.
    void OnOk() {
        if (actions_) {
            AlarmActions& a = *actions_;
            a.save = Flag(IsChecked(Window(), kSaveId));
            a.photo = Flag(IsChecked(Window(), kPhotoId));
            a.video = Flag(IsChecked(Window(), kVideoId));
            a.audio = Flag(IsChecked(Window(), kAudioId));
            a.playSound = Flag(IsChecked(Window(), kPlaySoundId));
            a.sound = CheckedRadioValue(Window(), kSounds, a.sound);
            a.preview = Flag(IsChecked(Window(), kPreviewId));
            a.previewKind = CheckedRadioValue(Window(), kPreviewKinds, a.previewKind);
            a.run = Flag(IsChecked(Window(), kRunId));
            // Copies the terminator too; `file_` has at most kFileBufferCapacity - 1 =
            // kRunFileCapacity - 2 characters, so this fits in fileToRun.
            std::wmemcpy(a.fileToRun, file_.c_str(), file_.size() + 1);
            a.sendEmail = Flag(IsChecked(Window(), kSendEmailId));
            a.email = email_;
            // The result is set before Close, so it is what ShowAlarmWindow returns.
            frame_.SetResult(kPropertyOk);
        }
        frame_.Close();
    }

    PropertyFrame frame_;
    AlarmActions* actions_;
    // The file to run, shown on the "File:" link while "Run" is ticked.
    std::wstring file_;
    // The e-mail settings, as the e-mail window last left them.
    EmailSettings email_;
};

}  // namespace

uint16_t RegisterAlarmWindowClass() {
    return RegisterPropertyWindowClass(kAlarmWindowClass, PropertyWindowProc<AlarmWindow>);
}

int ShowAlarmWindow(HWND owner, AlarmActions* actions) {
    // The record also decides the window's size, through the same layout as its controls.
    return ShowPropertyWindow(kAlarmWindowClass, owner, actions, LayoutFor(actions ? actions->type : 0).size);
}

}  // namespace kestrova
