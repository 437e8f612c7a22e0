// The main window's device list box (its procedure and its items' painting) and the selection that the
// list box, the device list and the state controls share.
#include "app/device_serials.h"
#include "app/main_window.h"
#include "app/main_window_controls.h"
#include "engine/device.h"
#include "platform/ui/gdi.h"
#include "platform/ui/listbox.h"
#include "platform/ui/painting.h"
#include "platform/ui/windows.h"
#include "toolkit/button.h"
#include "toolkit/gdi_object.h"
#include "toolkit/skin.h"
#include "toolkit/slider.h"

namespace kestrova {
namespace {

// OnDrawItem paints every item as a strip of exactly this many rows, whatever height the item
// rectangle has.
constexpr int kItemHeight = 33;
constexpr int kSelectedSkin = 5653;  // 5 x 33: two left columns, the middle column, two right columns
// The edge bar is drawn after the skin, so it covers the skin's two left columns and the first
// repeated middle column.
constexpr COLORREF kSelectedEdge = RGB(97, 130, 184);
constexpr int kSelectedEdgeWidth = 3;
constexpr COLORREF kItemText = RGB(81, 81, 81);
// The icon is copied from the top-left corner of the skin named by the item's data, into a 15 by
// 10 area of the strip.
constexpr int kIconX = 10, kIconY = 12, kIconWidth = 15, kIconHeight = 10;
constexpr int kTextLeft = 44, kTextRightMargin = 3;

// Stretches the five-column skin across the strip. For a width of 200, columns 0-1 go to x 0-1,
// column 2 is repeated at x 2 through 197, and columns 3-4 go to x 198-199.
void PaintSelectedBackground(HDC dc, int width) {
    const toolkit::Skin skin(dc, kSelectedSkin);
    skin.CopyTo(dc, 0, 0, 2, kItemHeight, 0, 0);
    for (int x = 2; x < width - 2; ++x) skin.CopyTo(dc, x, 0, 1, kItemHeight, 2, 0);
    skin.CopyTo(dc, width - 2, 0, 2, kItemHeight, 3, 0);
    const toolkit::OwnedGdiObject edge(CreateSolidBrush(kSelectedEdge));
    const RECT edgeRect{0, 0, kSelectedEdgeWidth, kItemHeight};
    FillRect(dc, &edgeRect, HBRUSH(edge.get()));
}

// Sets the value of the slider child with the given id through its own message, asking it to
// repaint.
void SetSliderValue(HWND window, int id, int value) {
    SendDlgItemMessageW(window, id, kSliderValue, kPropertySetAndRepaint, value);
}

}  // namespace

// Replaces the list box's procedure. The MainWindow is found through the list's parent. Without
// it, or without the saved procedure, the default procedure handles everything; otherwise messages
// not handled here go to the saved procedure.
LRESULT MainWindow::DeviceListBox(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
    const MainWindow* self = FromHandle(GetParent(list));
    if (self == nullptr || self->previousListProc_ == nullptr)
        return DefWindowProcW(list, msg, wParam, lParam);
    switch (msg) {
        case WM_PAINT:
            // An empty list shows its background alone.
            if (SendMessageW(list, LB_GETCOUNT, 0, 0) == 0) return DefWindowProcW(list, msg, wParam, lParam);
            break;
        case WM_KEYDOWN:  // the list is worked with the mouse only
            return 0;
        // The double click reaches the main window in the same WM_COMMAND form a list box
        // notification takes. Returning 0 keeps the saved procedure from acting on it as well.
        case WM_LBUTTONDBLCLK:
            // Wherever it lands, an item or the empty part of the list, a double click opens the devices.
            SendMessageW(self->window_, WM_COMMAND, MAKEWPARAM(kDeviceListBoxId, LBN_DBLCLK),
                         reinterpret_cast<LPARAM>(list));
            return 0;
    }
    return CallWindowProcW(self->previousListProc_, list, msg, wParam, lParam);
}

// Nothing is drawn for itemID -1 or for a focus-only change, so no focus rectangle appears. The
// item is composed in a memory strip and copied to the list with one BitBlt.
void MainWindow::OnDrawItem(const DRAWITEMSTRUCT& item) {
    if (item.itemID == UINT(-1) || !(item.itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    // The strip runs from x 0 to the item's right edge.
    const int width = item.rcItem.right;
    HDC strip = CreateCompatibleDC(item.hDC);
    {
        const toolkit::OwnedGdiObject bitmap(CreateCompatibleBitmap(item.hDC, width, kItemHeight));
        const toolkit::SelectedObject selectedBitmap(strip, bitmap.get());
        if (item.itemState & ODS_SELECTED) {
            PaintSelectedBackground(strip, width);
        } else {
            const RECT all{0, 0, width, kItemHeight};
            FillRect(strip, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        }
        // The item data is the icon's skin id, set by FillListBox and SetItemIcon.
        const toolkit::Skin icon(strip, int(item.itemData));
        icon.CopyTo(strip, kIconX, kIconY, kIconWidth, kIconHeight, 0, 0);

        wchar_t name[kNameCapacity] = {};
        // The text is copied only when its length leaves room for the terminator. A longer name
        // stays unread, and the item shows no text.
        if (SendMessageW(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0) < kNameCapacity)
            SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(name));
        const toolkit::SelectedObject font(strip, font_.get());
        SetBkMode(strip, TRANSPARENT);
        SetTextColor(strip, kItemText);
        RECT text{kTextLeft, 0, width - kTextRightMargin, kItemHeight};
        // DT_NOPREFIX draws an ampersand as itself, and DT_END_ELLIPSIS trims a name wider than
        // the text area.
        DrawTextW(strip, name, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        BitBlt(item.hDC, 0, item.rcItem.top, width, kItemHeight, strip, 0, 0, SRCCOPY);
    }
    DeleteDC(strip);
}

void MainWindow::RefreshDeviceList() {
    // Passing nullptr deletes every device with a deleted mark. The selection is already cleared
    // if the selected device was among them.
    DeleteMarkedDevices(nullptr);
    ShowDeviceList(devices_.GetSelected());  // none when the selected device went
}

// Devices marked deleted (by the devices window, or lost by their capture graph) go now. A published
// device that goes takes its pages with it: the server restarts without it.
void MainWindow::DeleteMarkedDevices(const Device* only) {
    // One restart after the loop covers any number of deleted published devices.
    bool wasPublished = false;
    Device* previous = nullptr;
    // Works on the singly linked device list. next is read before the device can be deleted, and
    // previous stays on the last kept device. With A, B, C and B marked, A is linked to C. With A
    // marked, B becomes the head.
    for (Device* device = devices_.GetHead(); device != nullptr;) {
        Device* next = device->GetNext();
        if (!device->GetDeletedMark() || (only != nullptr && device != only)) {
            previous = device;
        } else {
            if (previous != nullptr) {
                previous->SetNext(next);
            } else {
                devices_.SetHead(next);
            }
            // The selection is cleared before the delete so it never points at freed memory.
            if (device == devices_.GetSelected()) devices_.SetSelected(nullptr);
            if (device->GetState(kStatePowered)) PowerOff(device);
            if (device->GetState(kStateScheduleRunning)) device->StopSchedule();
            wasPublished = wasPublished || device->GetWebIndex() != 0;
            ForgetDeviceSerial(device);
            delete device;
        }
        device = next;
    }
    if (wasPublished) RestartStreamingServer();
}

// Fills the list box anew and selects the remembered device's item, or the first.
void MainWindow::ShowDeviceList(Device* remembered) {
    HWND list = GetDlgItem(window_, kDeviceListBoxId);
    // The selection, the items and listed_ are all cleared together, so item indices and listed_
    // indices start matching again from zero. remembered is only compared by address, never
    // dereferenced.
    devices_.SetSelected(nullptr);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    listed_.clear();
    InvalidateRect(list, nullptr, TRUE);
    FillListBox();
    if (!listed_.empty()) {
        const int item = remembered != nullptr ? ItemOf(remembered) : -1;
        // A remembered device that is no longer listed gives -1, and the first item is chosen.
        // LB_SETCURSEL sends no selection notification, so SelectDevice is called directly.
        SendMessageW(list, LB_SETCURSEL, WPARAM(item >= 0 ? item : 0), 0);
        SelectDevice();
    } else {
        InvalidateRect(displayWindow_, nullptr, FALSE);
        ShowNoDevice();
    }
    SetFocus(list);
}

// Cameras first, then microphones, each in list order (newest first).
void MainWindow::FillListBox() {
    HWND list = GetDlgItem(window_, kDeviceListBoxId);
    for (const bool microphones : {false, true}) {
        for (Device* device = devices_.GetHead(); device != nullptr; device = device->GetNext()) {
            if (IsMicrophone(device) != microphones) continue;
            const std::wstring name = NameOf(device);
            const LRESULT item = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
            // A failed add is not pushed to listed_, which keeps item i and listed_[i] the same
            // device for SelectDevice and ItemOf.
            if (item < 0) continue;
            SendMessageW(list, LB_SETITEMDATA, WPARAM(item), ListIcon(device));
            listed_.push_back(device);
        }
    }
}

void MainWindow::SelectDevice() {
    const LRESULT item = SendDlgItemMessageW(window_, kDeviceListBoxId, LB_GETCURSEL, 0, 0);
    // This range check also rejects LB_ERR when nothing is selected.
    if (item < 0 || size_t(item) >= listed_.size()) return;
    Device* device = listed_[size_t(item)];
    // A pointer no longer in the device list is not selected, and then its state is not shown
    // either.
    if (devices_.Contains(device)) devices_.SetSelected(device);
    InvalidateRect(displayWindow_, nullptr, FALSE);
    if (devices_.GetSelected() == device) ShowStateOf(device);
}

// Linear search by address. It returns -1 for a device that is not listed.
int MainWindow::ItemOf(const Device* device) const {
    for (size_t i = 0; i < listed_.size(); ++i)
        if (listed_[i] == device) return int(i);
    return -1;
}

void MainWindow::SetItemIcon(int item, int icon) {
    HWND list = GetDlgItem(window_, kDeviceListBoxId);
    SendMessageW(list, LB_SETITEMDATA, WPARAM(item), icon);
    InvalidateRect(list, nullptr, FALSE);
}

void MainWindow::ShowStateOf(Device* device) {
    // The level mark starts at 0 and is set again by the next level notification.
    SetLevelMark(window_, 0);
    SetSliderValue(window_, kToleranceSliderId, device->GetTolerance());
    SetSliderValue(window_, kSensitivitySliderId, device->GetSensitivity());
    for (const int32_t bit : kStateButtonBits) SetStateButton(window_, bit, device->GetState(bit) != 0);
}

void MainWindow::ShowNoDevice() {
    for (const int32_t bit : kStateButtonBits) SetStateButton(window_, bit, false);
    SetLevelMark(window_, 0);
    SetSliderValue(window_, kToleranceSliderId, 0);
    SetSliderValue(window_, kSensitivitySliderId, 0);
}

}  // namespace kestrova
