// "DevList.db" and "Settings.ini" follow what the user changes through the windows as it is changed, not only
// at a clean exit: read back from the files while the program still runs.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "app/device_list_file.h"
#include "app/windows/dev_ip_window.h"
#include "app/windows/device_mark_list.h"
#include "app/windows/devices_window.h"
#include "app/windows/display_prop_window.h"
#include "app/windows/mask_window.h"
#include "app/windows/property_window.h"
#include "engine/device.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "tests/app/program/modal_steps.h"
#include "tests/app/program/program_fixture.h"
#include "tests/platform/base/log_capture.h"
#include "tests/support/file_size_limit.h"
#include "toolkit/message_box.h"

namespace kestrova::uitest {
namespace {

constexpr int kIpCameraListId = 1032, kAddIpCameraId = 1038;
constexpr int kAddressId = 1027, kPortId = 1028, kIpOkId = 1037;
constexpr int kNineStreamsId = 1039, kSixteenStreamsId = 1040;

// Empties the edit and types into it.
void Type(HWND window, int id, const std::wstring& text) {
    SetWindowTextW(GetDlgItem(window, id), L"");
    Press(window, id);
    TypeText(text);
}

std::vector<DeviceSettings> SavedList() {
    std::vector<DeviceSettings> records;
    if (!DeviceListFile::Load(records)) ADD_FAILURE() << "no whole DevList.db";
    return records;
}

std::string SettingsText() {
    std::ifstream in(ToUtf8(AppSettings::FilePath()));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> ListBytes() {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(DeviceListFile::Path(), bytes)) bytes.clear();  // no file: no bytes
    return bytes;
}

class SavedAsChangedTest : public ProgramTest {
protected:
    void Open(bool saveList) {
        WriteSettings(saveList ? "SAVE_DEV_LIST_ON_EXIT=1\n" : "");
        OpenMainWindow();
    }
    // Through the devices window's "Add", as the user adds a network camera.
    void AddIpCamera(const std::wstring& port) {
        ModalSteps steps;
        steps.In(kDevicesWindowClass, [](HWND window) { Press(window, kAddIpCameraId); })
            .In(kDevIPWindowClass,
                [port](HWND add) {
                    Type(add, kAddressId, L"127.0.0.1");
                    Type(add, kPortId, port);
                    Press(add, kIpOkId);
                })
            .Close(kDevicesWindowClass, kOkButtonId);
        Press(main, kDeviceListButtonId);
    }
    void ChooseStreams(int choice) {
        ModalSteps steps;
        steps.In(kDisplayPropWindowClass, [choice](HWND window) {
            Press(window, choice);
            Press(window, kOkButtonId);
        });
        Press(main, kDisplayPropertiesButtonId);
    }
    // Crosses the devices window's first IP camera and confirms.
    void RemoveFirstIpCamera() {
        ModalSteps steps;
        steps.In(kDevicesWindowClass, [](HWND window) {
            Click(OnScreen(GetDlgItem(window, kIpCameraListId), POINT{60, kMarkItemHeight / 2}));
            Press(window, kOkButtonId);
        });
        Press(main, kDeviceListButtonId);
    }
};

TEST_F(SavedAsChangedTest, DevicesAddedRemovedAndMaskedAreInTheFileAtOnce) {
    Open(/*saveList=*/true);
    EXPECT_FALSE(FileExists(DeviceListFile::Path()));

    AddIpCamera(L"8081");
    std::vector<DeviceSettings> saved = SavedList();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].GetDeviceType(), kDeviceIpCamera);
    EXPECT_EQ(saved[0].GetCameraPort(), 8081);
    AddIpCamera(L"8082");
    saved = SavedList();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].GetCameraPort(), 8082);

    // A mask drawn on a powered camera.
    testing::TestDevice* camera = AddDevice(kDeviceUsbCamera, L"Porch", true);
    {
        ModalSteps steps;
        steps.Answer(kMessageOkId).In(kMaskWindowClass, [](HWND window) {
            MoveMouse(OnScreen(window, POINT{43 + 5, 280 + 5}));
            PressMouse(MouseButton::Left);
            MoveMouse(OnScreen(window, POINT{43 + 30, 280 + 20}));
            ReleaseMouse(MouseButton::Left);
            Press(window, kOkButtonId);
        });
        Main().GetDeviceList().SetSelected(camera);
        Press(main, kMaskingButtonId);
    }
    saved = SavedList();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[2].GetMotionMask()[0], 1);

    RemoveFirstIpCamera();
    saved = SavedList();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].GetCameraPort(), 8082);

    // A write that fails is logged and leaves the file as it was; the next change is written again.
    const std::vector<uint8_t> before = ListBytes();
    testing::LogCapture log;
    {
        FileSizeLimit fullDisk(DeviceListFile::kHeaderSize);
        RemoveFirstIpCamera();
    }
    EXPECT_EQ(log.LinesWith("DevList.db could not be written").size(), 1u) << log.Text();
    EXPECT_EQ(ListBytes(), before);
    AddIpCamera(L"8083");
    EXPECT_EQ(SavedList().size(), 2u);
}

TEST_F(SavedAsChangedTest, WithTheOptionOffTheListIsNeverWrittenButTheSettingsAre) {
    Open(/*saveList=*/false);
    AddIpCamera(L"8081");
    RemoveFirstIpCamera();
    EXPECT_FALSE(FileExists(DeviceListFile::Path()));

    // The display properties are program settings too.
    ChooseStreams(kNineStreamsId);
    const std::string nine = SettingsText();
    EXPECT_NE(nine.find("VIDEO_STREAMS_PER_DISPALY=9"), std::string::npos) << nine;

    // A write that fails is logged and leaves the file as it was.
    testing::LogCapture log;
    {
        FileSizeLimit fullDisk(8);
        ChooseStreams(kSixteenStreamsId);
    }
    EXPECT_EQ(log.LinesWith("Settings.ini could not be written").size(), 1u) << log.Text();
    EXPECT_EQ(SettingsText(), nine);
}

}  // namespace
}  // namespace kestrova::uitest
