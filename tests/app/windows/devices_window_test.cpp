/*
 * Tests the devices window, which lists microphones, USB cameras and IP cameras, each shown with a
 * tick or a cross, and the add IP camera window it opens. The fixture sets an environment variable
 * for virtual devices, gives the MainWindow the owner handle and lists two IP cameras, so each
 * test starts with two kept cameras plus a virtual camera and microphone. Items reads a list box's
 * texts and item data, and Marks reads every listed device's deleted mark by friendly name. The
 * tests compare both after clicks and presses to check what OK keeps and what Cancel or the close
 * button restores. The add window tests cover the default port, the name built from address and
 * port, the lower-cased user and the refusals with their message texts.
 */
#include "app/windows/devices_window.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/message_texts.h"
#include "app/windows/dev_ip_window.h"
#include "app/windows/device_mark_list.h"
#include "app/windows/property_window.h"
#include "engine/device.h"
#include "engine/device_settings.h"
#include "engine/ipcam/ip_camera_device.h"
#include "platform/ui/listbox.h"
#include "platform/ui/testing/driver.h"
#include "platform/ui/windows.h"
#include "tests/app/windows/property_window_fixture.h"
#include "tests/support/temp_folder.h"

namespace kestrova::uitest {
namespace {

constexpr int kOkId = 1027, kCancelId = 1028, kDeselectAllId = 1029;
constexpr int kMicrophoneList = 1030, kUsbCameraList = 1031, kIpCameraList = 1032;
constexpr int kSelectIpCamerasId = 1035, kRefreshUsbCamerasId = 1037, kAddId = 1038;
// These ids reuse numbers from above because they name controls of the add IP camera window, which
// is a separate dialog.
constexpr int kAddressId = 1027, kPortId = 1028, kUserId = 1029, kIpOkId = 1037, kIpCancelId = 1038;

// The devices window over a main window whose list holds two IP cameras, with the virtual camera and
// microphone attached and not listed yet.
class DevicesWindowTest : public PropertyWindowTest {
protected:
    void SetUp() override {
        PropertyWindowTest::SetUp();
        // Both classes are registered once per process; the Add button test and the
        // DevIPWindowTest tests need the add window's class.
        static const bool registered = RegisterDevicesWindowClass() && RegisterDevIPWindowClass();
        ASSERT_TRUE(registered);
        main.SetHandle(owner);
        // Port 80 gives the friendly names the form host:80, which is what the tests look for.
        AddIpCamera("127.0.0.21", 80);
        AddIpCamera("127.0.0.22", 80);
    }

    void AddIpCamera(const char* host, int port) {
        IpCameraParams params;
        std::snprintf(params.host, sizeof params.host, "%s", host);
        params.port = port;
        auto camera = std::make_unique<IpCameraDevice>();
        camera->Init(&params);
        // A null from Add fails the setup; the unique_ptr has already let go of the camera at this
        // point.
        ASSERT_NE(main.GetDeviceList().Add(camera.release()), nullptr);
    }

    // Every listed device's deleted mark by name.
    std::map<std::wstring, int32_t> Marks() {
        std::map<std::wstring, int32_t> marks;
        for (Device* d = main.GetDeviceList().GetHead(); d; d = d->GetNext()) {
            wchar_t name[256] = {};
            d->GetFriendlyName(name, 255);
            // The map is keyed by name, so devices with the same name would fold into one entry;
            // the counts the tests check assume distinct names.
            marks[name] = d->GetDeletedMark();
        }
        return marks;
    }

    int ShowDevices() { return ShowDevicesWindow(owner, &main); }

    // Declared before main, so it is constructed before the MainWindow and destroyed after it.
    ScopedEnv virtualDevices{"KESTROVA_VIRTUAL_DEVICES", "1"};
    MainWindow main;
};

struct Item {
    std::wstring name;
    bool crossed;
    // The defaulted equality lets whole lists be compared with EXPECT_EQ.
    bool operator==(const Item&) const = default;
};

// Prints an item in gtest failure messages as its name followed by x when crossed or v when
// ticked, with each character narrowed one by one.
std::ostream& operator<<(std::ostream& out, const Item& item) {
    return out << std::string(item.name.begin(), item.name.end()) << (item.crossed ? " x" : " v");
}

std::vector<Item> Items(HWND window, int listId) {
    HWND list = GetDlgItem(window, listId);
    std::vector<Item> items;
    const int count = int(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        // An item counts as crossed only when its item data equals kCrossGlyph; any other value
        // reads as ticked.
        items.push_back({text, SendMessageW(list, LB_GETITEMDATA, i, 0) == kCrossGlyph});
    }
    return items;
}

// A click on the list's item `index`, as the user toggles it.
void ClickItem(HWND window, int listId, int index) {
    // The click lands 60 pixels in, halfway down row index, since every row is kMarkItemHeight
    // high; for index 1 that is one and a half rows down.
    Click(OnScreen(GetDlgItem(window, listId), POINT{60, kMarkItemHeight * index + kMarkItemHeight / 2}));
}

TEST_F(DevicesWindowTest, ListsDevicesOldestFirstAndNewSystemDevicesCrossedAtTheEnd) {
    Drive(
        kDevicesWindowClass, [&] { return ShowDevices(); },
        [&](HWND window) {
            EXPECT_EQ(Items(window, kIpCameraList),
                      (std::vector<Item>{{L"127.0.0.21:80", false}, {L"127.0.0.22:80", false}}));
            const std::vector<Item> cameras = Items(window, kUsbCameraList);
            ASSERT_EQ(cameras.size(), 1u);
            // The virtual camera is new to the list, so it shows crossed.
            EXPECT_TRUE(cameras[0].crossed);
            ASSERT_EQ(Items(window, kMicrophoneList).size(), 1u);
            EXPECT_TRUE(Items(window, kMicrophoneList)[0].crossed);
            // A second search finds nothing new.
            Press(window, kRefreshUsbCamerasId);
            // The second search must not add a copy of the camera already shown.
            EXPECT_EQ(Items(window, kUsbCameraList), cameras);
            Press(window, kOkId);
        });
    // The new devices are in the list, marked for removal at the main window's refresh.
    int crossed = 0;
    // Adding the marks gives 2: the two new devices are crossed and the two IP cameras stay at 0.
    for (const auto& [name, mark] : Marks()) crossed += mark;
    EXPECT_EQ(Marks().size(), 4u);
    EXPECT_EQ(crossed, 2);
}

TEST_F(DevicesWindowTest, OkKeepsTheTogglesAndCancelRestoresEveryMark) {
    // The same clicks run three times, once for each way of closing the window.
    for (const int close : {kOkId, kCancelId, kCloseButtonId}) {
        std::wstring camera;
        Drive(
            kDevicesWindowClass, [&] { return ShowDevices(); },
            [&](HWND window) {
                // The virtual camera's name is read from the window because the test does not fix
                // it.
                camera = Items(window, kUsbCameraList).at(0).name;
                ClickItem(window, kIpCameraList, 1);   // cross a kept camera
                ClickItem(window, kUsbCameraList, 0);  // tick the new one
                ClickItem(window, kIpCameraList, 0);   // cross and tick again: two clicks toggle back
                ClickItem(window, kIpCameraList, 0);
                EXPECT_EQ(Items(window, kIpCameraList),
                          (std::vector<Item>{{L"127.0.0.21:80", false}, {L"127.0.0.22:80", true}}));
                Press(window, close);
            });
        const auto marks = Marks();
        SCOPED_TRACE(close);
        EXPECT_EQ(marks.at(L"127.0.0.21:80"), 0);
        // Only OK keeps the cross on the second IP camera; Cancel and the close button bring it
        // back to 0.
        EXPECT_EQ(marks.at(L"127.0.0.22:80"), close == kOkId ? 1 : 0);
        // The new camera started crossed, so OK keeps the tick as 0, while the other two closes
        // put its 1 back.
        EXPECT_EQ(marks.at(camera), close == kOkId ? 0 : 1);
        // The next round starts from the two cameras alone, so the system camera is new again.
        for (Device* d = main.GetDeviceList().GetHead(); d; d = d->GetNext()) d->SetDeletedMark(0);
        main.GetDeviceList().DestroyAll();
        AddIpCamera("127.0.0.21", 80);
        AddIpCamera("127.0.0.22", 80);
    }
}

TEST_F(DevicesWindowTest, DeselectAllCrossesEveryKindAndSelectAllTicksOnlyItsOwn) {
    Drive(
        kDevicesWindowClass, [&] { return ShowDevices(); },
        [&](HWND window) {
            Press(window, kDeselectAllId);
            for (int list : {kMicrophoneList, kUsbCameraList, kIpCameraList})
                for (const Item& item : Items(window, list)) EXPECT_TRUE(item.crossed);
            // Select IP cameras ticks only the IP list, so the USB camera stays crossed from
            // Deselect All.
            Press(window, kSelectIpCamerasId);
            for (const Item& item : Items(window, kIpCameraList)) EXPECT_FALSE(item.crossed);
            EXPECT_TRUE(Items(window, kUsbCameraList).at(0).crossed);
            Press(window, kOkId);
        });
    for (const auto& [name, mark] : Marks())
        EXPECT_EQ(mark, name.rfind(L"127.0.0.2", 0) == 0 ? 0 : 1) << std::string(name.begin(), name.end());
}

TEST_F(DevicesWindowTest, ACameraAddedThroughAddStaysWhenTheWindowIsCancelled) {
    Drive(
        kDevicesWindowClass, [&] { return ShowDevices(); },
        [&](HWND window) {
            // The step is queued before Add is pressed so that it runs once the add window shows,
            // while Press has not yet returned.
            Later([&] {
                HWND add = FindWindowW(kDevIPWindowClass, nullptr);
                ASSERT_NE(add, nullptr);
                Type(add, kAddressId, L"127.0.0.1");
                Type(add, kPortId, L"8080");
                Press(add, kIpOkId);
            });
            Press(window, kAddId);
            // The added camera appears last in the list and ticked.
            EXPECT_EQ(Items(window, kIpCameraList).back(), (Item{L"127.0.0.1:8080", false}));
            Press(window, kCancelId);
        });
    // The camera added through Add keeps mark 0 even though the devices window was cancelled.
    EXPECT_EQ(Marks().at(L"127.0.0.1:8080"), 0);
}

// The add IP camera window on its own.
using DevIPWindowTest = DevicesWindowTest;

TEST_F(DevIPWindowTest, AddsACameraNamedFromAddressAndPortWithTheUserInLowerCase) {
    Drive(
        kDevIPWindowClass, [&] { return ShowDevIPWindow(owner, &main); },
        [&](HWND window) {
            // The port field opens with 80 in it.
            EXPECT_EQ(Text(window, kPortId), L"80");
            Type(window, kAddressId, L"127.0.0.1");
            Type(window, kUserId, L"Admin");
            Press(window, kIpOkId);
        });
    Device* camera = main.GetDeviceList().FindByName(L"127.0.0.1:80");
    ASSERT_NE(camera, nullptr);
    // The new camera goes to the head of the device list, although the window shows it last.
    EXPECT_EQ(camera, main.GetDeviceList().GetHead());
    EXPECT_EQ(camera->GetDeletedMark(), 0);
    auto record = std::make_unique<DeviceSettings>();
    camera->GetSettings(*record);
    // The user was typed as Admin and is stored in lower case.
    EXPECT_EQ(record->GetCameraUser(), "admin");
}

TEST_F(DevIPWindowTest, RefusesAListedNameAndPortsOutsideOneTo65535) {
    const struct {
        const wchar_t* address;
        const wchar_t* port;
        const wchar_t* message;  // null: added
    } cases[] = {
        {L"127.0.0.21", L"80", kDeviceListedText}, {L"127.0.0.21", L"0", kPortRangeText},
        {L"127.0.0.21", L"", kPortRangeText},      {L"127.0.0.21", L"99999", kPortRangeText},
        {L"127.0.0.21", L"65535", nullptr},  // the same address on another port is another camera
    };
    for (const auto& c : cases) {
        // Taking the size before each case shows whether that case added a device.
        const size_t before = Marks().size();
        Drive(
            kDevIPWindowClass, [&] { return ShowDevIPWindow(owner, &main); },
            [&](HWND window) {
                Type(window, kAddressId, c.address);
                Type(window, kPortId, c.port);
                if (!c.message) {
                    Press(window, kIpOkId);
                    EXPECT_FALSE(IsWindow(window));
                    return;
                }
                // MessageAfter queues a step that reads the message box and presses its OK, so the
                // press that opens the box can return.
                EXPECT_EQ(MessageAfter([&] { Press(window, kIpOkId); }), c.message);
                EXPECT_TRUE(IsWindow(window));  // open for a correction
                Press(window, kIpCancelId);
            });
        // A refused case adds nothing and the accepted one adds exactly one device.
        EXPECT_EQ(Marks().size(), before + (c.message ? 0 : 1));
    }
}

}  // namespace
}  // namespace kestrova::uitest
