/*
 * Asks for an IP camera's address, port and credentials, and on OK adds one camera to the main
 * window's device list. Labels come from one table and the four edits from another. OK checks the
 * port first, then fills an IpCameraParams record from the edits and the main window and builds
 * the camera. It then looks its friendly name up in the list: a name already listed is refused
 * with a warning and the window stays open. Cancel only closes.
 */
#include "app/windows/dev_ip_window.h"

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/main_window.h"
#include "app/main_window_controls.h"
#include "app/message_texts.h"
#include "app/windows/bottom_buttons.h"
#include "app/windows/control_table.h"
#include "app/windows/property_frame.h"
#include "engine/device_list.h"
#include "engine/frame_size.h"
#include "engine/ipcam/ip_camera_device.h"
#include "platform/base/text.h"
#include "platform/net/port_text.h"
#include "platform/ui/edit.h"
#include "toolkit/factories.h"
#include "toolkit/message_box.h"

namespace kestrova {
namespace {

constexpr SIZE kSize{446, 370};
// This window's own ids for OK and Cancel; the edits take the usual ones.
constexpr int kAddId = 1037, kCancelId = 1038;
// Ids of the address, port, user and password edits.
constexpr int kAddressId = 1027, kPortId = 1028, kUserId = 1029, kPasswordId = 1030;
constexpr int kEditHeight = 33;
// The most characters a user or password edit takes; reading a field asks for one more, for the
// terminator.
constexpr int kTextChars = 255;
// Used for both the connect and the receive timeout.
constexpr int32_t kTimeoutSeconds = 5;

// Each row gives kind, id, text, x, y, width and height.
constexpr ControlSpec kLabels[] = {
    {ControlKind::Heading, 1031, L"Connection", 19, 101, 509, 18},
    {ControlKind::Label, 1033, L"URL / IP address", 37, 129, 196, 18},
    {ControlKind::Label, 1034, L"Port", 357, 129, 52, 18},
    {ControlKind::Heading, 1032, L"Authentication", 19, 197, 509, 18},
    {ControlKind::Label, 1035, L"User", 37, 225, 184, 18},
    {ControlKind::Label, 1036, L"Password:", 226, 225, 183, 13},
};

// One edit: its id, starting text, place, width, the most characters it accepts and styles added
// to the usual ones.
struct EditSpec {
    int id;
    const wchar_t* text;
    int x, y, width;
    int limit;
    uint32_t styles;
};
// The address takes up to 200 characters; the port takes up to 5 digits only, starts at "80" and
// is centred.
constexpr EditSpec kEdits[] = {
    {kAddressId, L"", 37, 148, 315, 200, 0},
    {kPortId, L"80", 357, 148, 52, 5, ES_NUMBER | ES_CENTER},
    {kUserId, L"", 37, 244, 184, kTextChars, ES_MULTILINE | ES_LOWERCASE},
    {kPasswordId, L"", 226, 244, 183, kTextChars, 0},
};

class DevIPWindow {
public:
    // `main_` may be null; OK then builds the camera but adds nothing.
    DevIPWindow(HWND window, const CREATESTRUCTW& create)
        : frame_(window, create), main_(frame_.RecordAs<MainWindow>()) {}

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
        return DispatchPropertyMessage(*this, frame_, msg, wParam, lParam);
    }

    void OnPaint() const { frame_.Paint(L"Add IP Camera"); }

    void OnCreate() {
        CreateCloseButton(Window());
        CreateBottomButton(Window(), L"OK", kAddId, BottomPlace::OkPlace);
        CreateBottomButton(Window(), L"Cancel", kCancelId, BottomPlace::CancelPlace);
        CreateControls(Window(), kLabels);
        for (const EditSpec& e : kEdits)
            CreateDialogEdit(Window(), e.text, e.id, e.x, e.y, e.width, kEditHeight, e.limit, e.styles);
    }

    void OnCommand(int id) {
        if (id == kAddId) OnOk();
        if (id == kCancelId) frame_.Close();
    }

private:
    HWND Window() const { return frame_.Window(); }
    std::wstring Field(int id) const { return ItemText(Window(), id, kTextChars + 1); }

    void OnOk() {
        // An empty, non-numeric or out-of-range port stops here with a notice, and the window
        // stays open for a correction.
        const std::optional<int32_t> port = ParsePort(Field(kPortId));
        if (!port) {
            frame_.ShowMessage(kPortRangeText, kMessageInformation);
            return;
        }
        IpCameraParams params;
        params.port = *port;
        // Each text is cut to one byte less than its field.
        ToUtf8Bounded(Field(kAddressId), params.host, sizeof params.host - 1);
        ToUtf8Bounded(Field(kUserId), params.user, sizeof params.user - 1);
        ToUtf8Bounded(Field(kPasswordId), params.password, sizeof params.password - 1);
        params.connectTimeout = kTimeoutSeconds;
        params.receiveTimeout = kTimeoutSeconds;
        params.frameSize = StoredFrameSize(FrameSize::k640x480);
        // Without a main window the camera gets no display window, no notify window and no storage
        // folder.
        if (main_) {
            params.displayWindow = main_->GetDisplayWindow();
            params.notifyWindow = main_->GetHandle();
            CopyWide(main_->GetStorageFolder(), params.storageFolder, std::size(params.storageFolder) - 1);
        }
        auto camera = std::make_unique<IpCameraDevice>();
        camera->Init(&params);
        wchar_t name[kTextChars + 1] = {};
        // The name comes from the record just given to Init, so it can be compared with the names
        // already listed.
        camera->GetFriendlyName(name, kTextChars);
        // On return the unlisted camera is destroyed with `camera`.
        if (main_ && main_->GetDeviceList().FindByName(name)) {
            frame_.ShowMessage(kDeviceListedText, kMessageWarning);
            return;
        }
        // A new camera is kept (both marks 0) and powered off; the list may make its name unique.
        if (main_) AddToList(main_->GetDeviceList(), std::move(camera));
        frame_.Close();
    }

    PropertyFrame frame_;
    MainWindow* main_;
};

}  // namespace

uint16_t RegisterDevIPWindowClass() {
    return RegisterPropertyWindowClass(kDevIPWindowClass, PropertyWindowProc<DevIPWindow>);
}

int ShowDevIPWindow(HWND owner, MainWindow* main) {
    return ShowPropertyWindow(kDevIPWindowClass, owner, main, kSize);
}

}  // namespace kestrova
