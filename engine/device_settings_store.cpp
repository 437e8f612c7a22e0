/*
 * Gives a device's settings their accessors: the options, the schedule and the window fields each
 * sit in their own holder, options_, schedule_ and windowFields_, and every accessor here reaches
 * a field only inside one Read or Write call with a lambda. Integer setters store values as given,
 * except tolerance and sensitivity, which are clamped. Text getters copy into a caller's buffer
 * and return a length, and text setters cut their input to a bound first. WriteOptions and
 * ApplyOptions carry the options to and from a DeviceSettings record, the part of the settings
 * that Device::WriteSharedSettings and ApplySharedSettings share.
 */
#include "engine/device_settings_store.h"

#include <algorithm>

#include "engine/device_settings.h"
#include "platform/base/files.h"
#include "platform/base/text.h"

namespace kestrova {
namespace {

// Bounds a tolerance or sensitivity level to 0..10: 15 is stored as 10 and -3 as 0.
int ClampLevel(int level) {
    return std::clamp(level, 0, 10);
}

}  // namespace

// The pointer to member lets this one helper read any int32_t option; the value leaves the Read as
// an int.
int DeviceSettingsStore::ReadOption(int32_t DeviceOptions::*field) {
    return options_.Read([field](const DeviceOptions& options) { return options.*field; });
}

void DeviceSettingsStore::WriteOption(int32_t DeviceOptions::*field, int value) {
    options_.Write([field, value](DeviceOptions& options) { options.*field = value; });
}

// The action's value is the index into actions, so each named action pair below maps to one slot.
int DeviceSettingsStore::ReadAction(AlarmAction action) {
    return options_.Read([action](const DeviceOptions& options) { return options.actions[action]; });
}

void DeviceSettingsStore::WriteAction(AlarmAction action, int on) {
    options_.Write([action, on](DeviceOptions& options) { options.actions[action] = on; });
}

int DeviceSettingsStore::GetTolerance() {
    return ReadOption(&DeviceOptions::tolerance);
}
void DeviceSettingsStore::SetTolerance(int level) {
    WriteOption(&DeviceOptions::tolerance, ClampLevel(level));
}
int DeviceSettingsStore::GetSensitivity() {
    return ReadOption(&DeviceOptions::sensitivity);
}
void DeviceSettingsStore::SetSensitivity(int level) {
    WriteOption(&DeviceOptions::sensitivity, ClampLevel(level));
}
int DeviceSettingsStore::GetFrameSize() {
    return ReadOption(&DeviceOptions::frameSize);
}
// Unlike tolerance and sensitivity, this setter and the ones after it store the value as given.
void DeviceSettingsStore::SetFrameSize(int frameSize) {
    WriteOption(&DeviceOptions::frameSize, frameSize);
}
int DeviceSettingsStore::GetPhotoFormat() {
    return ReadOption(&DeviceOptions::photoFormat);
}
void DeviceSettingsStore::SetPhotoFormat(int format) {
    WriteOption(&DeviceOptions::photoFormat, format);
}
int DeviceSettingsStore::GetPhotoQuality() {
    return ReadOption(&DeviceOptions::photoQuality);
}
void DeviceSettingsStore::SetPhotoQuality(int quality) {
    WriteOption(&DeviceOptions::photoQuality, quality);
}
int DeviceSettingsStore::GetVideoCompression() {
    return ReadOption(&DeviceOptions::videoCompression);
}
void DeviceSettingsStore::SetVideoCompression(int compression) {
    WriteOption(&DeviceOptions::videoCompression, compression);
}
int DeviceSettingsStore::GetFlipVertical() {
    return ReadOption(&DeviceOptions::flipVertical);
}
void DeviceSettingsStore::SetFlipVertical(int flip) {
    WriteOption(&DeviceOptions::flipVertical, flip);
}
int DeviceSettingsStore::GetSendEmail() {
    return ReadOption(&DeviceOptions::sendEmail);
}
void DeviceSettingsStore::SetSendEmail(int on) {
    WriteOption(&DeviceOptions::sendEmail, on);
}
int DeviceSettingsStore::GetSmtpPort() {
    return ReadOption(&DeviceOptions::smtpPort);
}
void DeviceSettingsStore::SetSmtpPort(int port) {
    WriteOption(&DeviceOptions::smtpPort, port);
}
int DeviceSettingsStore::GetSmtpProtocol() {
    return ReadOption(&DeviceOptions::smtpProtocol);
}
void DeviceSettingsStore::SetSmtpProtocol(int protocol) {
    WriteOption(&DeviceOptions::smtpProtocol, protocol);
}
int DeviceSettingsStore::GetWebIndex() {
    return ReadOption(&DeviceOptions::webIndex);
}
void DeviceSettingsStore::SetWebIndex(int index) {
    WriteOption(&DeviceOptions::webIndex, index);
}

int DeviceSettingsStore::GetSaveFiles() {
    return ReadAction(kActionSave);
}
void DeviceSettingsStore::SetSaveFiles(int on) {
    WriteAction(kActionSave, on);
}
int DeviceSettingsStore::GetSavePhotos() {
    return ReadAction(kActionPhoto);
}
void DeviceSettingsStore::SetSavePhotos(int on) {
    WriteAction(kActionPhoto, on);
}
int DeviceSettingsStore::GetRecordVideo() {
    return ReadAction(kActionVideo);
}
void DeviceSettingsStore::SetRecordVideo(int on) {
    WriteAction(kActionVideo, on);
}
int DeviceSettingsStore::GetRecordAudio() {
    return ReadAction(kActionAudio);
}
void DeviceSettingsStore::SetRecordAudio(int on) {
    WriteAction(kActionAudio, on);
}
int DeviceSettingsStore::GetPlaySound() {
    return ReadAction(kActionPlaySound);
}
void DeviceSettingsStore::SetPlaySound(int on) {
    WriteAction(kActionPlaySound, on);
}
int DeviceSettingsStore::GetSoundKind() {
    return ReadAction(kActionSoundKind);
}
void DeviceSettingsStore::SetSoundKind(int kind) {
    WriteAction(kActionSoundKind, kind);
}
int DeviceSettingsStore::GetPreview() {
    return ReadAction(kActionPreview);
}
void DeviceSettingsStore::SetPreview(int on) {
    WriteAction(kActionPreview, on);
}
int DeviceSettingsStore::GetPreviewKind() {
    return ReadAction(kActionPreviewKind);
}
void DeviceSettingsStore::SetPreviewKind(int kind) {
    WriteAction(kActionPreviewKind, kind);
}
// The Run action's flag, not the path; the path is read by GetRunFilePath.
int DeviceSettingsStore::GetRunFile() {
    return ReadAction(kActionRun);
}
void DeviceSettingsStore::SetRunFile(int on) {
    WriteAction(kActionRun, on);
}

// A null buffer or a negative count still returns the length, so a caller can ask for the size
// first: a 40-character path with a count of 10 returns 40.
int DeviceSettingsStore::GetRunFilePath(wchar_t* buffer, int count) {
    return options_.Read([buffer, count](const DeviceOptions& options) {
        // The result is the whole length, whatever part of it fits the buffer.
        if (buffer != nullptr && count >= 0) CopyWide(options.runFilePath, buffer, size_t(count));
        return int(options.runFilePath.size());
    });
}

// The path is cut to kMaxRunFileChars before it is stored, and the stored length is returned, so a
// longer path returns kMaxRunFileChars.
int DeviceSettingsStore::SetRunFilePath(std::wstring_view path) {
    return options_.Write([path](DeviceOptions& options) {
        options.runFilePath.assign(path.substr(0, kMaxRunFileChars));
        return int(options.runFilePath.size());
    });
}

// Unlike GetRunFilePath, a null buffer or a negative count returns 0 rather than the length. The
// stored UTF-8 text is copied out under the Read and converted to UTF-16 outside it; the result is
// what CopyWide returns.
int DeviceSettingsStore::GetSmtpText(std::string DeviceOptions::*field, wchar_t* buffer, int count) {
    if (buffer == nullptr || count < 0) return 0;
    const std::wstring text =
        FromUtf8(options_.Read([field](const DeviceOptions& options) { return options.*field; }));
    return int(CopyWide(text, buffer, size_t(count)));
}

// The conversion into the stack buffer of kMaxSmtpTextBytes + 1 bytes runs before the Write, so
// only the assign happens inside it. The result counts the UTF-8 bytes stored, not characters.
int DeviceSettingsStore::SetSmtpText(std::string DeviceOptions::*field, std::wstring_view text) {
    char bytes[kMaxSmtpTextBytes + 1];
    const size_t n = ToUtf8Bounded(text, bytes, kMaxSmtpTextBytes);
    options_.Write([field, &bytes, n](DeviceOptions& options) { (options.*field).assign(bytes, n); });
    return int(n);
}

int DeviceSettingsStore::GetSmtpServer(wchar_t* buffer, int count) {
    return GetSmtpText(&DeviceOptions::smtpServer, buffer, count);
}
int DeviceSettingsStore::SetSmtpServer(std::wstring_view text) {
    return SetSmtpText(&DeviceOptions::smtpServer, text);
}
int DeviceSettingsStore::GetSmtpUser(wchar_t* buffer, int count) {
    return GetSmtpText(&DeviceOptions::smtpUser, buffer, count);
}
int DeviceSettingsStore::SetSmtpUser(std::wstring_view text) {
    return SetSmtpText(&DeviceOptions::smtpUser, text);
}
int DeviceSettingsStore::GetSmtpPassword(wchar_t* buffer, int count) {
    return GetSmtpText(&DeviceOptions::smtpPassword, buffer, count);
}
int DeviceSettingsStore::SetSmtpPassword(std::wstring_view text) {
    return SetSmtpText(&DeviceOptions::smtpPassword, text);
}
int DeviceSettingsStore::GetEmailSender(wchar_t* buffer, int count) {
    return GetSmtpText(&DeviceOptions::emailSender, buffer, count);
}
int DeviceSettingsStore::SetEmailSender(std::wstring_view text) {
    return SetSmtpText(&DeviceOptions::emailSender, text);
}
int DeviceSettingsStore::GetEmailRecipient(wchar_t* buffer, int count) {
    return GetSmtpText(&DeviceOptions::emailRecipient, buffer, count);
}
int DeviceSettingsStore::SetEmailRecipient(std::wstring_view text) {
    return SetSmtpText(&DeviceOptions::emailRecipient, text);
}

// The schedule flags are stored as given, with no clamping.
int DeviceSettingsStore::GetScheduleMonitoring() {
    return schedule_.Read([](const DeviceSchedule& schedule) { return schedule.monitoring; });
}

void DeviceSettingsStore::SetScheduleMonitoring(int on) {
    schedule_.Write([on](DeviceSchedule& schedule) { schedule.monitoring = on; });
}

int DeviceSettingsStore::GetScheduleStreaming() {
    return schedule_.Read([](const DeviceSchedule& schedule) { return schedule.streaming; });
}

void DeviceSettingsStore::SetScheduleStreaming(int on) {
    schedule_.Write([on](DeviceSchedule& schedule) { schedule.streaming = on; });
}

// A null grid does nothing; otherwise the whole WeekGrid is copied in one Read.
void DeviceSettingsStore::GetSchedule(WeekGrid* grid) {
    if (grid == nullptr) return;
    schedule_.Read([grid](const DeviceSchedule& schedule) { *grid = schedule.grid; });
}

void DeviceSettingsStore::SetSchedule(const WeekGrid* grid) {
    if (grid == nullptr) return;
    schedule_.Write([grid](DeviceSchedule& schedule) { schedule.grid = *grid; });
}

// The window handles live in windowFields_ together with the names and the storage folder.
HWND DeviceSettingsStore::GetDisplayWindow() {
    return windowFields_.Read([](const DeviceWindowFields& fields) { return fields.displayWindow; });
}

void DeviceSettingsStore::SetDisplayWindow(HWND window) {
    windowFields_.Write([window](DeviceWindowFields& fields) { fields.displayWindow = window; });
}

HWND DeviceSettingsStore::GetNotifyWindow() {
    return windowFields_.Read([](const DeviceWindowFields& fields) { return fields.notifyWindow; });
}

void DeviceSettingsStore::SetNotifyWindow(HWND window) {
    windowFields_.Write([window](DeviceWindowFields& fields) { fields.notifyWindow = window; });
}

std::wstring DeviceSettingsStore::GetStorageFolder() {
    return windowFields_.Read([](const DeviceWindowFields& fields) { return fields.storageFolder; });
}

// An empty folder is stored empty, without a slash; any other folder is given a trailing slash.
// The text is built before the Write and moved in.
void DeviceSettingsStore::SetStorageFolder(std::wstring_view folder) {
    std::wstring stored = folder.empty() ? std::wstring() : WithTrailingSlash(folder);
    windowFields_.Write([&stored](DeviceWindowFields& fields) { fields.storageFolder = std::move(stored); });
}

// An empty name returns 0 and leaves the buffer untouched, as do a null buffer and a negative
// count.
int DeviceSettingsStore::CopyName(const std::wstring& name, wchar_t* buffer, int count) {
    if (name.empty() || buffer == nullptr || count < 0) return 0;
    return int(CopyWide(name, buffer, size_t(count)));
}

// Keeps at most kMaxNameChars characters and returns the length kept.
int DeviceSettingsStore::StoreName(std::wstring& name, std::wstring_view text) {
    name.assign(text.substr(0, kMaxNameChars));
    return int(name.size());
}

// The display name and the device key share CopyName and StoreName, so both have the same bound
// and the same result for an empty name.
int DeviceSettingsStore::CopyDisplayName(wchar_t* buffer, int count) {
    return windowFields_.Read([buffer, count](const DeviceWindowFields& fields) {
        return CopyName(fields.displayName, buffer, count);
    });
}

int DeviceSettingsStore::StoreDisplayName(std::wstring_view text) {
    return windowFields_.Write(
        [text](DeviceWindowFields& fields) { return StoreName(fields.displayName, text); });
}

int DeviceSettingsStore::CopyDeviceKey(wchar_t* buffer, int count) {
    return windowFields_.Read([buffer, count](const DeviceWindowFields& fields) {
        return CopyName(fields.deviceKey, buffer, count);
    });
}

int DeviceSettingsStore::StoreDeviceKey(std::wstring_view text) {
    return windowFields_.Write(
        [text](DeviceWindowFields& fields) { return StoreName(fields.deviceKey, text); });
}

// A UTF-8 copy of the display name, made under the Read.
std::string DeviceSettingsStore::NameForLog() {
    return windowFields_.Read([](const DeviceWindowFields& fields) { return ToUtf8(fields.displayName); });
}

// Copies the options once and fills the record from the copy, outside any Write. Tolerance,
// sensitivity, frame size and the other options that have no field in the record are not written.
// The record cuts each SMTP text to 51 bytes and the run file to 1,000 characters.
void DeviceSettingsStore::WriteOptions(DeviceSettings& record) {
    const DeviceOptions options = CopyOptions();
    // The loop runs kActionCount times; the record writes nothing for an index outside 0..8.
    for (int i = 0; i < kActionCount; ++i) record.SetAction(size_t(i), options.actions[i]);
    record.SetRunFile(options.runFilePath);
    record.SetSendEmail(options.sendEmail);
    record.SetSmtpServer(options.smtpServer);
    record.SetSmtpPort(options.smtpPort);
    record.SetSmtpProtocol(options.smtpProtocol);
    record.SetSmtpUser(options.smtpUser);
    record.SetSmtpPassword(options.smtpPassword);
    record.SetEmailSender(options.emailSender);
    record.SetEmailRecipient(options.emailRecipient);
}

// All record fields are applied within one Write; options with no field in the record keep their
// values. The run path is cut again to kMaxRunFileChars.
void DeviceSettingsStore::ApplyOptions(const DeviceSettings& record) {
    options_.Write([&record](DeviceOptions& options) {
        for (int i = 0; i < kActionCount; ++i) options.actions[i] = record.GetAction(size_t(i));
        options.runFilePath = record.GetRunFile().substr(0, kMaxRunFileChars);
        options.sendEmail = record.GetSendEmail();
        options.smtpServer = record.GetSmtpServer();
        options.smtpPort = record.GetSmtpPort();
        options.smtpProtocol = record.GetSmtpProtocol();
        options.smtpUser = record.GetSmtpUser();
        options.smtpPassword = record.GetSmtpPassword();
        options.emailSender = record.GetEmailSender();
        options.emailRecipient = record.GetEmailRecipient();
    });
}

// Each holder is reset to its default in its own Write: schedule, then options, then window
// fields, which include the display name and the device key.
void DeviceSettingsStore::ResetStoredFields() {
    schedule_.Write([](DeviceSchedule& schedule) { schedule = DeviceSchedule{}; });
    options_.Write([](DeviceOptions& options) { options = DeviceOptions{}; });
    windowFields_.Write([](DeviceWindowFields& fields) { fields = DeviceWindowFields{}; });
}

}  // namespace kestrova
