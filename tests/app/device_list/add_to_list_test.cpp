// Listing and powering off a device from the main window's pieces: a device the list has no name for is
// logged, and so is one that stays on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/main_window_controls.h"
#include "engine/device_list.h"
#include "tests/engine/device/kit/test_device.h"
#include "tests/platform/base/log_capture.h"

namespace kestrova {
namespace {

using testing::TestDevice;

TEST(AddToListTest, ADeviceWithoutAFreeNameIsLoggedAndGone) {
    DeviceList list;
    testing::TakeEveryName(list, L"Cam");
    testing::LogCapture log;
    bool destroyed = false;
    EXPECT_EQ(AddToList(list, std::make_unique<TestDevice>(kDeviceUsbCamera, L"Cam", &destroyed)), nullptr);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(log.LinesWith("Cam: not listed, every name like it is taken").size(), 1u);

    // A name the list can give is given without a word.
    Device* added = AddToList(list, std::make_unique<TestDevice>(kDeviceUsbCamera, L"Door"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(list.GetHead(), added);
    EXPECT_EQ(log.Text().find("Door"), std::string::npos);
}

TEST(PowerOffTest, OnlyADeviceThatStaysPoweredIsLogged) {
    testing::LogCapture log;
    TestDevice neverRan(kDeviceUsbCamera, L"Porch");
    neverRan.RefuseStop();
    PowerOff(&neverRan);
    EXPECT_EQ(log.Text().find("Porch"), std::string::npos) << "a device that never ran is already off";

    TestDevice stuck(kDeviceUsbCamera, L"Gate");
    ASSERT_TRUE(stuck.Start());
    stuck.RefuseStop();
    PowerOff(&stuck);
    EXPECT_EQ(log.LinesWith("Gate: did not stop, so it stays on").size(), 1u);
    EXPECT_TRUE(stuck.GetState(kStatePowered));
}

}  // namespace
}  // namespace kestrova
