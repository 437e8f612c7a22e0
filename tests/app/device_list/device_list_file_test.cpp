// "DevList.db" against files laid out by hand from the file's and the record's offsets, restored onto
// scripted V4L2 cameras and microphones of ALSA's file plugin.

#include "app/device_list_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "alsa_file_devices.h"
#include "app/main_window.h"
#include "engine/device.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "scripted_v4l2.h"
#include "tests/engine/device/kit/notify_recorder.h"
#include "tests/platform/base/log_capture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace kestrova {
namespace {

// Header size: the four magic bytes "LDVK" followed by a little-endian int32 version, as the
// constructor writes them.
constexpr size_t kHeader = 8;
// Fixed size of every record; a valid file is therefore exactly kHeader + n * kRecord bytes long.
constexpr size_t kRecord = 54804;
// Record offset of the motion mask; up to kPrivacyArea this leaves 25600 bytes, room for 6400
// four-byte cells.
constexpr size_t kMotionArea = 3604;
// Record offset of the privacy mask; it runs to the record's end, again 25600 bytes or 6400 cells.
constexpr size_t kPrivacyArea = 29204;

// A file's bytes, written field by field at the offsets of its layout; every field not written stays NUL.
class FileBytes {
public:
    // Starts as the header alone, magic then version 1, which is exactly what saving an empty list
    // produces.
    FileBytes() : bytes_(kHeader) {
        std::memcpy(bytes_.data(), "LDVK", 4);
        PutInt32(4, 1);
    }

    // Appends a record of `type` and returns its number.
    size_t AddRecord(int32_t type) {
        // resize zero-fills the new record, so every field the helpers leave alone reads as NUL or
        // 0.
        bytes_.resize(bytes_.size() + kRecord);
        // The record's index comes from the grown size: after the first add the size is 8 + 54804,
        // and 54804 / 54804 - 1 gives 0.
        const size_t record = (bytes_.size() - kHeader) / kRecord - 1;
        // The device type sits at offset 0 of each record.
        Int32(record, 0, type);
        return record;
    }
    // Offsets are relative to the record's start, so each record must already have been added with
    // AddRecord.
    void Int32(size_t record, size_t offset, int32_t value) { PutInt32(Base(record) + offset, value); }
    void Utf8(size_t record, size_t offset, std::string_view text) {
        std::memcpy(&bytes_[Base(record) + offset], text.data(), text.size());
    }
    // Writes UTF-16 little-endian, low byte first, with no terminator; the string ends at the NUL
    // fill that follows it.
    void Utf16(size_t record, size_t offset, std::u16string_view text) {
        for (size_t i = 0; i < text.size(); ++i) {
            bytes_[Base(record) + offset + 2 * i] = uint8_t(text[i]);
            bytes_[Base(record) + offset + 2 * i + 1] = uint8_t(text[i] >> 8);
        }
    }
    // Writes nine int32 flags from 1292 up to 1328, which is where the run-file path begins.
    void Actions(size_t record, const std::array<int32_t, 9>& flags) {
        for (size_t i = 0; i < flags.size(); ++i) Int32(record, 1292 + 4 * i, flags[i]);
    }
    // Cell n lives at area + 4 * n; writing 1 marks that cell.
    void MaskCell(size_t record, size_t area, int cell) { Int32(record, area + 4 * size_t(cell), 1); }
    // Casting to uint32_t before shifting writes the bit pattern of negative values too, for
    // example 0xABABABAB.
    void PutInt32(size_t at, int32_t value) {
        for (size_t i = 0; i < 4; ++i) bytes_[at + i] = uint8_t(uint32_t(value) >> (8 * i));
    }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    // As saving writes the file back: every record's reserved field zero.
    std::vector<uint8_t> Saved() const {
        std::vector<uint8_t> saved = bytes_;
        // Starts at kHeader + 1288 and steps one record at a time, zeroing 4 bytes per record.
        // Tests that compare a saved file use this, not bytes().
        for (size_t at = kHeader + 1288; at < saved.size(); at += kRecord) std::memset(&saved[at], 0, 4);
        return saved;
    }

private:
    static size_t Base(size_t record) { return kHeader + record * kRecord; }

    std::vector<uint8_t> bytes_;
};

// An IP camera with a connection, actions, a file to run, e-mail settings and both masks; the reserved
// field is not zero.
size_t AddIpCamera(FileBytes& file) {
    const size_t r = file.AddRecord(kDeviceIpCamera);
    file.Int32(r, 516, 8081);
    file.Utf8(r, 520, "127.0.0.1");
    file.Utf8(r, 776, "admin");
    // The literal is split because a hex escape is greedy: "\xA9cret" would read \xA9c as one
    // escape.
    file.Utf8(r, 1032,
              "s\xC3\xA9"
              "cret");
    // A non-zero reserved field, so bytes() and Saved() differ and the tests can see saving zero
    // it.
    file.Int32(r, 1288, int32_t(0xABABABAB));
    file.Actions(r, {1, 1, 1, 0, 1, 0, 1, 1, 1});
    // The path holds a blank, so it has to survive as one string.
    file.Utf16(r, 1328, u"/usr/local/bin/on alarm.sh");
    file.Int32(r, 3332, 1);
    file.Utf8(r, 3336, "127.0.0.1");
    file.Int32(r, 3388, 2525);
    file.Int32(r, 3392, 1);
    file.Utf8(r, 3396, "mailer");
    file.Utf8(r, 3448, "p\xC3\xA4ss");
    file.Utf8(r, 3500, "camera@localhost");
    file.Utf8(r, 3552, "me@localhost");
    file.MaskCell(r, kMotionArea, 0);
    file.MaskCell(r, kPrivacyArea, 41);
    return r;
}

size_t AddUsbCamera(FileBytes& file, std::u16string_view path) {
    const size_t r = file.AddRecord(kDeviceUsbCamera);
    // A USB camera is identified by its UTF-16 by-id link at offset 4; it is restored only if a
    // scripted camera has that link.
    file.Utf16(r, 4, path);
    file.Actions(r, {1, 0, 1, 0, 0, 1, 0, 0, 0});
    file.MaskCell(r, kMotionArea, 1599);
    file.MaskCell(r, kPrivacyArea, 0);
    return r;
}

size_t AddMicrophone(FileBytes& file, std::u16string_view key) {
    const size_t r = file.AddRecord(kDeviceMicrophone);
    // A microphone's key at offset 4 is "number name", for example "0 Desk Microphone".
    file.Utf16(r, 4, key);
    file.Actions(r, {0, 0, 0, 1, 1, 1, 1, 0, 0});
    file.Utf16(r, 1328, u"/bin/true");
    return r;
}

std::vector<uint8_t> ReadBytes(const std::wstring& path) {
    std::ifstream in(ToUtf8(path), std::ios::binary);
    // A file that is missing or cannot be opened reads as an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    // The temporary stream truncates any existing file and is flushed and closed at the end of the
    // statement.
    std::ofstream(ToUtf8(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::wstring NameOf(Device& device) {
    // The buffer is zeroed and 255 is passed for 256 slots, so the name always ends in a NUL.
    wchar_t name[256] = {};
    device.GetFriendlyName(name, 255);
    return name;
}

// Display names from the list's head, the newest device.
std::vector<std::wstring> Names(DeviceList& list) {
    std::vector<std::wstring> names;
    for (Device* d = list.GetHead(); d != nullptr; d = d->GetNext()) names.push_back(NameOf(*d));
    return names;
}

// One YUYV format at two sizes and 30 fps lets the camera open; `link` is the by-id path that USB
// records are matched on.
mediatest::ScriptedCamera Camera(const std::string& card, const std::string& link) {
    mediatest::ScriptedCamera camera;
    camera.card = card;
    camera.formats = {{V4L2_PIX_FMT_YUYV, {{640, 480}, {320, 240}}, 30}};
    camera.links = {link};
    return camera;
}

class DeviceListFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        kernel_.AddCamera("/dev/video0", Camera("Desk Camera", "/dev/v4l/by-id/usb-Desk-video-index0"));
        kernel_.AddCamera("/dev/video2", Camera("Door Camera", "/dev/v4l/by-id/usb-Door-video-index0"));
        // Two microphones of one model: wave-in numbers 0 and 1.
        const std::vector<int16_t> silence(1102, 0);
        alsa_.Add("deskmic", "Desk Microphone", silence, 1);
        alsa_.Add("deskmic2", "Desk Microphone", silence, 1);
        // Restored devices pick up these windows and the storage folder; the first test checks all
        // three on every device.
        window_.SetHandle(notes_.window());
        window_.SetDisplayWindow(display_.window());
        window_.SetStorageFolder(storage_.path());
    }

    DeviceList& list() { return window_.GetDeviceList(); }

    TempFolder config_;
    // Members are built in declaration order, so config_ exists before its path is put into the
    // environment.
    ScopedEnv configDir_{"KESTROVA_CONFIG_DIR", config_.native().c_str()};
    // Unsets the variable so that no virtual device joins the list alongside the file's devices.
    ScopedEnv noVirtual_{"KESTROVA_VIRTUAL_DEVICES", nullptr};
    mediatest::ScriptedV4l2 kernel_;
    mediatest::AlsaFileDevices alsa_;
    TempFolder storage_;
    testing::NotifyRecorder notes_;
    testing::NotifyRecorder display_;
    // Declared last, so it is built after the environment and the scripted devices and destroyed
    // before them.
    MainWindow window_;
};

TEST_F(DeviceListFileTest, RestoresEveryKindPoweredOffAndSavesTheSameBytes) {
    FileBytes file;
    AddIpCamera(file);
    AddUsbCamera(file, u"/dev/v4l/by-id/usb-Desk-video-index0");
    AddMicrophone(file, u"0 Desk Microphone");
    AddMicrophone(file, u"1 Desk Microphone");
    WriteBytes(DeviceListFile::Path(), file.bytes());

    window_.RestoreDevices();
    // Oldest first in the file, so the head is the last record's device.
    ASSERT_EQ(Names(list()), (std::vector<std::wstring>{L"Desk Microphone-1", L"Desk Microphone",
                                                        L"Desk Camera", L"127.0.0.1:8081"}));
    // Expected types from the head to the tail, which is the reverse of the order of the file's
    // records.
    const std::array<int, 4> types = {kDeviceMicrophone, kDeviceMicrophone, kDeviceUsbCamera,
                                      kDeviceIpCamera};
    Device* device = list().GetHead();
    for (int type : types) {
        SCOPED_TRACE(NameOf(*device));
        EXPECT_EQ(device->GetType(), type);
        // State 0 means no state bit at all is set, not just the powered bit.
        EXPECT_EQ(device->GetState(0), 0);  // powered off, and nothing else either
        EXPECT_EQ(device->GetNotifyWindow(), notes_.window());
        EXPECT_EQ(device->GetDisplayWindow(), display_.window());
        EXPECT_EQ(device->GetStorageFolder(), storage_.path());
        device = device->GetNext();
    }
    // Restoring sends the notify window nothing.
    EXPECT_TRUE(notes_.Drain().empty());

    // Every field of every record went into its device: the devices' records are the file's again.
    ASSERT_EQ(DeviceListFile::Save(list()), 1);
    // Save must return 1 and produce the written bytes with the reserved fields zeroed, so every
    // other field made the round trip.
    EXPECT_EQ(ReadBytes(DeviceListFile::Path()), file.Saved());

    // The attached camera that is not listed yet comes after, with its defaults; the restored one is not
    // added twice.
    window_.AddUsbVideoDevices();
    // Door Camera, attached but not in the file, becomes the new head; Desk Camera is matched by
    // its link and not added again.
    ASSERT_EQ(Names(list()),
              (std::vector<std::wstring>{L"Door Camera", L"Desk Microphone-1", L"Desk Microphone",
                                         L"Desk Camera", L"127.0.0.1:8081"}));
    Device& door = *list().GetHead();
    // A newly found camera takes the default actions, not the flags of any record.
    EXPECT_EQ(door.GetRecordVideo(), kDefaultActions[kActionVideo]);
    EXPECT_EQ(door.GetState(0), 0);
    Device& desk = *list().FindByName(L"Desk Camera");
    // The restored Desk Camera keeps the record-video setting it got from its record.
    EXPECT_EQ(desk.GetRecordVideo(), 1);
}

TEST_F(DeviceListFileTest, ACameraThatIsNotAttachedIsDroppedAndAMicrophoneThatIsNotIsKept) {
    FileBytes file;
    // No scripted camera has this link, so the record is dropped; the empty link on the next line
    // is dropped as well.
    AddUsbCamera(file, u"/dev/v4l/by-id/usb-Gone-video-index0");
    AddUsbCamera(file, u"");
    AddMicrophone(file, u"");
    AddMicrophone(file, u"0 desk microphone");  // names compare exactly
    // Key 7 matches no attached key exactly, so the record takes the first free microphone of its
    // name and ends up with key 0.
    const size_t renumbered = AddMicrophone(file, u"7 Desk Microphone");
    file.Utf16(renumbered, 1328, u"/bin/renumbered");
    AddIpCamera(file);
    WriteBytes(DeviceListFile::Path(), file.bytes());

    window_.RestoreDevices();
    // Only one Desk Microphone is restored, although two are attached: only one record of that
    // name matched.
    EXPECT_EQ(Names(list()), (std::vector<std::wstring>{L"127.0.0.1:8081", L"Desk Microphone"}));
    wchar_t runFile[1001] = {};
    list().FindByName(L"Desk Microphone")->GetRunFilePath(runFile, 1000);
    EXPECT_STREQ(runFile, L"/bin/renumbered");

    // The microphones' records that matched nothing come first, as they were; the restored microphone has
    // the key it has now.
    FileBytes kept;
    // Records that match nothing stay in the file, first and in their order; the dropped cameras
    // are not written back.
    AddMicrophone(kept, u"");
    AddMicrophone(kept, u"0 desk microphone");
    // The restored record is written with the microphone's key now, not its old key 7.
    const size_t restored = AddMicrophone(kept, u"0 Desk Microphone");
    kept.Utf16(restored, 1328, u"/bin/renumbered");
    AddIpCamera(kept);
    window_.SaveDeviceList();
    EXPECT_EQ(ReadBytes(DeviceListFile::Path()), kept.Saved());
}

TEST_F(DeviceListFileTest, ACameraThatCannotBeOpenedIsLoggedAndLeftOut) {
    // Listed by the system, but without a format to capture it cannot be opened.
    mediatest::ScriptedCamera broken = Camera("Broken Camera", "/dev/v4l/by-id/usb-Broken-video-index0");
    // With no formats the camera is still listed by the system but cannot be opened.
    broken.formats.clear();
    kernel_.AddCamera("/dev/video4", broken);
    FileBytes file;
    AddIpCamera(file);
    AddUsbCamera(file, u"/dev/v4l/by-id/usb-Broken-video-index0");
    WriteBytes(DeviceListFile::Path(), file.bytes());

    testing::LogCapture log;
    window_.RestoreDevices();
    EXPECT_EQ(Names(list()), (std::vector<std::wstring>{L"127.0.0.1:8081"}));
    // The failure is logged exactly once, naming the camera by its card.
    EXPECT_EQ(log.LinesWith("Broken Camera: cannot be opened").size(), 1u);
}

// Plugging a capture device in before the microphones renumbers them, and unplugging one drops it from the
// system until it comes back: across three starts every microphone keeps its settings.
TEST_F(DeviceListFileTest, MicrophonesRenumberedBetweenStartsKeepTheirSettings) {
    const std::vector<int16_t> silence(1102, 0);
    const auto runFileOf = [](Device& device) {
        wchar_t path[1001] = {};
        device.GetRunFilePath(path, 1000);
        return std::wstring(path);
    };
    const auto keyOf = [](const DeviceSettings& record) { return record.GetDeviceKey(); };

    FileBytes file;
    const char16_t* const keys[] = {u"0 Hall Microphone", u"1 Yard Microphone", u"2 Shed Microphone"};
    const char16_t* const runFiles[] = {u"/bin/hall", u"/bin/yard", u"/bin/shed"};
    for (size_t i = 0; i < 3; ++i) file.Utf16(AddMicrophone(file, keys[i]), 1328, runFiles[i]);
    WriteBytes(DeviceListFile::Path(), file.bytes());

    {
        // A headset comes first; the yard microphone is unplugged.
        mediatest::AlsaFileDevices now;
        // The headset takes number 0: Hall moves from 0 to 1, Shed stays at 2, and Yard is absent.
        now.Add("headset", "USB Headset", silence, 1);
        now.Add("hall", "Hall Microphone", silence, 1);
        now.Add("shed", "Shed Microphone", silence, 1);
        // Shed matches its key exactly and Hall matches by name; Yard's record matches nothing and
        // is not restored.
        window_.RestoreDevices();
        ASSERT_EQ(Names(list()), (std::vector<std::wstring>{L"Shed Microphone", L"Hall Microphone"}));
        EXPECT_EQ(runFileOf(*list().FindByName(L"Hall Microphone")), L"/bin/hall");
        EXPECT_EQ(runFileOf(*list().FindByName(L"Shed Microphone")), L"/bin/shed");
        window_.SaveDeviceList();
    }
    // The saved file is read back directly to check its keys.
    std::vector<DeviceSettings> saved;
    ASSERT_EQ(DeviceListFile::Load(saved), 1);
    std::vector<std::wstring> savedKeys;
    for (const DeviceSettings& record : saved) savedKeys.push_back(keyOf(record));
    // Yard's unmatched record comes first with its old key 1. Hall, now 1, shares that number,
    // which is why names are the fallback.
    EXPECT_EQ(savedKeys,
              (std::vector<std::wstring>{L"1 Yard Microphone", L"1 Hall Microphone", L"2 Shed Microphone"}));

    // The headset is gone and the yard microphone is back, after the hall one.
    mediatest::AlsaFileDevices later;
    // On the next start Hall is 0 and Yard is 1 again: "1 Yard" matches exactly, "1 Hall" falls
    // back to its name, and "2 Shed" matches exactly.
    later.Add("hall", "Hall Microphone", silence, 1);
    later.Add("yard", "Yard Microphone", silence, 1);
    later.Add("shed", "Shed Microphone", silence, 1);
    // A second window reads the same file; no storage folder is set on it, and the test does not
    // check one.
    MainWindow restarted;
    restarted.SetHandle(notes_.window());
    restarted.SetDisplayWindow(display_.window());
    restarted.RestoreDevices();
    DeviceList& again = restarted.GetDeviceList();
    // The head is the last record, Shed, which gives Shed, Hall, Yard.
    ASSERT_EQ(Names(again),
              (std::vector<std::wstring>{L"Shed Microphone", L"Hall Microphone", L"Yard Microphone"}));
    EXPECT_EQ(runFileOf(*again.FindByName(L"Yard Microphone")), L"/bin/yard");
    EXPECT_EQ(runFileOf(*again.FindByName(L"Hall Microphone")), L"/bin/hall");
    EXPECT_EQ(runFileOf(*again.FindByName(L"Shed Microphone")), L"/bin/shed");
    EXPECT_EQ(again.FindByName(L"Yard Microphone")->GetType(), kDeviceMicrophone);
    // Yard keeps its saved key because that key matched exactly.
    EXPECT_NE(again.FindByKey(L"1 Yard Microphone"), nullptr);
}

TEST_F(DeviceListFileTest, OnlyAWholeFileRestores) {
    FileBytes whole;
    AddIpCamera(whole);
    const std::vector<uint8_t> good = whole.bytes();
    // Returns a copy of the good file with one change applied, leaving `good` untouched for the
    // other cases.
    auto changed = [&](auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    struct Case {
        const char* what;
        std::optional<std::vector<uint8_t>> file;
        size_t restored;
    };
    // Any size other than 8 + n * 54804, a change to the last magic byte or a version of 2 fails
    // the whole load.
    const Case cases[] = {
        {"whole", good, 1},
        {"missing", std::nullopt, 0},
        {"empty", std::vector<uint8_t>{}, 0},
        {"shorter than the header", std::vector<uint8_t>(good.begin(), good.begin() + 7), 0},
        {"one byte over", changed([](auto& b) { b.push_back(0); }), 0},
        {"one byte short", changed([](auto& b) { b.pop_back(); }), 0},
        {"wrong magic", changed([](auto& b) { b[3] = 'X'; }), 0},
        {"version 2", changed([](auto& b) { b[4] = 2; }), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (void)RemoveFile(DeviceListFile::Path());  // a case without a file needs none there
        if (c.file) WriteBytes(DeviceListFile::Path(), *c.file);
        // Pre-sized to three so the size check proves that Load replaces the contents, and empties
        // them on failure.
        std::vector<DeviceSettings> records(3);
        EXPECT_EQ(DeviceListFile::Load(records), c.restored ? 1 : 0);
        EXPECT_EQ(records.size(), c.restored);
        // The file has 0xABABABAB in the reserved field, but loading always yields zeros there.
        for (const DeviceSettings& record : records) {
            EXPECT_EQ(std::vector<uint8_t>(record.Bytes() + 1288, record.Bytes() + 1292),
                      std::vector<uint8_t>(4, 0));  // the reserved field reads as zero
        }

        // A fresh window per case restores from whatever file the case left.
        MainWindow window;
        window.RestoreDevices();
        EXPECT_EQ(Names(window.GetDeviceList()).size(), c.restored);
    }
}

TEST_F(DeviceListFileTest, AnEmptyListIsTheHeaderAlone) {
    ASSERT_EQ(DeviceListFile::Save(list()), 1);
    // An empty list saves just the eight header bytes: magic, then version 1 little-endian.
    EXPECT_EQ(ReadBytes(DeviceListFile::Path()), (std::vector<uint8_t>{'L', 'D', 'V', 'K', 1, 0, 0, 0}));
    std::vector<DeviceSettings> records(1);
    EXPECT_EQ(DeviceListFile::Load(records), 1);
    // Load returns 1 for a header with no records and clears the vector.
    EXPECT_TRUE(records.empty());
}

TEST_F(DeviceListFileTest, AFailedSaveLeavesTheOldFileByteForByte) {
    FileBytes file;
    AddIpCamera(file);
    AddIpCamera(file);
    WriteBytes(DeviceListFile::Path(), file.bytes());
    // Restoring twice appends the file's two records again, giving four devices.
    window_.RestoreDevices();
    window_.RestoreDevices();
    ASSERT_EQ(Names(list()).size(), 4u);
    {
        // Writes are capped at the header plus one record, so saving all four fails partway
        // through.
        FileSizeLimit fullDisk(kHeader + kRecord);  // room for the header and one record of four
        EXPECT_EQ(DeviceListFile::Save(list()), 0);
    }
    // The failed save must leave the original file untouched, reserved fields included, rather
    // than a truncated one.
    EXPECT_EQ(ReadBytes(DeviceListFile::Path()), file.bytes());
    // The config folder must hold only the list file afterwards.
    EXPECT_EQ(config_.Entries(), std::vector<std::string>{"DevList.db"});  // no temporary file stays behind
}

}  // namespace
}  // namespace kestrova
