/*
 * Turns the device list to and from its file image. Load checks the header and size, then passes
 * each fixed-size record, with its reserved bytes zeroed, to DeviceSettings::Load. Contents builds
 * the image: header, then the kept records, then the listed devices' records placed from the end
 * backwards. Write stores the image atomically with a sync to disk, and Save chains Contents and
 * Write.
 */
#include "app/device_list_file.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/device.h"
#include "engine/device_list.h"
#include "platform/base/files.h"
#include "platform/base/log.h"

namespace kestrova {
namespace {

constexpr size_t kRecordSize = DeviceSettings::kSize;
constexpr size_t kReservedSize = 4;

// Little-endian on any host: byte i holds bits 8i to 8i+7, so the version 1 is stored as 01 00 00
// 00.
void PutInt32(uint8_t* at, int32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(uint32_t(value) >> (8 * i));
}

int32_t GetInt32(const uint8_t* at) {
    return int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
}

bool HeaderIsRight(const std::vector<uint8_t>& bytes) {
    // The size test runs first, so memcmp and GetInt32 only read within the first 8 bytes once
    // they exist. An image of 8 + 2 x kRecordSize bytes passes the size test; one byte more fails
    // it.
    return bytes.size() >= DeviceListFile::kHeaderSize &&
           (bytes.size() - DeviceListFile::kHeaderSize) % kRecordSize == 0 &&
           std::memcmp(bytes.data(), DeviceListFile::kMagic, sizeof DeviceListFile::kMagic) == 0 &&
           GetInt32(bytes.data() + 4) == DeviceListFile::kVersion;
}

}  // namespace

std::wstring DeviceListFile::Path() {
    return ConfigFolder() + L"DevList.db";
}

int DeviceListFile::Load(std::vector<DeviceSettings>& records) {
    records.clear();
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(Path(), bytes) || !HeaderIsRight(bytes)) return 0;
    const size_t count = (bytes.size() - kHeaderSize) / kRecordSize;
    records.resize(count);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* record = bytes.data() + kHeaderSize + i * kRecordSize;
        // Only the local copy is changed, never the file.
        std::memset(record + DeviceSettings::kReservedOffset, 0, kReservedSize);
        (void)records[i].Load(record, kRecordSize);  // refuses only a size other than a record's
    }
    return 1;
}

std::vector<uint8_t> DeviceListFile::Contents(const DeviceList& list,
                                              const std::vector<DeviceSettings>& kept) {
    size_t listed = 0;
    for (Device* device = list.GetHead(); device != nullptr; device = device->GetNext()) ++listed;

    std::vector<uint8_t> bytes(kHeaderSize + (kept.size() + listed) * kRecordSize);
    std::memcpy(bytes.data(), kMagic, sizeof kMagic);
    PutInt32(bytes.data() + 4, kVersion);
    for (size_t i = 0; i < kept.size(); ++i) {
        uint8_t* at = bytes.data() + kHeaderSize + i * kRecordSize;
        std::memcpy(at, kept[i].Bytes(), kRecordSize);
        std::memset(at + DeviceSettings::kReservedOffset, 0, kReservedSize);
    }
    // The head is the newest device: it goes last. Each record starts zeroed, and no kind writes the
    // reserved field, so it is stored as zero.
    size_t slot = kept.size() + listed;
    auto record = std::make_unique<DeviceSettings>();
    for (Device* device = list.GetHead(); device != nullptr; device = device->GetNext()) {
        *record = DeviceSettings();
        device->GetSettings(*record);
        std::memcpy(bytes.data() + kHeaderSize + --slot * kRecordSize, record->Bytes(), kRecordSize);
    }
    return bytes;
}

int DeviceListFile::Write(const std::vector<uint8_t>& contents) {
    if (WriteFileAtomic(Path(), contents.data(), contents.size(), Durability::SyncToDisk)) return 1;
    LogError("device list", "DevList.db could not be written (" + SystemErrorText(errno) +
                                "); the saved list stays as it was");
    return 0;
}

int DeviceListFile::Save(const DeviceList& list, const std::vector<DeviceSettings>& kept) {
    return Write(Contents(list, kept));
}

}  // namespace kestrova
