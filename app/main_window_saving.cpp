// Keeping "Settings.ini" and "DevList.db" in step with what the user changes while the program runs, not
// only at a clean exit: after a crash or a power cut the program comes back as it was last set.
#include <utility>
#include <vector>

#include "app/device_list_file.h"
#include "app/main_window.h"
#include "engine/device.h"
#include "platform/base/log.h"

namespace kestrova {

void MainWindow::NoteLoadedState() {
    savedSettings_ = settings_;
    savedStorageFolder_ = storageFolder_;
    // The file holds the list as restored as far as it matters: a camera that was not attached stays out
    // of the list either way, and the cameras added beside it are added again at the next start.
    if (settings_.saveDevListOnExit) savedList_ = DeviceListFile::Contents(devices_, KeptRecords());
}

void MainWindow::SaveChanges() {
    // Settings first: they may have just turned the saving of the list on.
    if (!(settings_ == savedSettings_) || storageFolder_ != savedStorageFolder_) SaveSettings();
    if (!settings_.saveDevListOnExit) return;
    // Comparing the whole contents costs a copy of each record; it spares the disk a write after every
    // command that changed nothing kept.
    std::vector<uint8_t> contents = DeviceListFile::Contents(devices_, KeptRecords());
    if (contents == savedList_) return;
    // A write that failed is not tried again until something changes: the failure is logged once.
    DeviceListFile::Write(contents);
    savedList_ = std::move(contents);
}

void MainWindow::SaveSettings() {
    if (!settings_.Save(storageFolder_)) LogError("settings", "Settings.ini could not be written");
    savedSettings_ = settings_;
    savedStorageFolder_ = storageFolder_;
}

void MainWindow::SaveDeviceList() {
    savedList_ = DeviceListFile::Contents(devices_, KeptRecords());
    DeviceListFile::Write(savedList_);
}

std::vector<DeviceSettings> MainWindow::KeptRecords() const {
    std::vector<DeviceSettings> kept;
    for (const DeviceSettings& record : absentMicrophones_) {
        if (devices_.FindByKey(record.GetDeviceKey()) == nullptr) kept.push_back(record);
    }
    return kept;
}

}  // namespace kestrova
