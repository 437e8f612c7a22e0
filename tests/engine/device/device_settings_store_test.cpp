/*
 * Tests DeviceSettingsStore through a subclass that only opens its protected steps. One test fills
 * the options, the schedule and the window fields, then checks that ResetStoredFields returns each
 * group to its default value. The other races ApplyOptions on a writer thread against CopyOptions
 * on the test thread. Its records give every field one letter and one number, so any copy that
 * mixes the two records can be detected. It then checks what WriteOptions hands back.
 */
#include "engine/device_settings_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/device_settings.h"

namespace kestrova::testing {
namespace {

// The store as a device sees it, with its protected steps open to the test.
class Store : public DeviceSettingsStore {
public:
    using DeviceSettingsStore::ApplyOptions;
    using DeviceSettingsStore::ResetStoredFields;
    using DeviceSettingsStore::StoreDeviceKey;
    using DeviceSettingsStore::StoreDisplayName;
    using DeviceSettingsStore::WriteOptions;
};

TEST(DeviceSettingsStoreTest, ResetPutsEveryGroupBackToItsDefaults) {
    Store store;
    store.SetSensitivity(2);
    store.SetRecordVideo(1);
    store.SetRunFilePath(L"/usr/bin/true");
    store.SetEmailRecipient(L"alarm@127.0.0.1");
    store.SetScheduleStreaming(1);
    WeekGrid grid{};
    grid[5] = 0xf;
    store.SetSchedule(&grid);
    store.StoreDisplayName(L"Door");
    store.StoreDeviceKey(L"usb-1");
    store.SetNotifyWindow(reinterpret_cast<HWND>(0x10));
    store.SetStorageFolder(L"/tmp/store");
    // These checks confirm that the setters above really moved each group away from its defaults,
    // so the equality checks after the reset prove something.
    ASSERT_FALSE(store.CopyOptions() == DeviceOptions{});
    ASSERT_FALSE(store.CopySchedule() == DeviceSchedule{});
    ASSERT_FALSE(store.CopyWindowFields() == DeviceWindowFields{});

    store.ResetStoredFields();
    EXPECT_TRUE(store.CopyOptions() == DeviceOptions{});
    EXPECT_TRUE(store.CopySchedule() == DeviceSchedule{});
    EXPECT_TRUE(store.CopyWindowFields() == DeviceWindowFields{});
}

// Two complete sets of the stored options: a reader must see one or the other, never a mix.
DeviceSettings OptionsRecord(char letter, int32_t port) {
    DeviceSettings record;
    const std::string text(20, letter);
    record.SetSmtpServer(text);
    record.SetSmtpUser(text);
    record.SetSmtpPassword(text);
    record.SetEmailSender(text);
    record.SetEmailRecipient(text);
    record.SetSmtpPort(port);
    // sendEmail and every action take the port's value too, so IsOneWhole can compare all the
    // numeric fields against smtpPort.
    record.SetSendEmail(port);
    for (size_t i = 0; i < kActionCount; ++i) record.SetAction(i, port);
    return record;
}

bool IsOneWhole(const DeviceOptions& options) {
    const std::string& text = options.smtpServer;
    if (options.smtpUser != text || options.smtpPassword != text || options.emailSender != text ||
        options.emailRecipient != text)
        return false;
    if (options.sendEmail != options.smtpPort) return false;
    for (int32_t action : options.actions) {
        if (action != options.smtpPort) return false;
    }
    return true;
}

TEST(DeviceSettingsStoreTest, ACopyOfTheOptionsIsNeverHalfApplied) {
    Store store;
    const DeviceSettings first = OptionsRecord('a', 1);
    const DeviceSettings second = OptionsRecord('b', 2);
    store.ApplyOptions(first);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; !done; ++i) store.ApplyOptions(i % 2 == 0 ? second : first);
        // Ending on the first record makes the final state known whatever the loop's last parity
        // was, and the checks after join rely on this.
        store.ApplyOptions(first);
    });
    int mixed = 0;
    // 20,000 copies give the reader many chances to land between a writer's field updates.
    for (int copies = 0; copies < 20000; ++copies) {
        if (!IsOneWhole(store.CopyOptions())) ++mixed;
    }
    done = true;
    writer.join();
    EXPECT_EQ(mixed, 0);

    // And what is written back to a record is the set that was applied last.
    DeviceSettings written;
    store.WriteOptions(written);
    EXPECT_EQ(written.GetSmtpServer(), std::string(20, 'a'));
    EXPECT_EQ(written.GetSmtpPort(), 1);
    EXPECT_EQ(written.GetAction(kActionRun), 1);
}

}  // namespace
}  // namespace kestrova::testing
