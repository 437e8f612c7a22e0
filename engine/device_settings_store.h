#pragma once
// A device's settings store: the fields a device keeps and stores, with their defaults, in three groups, each
// behind its own lock.
//
//   settings lock  DeviceOptions: the alarm actions, the file to run, the e-mail settings, the photo and
//                  video options, Tolerance, Sensitivity and the web index. The user-interface thread writes
//                  them (the settings windows, SetSettings); the detection, alarm and capture threads read
//                  them.
//   schedule lock  DeviceSchedule: written by the schedule window, read by the schedule worker as it starts.
//   window lock    DeviceWindowFields: the display name, the device key, the display and notify windows and
//                  the storage folder. The creator sets them before any worker starts; every worker reads
//                  them.
//
// Every function here may be called on any thread. Each takes one of the three locks for its own step and
// calls out to nothing while it holds it, so the three are leaves: a caller may hold any other lock of the
// device, and no thread ever holds two of these. A reader that needs several fields of one group consistent
// takes a copy of the whole group (CopyOptions, CopySchedule, CopyWindowFields).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/grids.h"
#include "platform/base/guarded.h"
#include "platform/ui/types.h"

namespace kestrova {

class DeviceSettings;

// The nine alarm action flags, in the order they are kept and stored.
enum AlarmAction : int {
    kActionSave = 0,  // master switch of Photo, Video and Audio
    kActionPhoto,
    kActionVideo,
    kActionAudio,
    kActionPlaySound,
    kActionSoundKind,  // 1 "alarm_sirene.wav", any other value "alarm_beep.wav"
    kActionPreview,
    kActionPreviewKind,  // 0 popup, 1 fullscreen
    kActionRun,
    kActionCount,
};

inline constexpr std::array<int32_t, kActionCount> kDefaultActions = {1, 1, 0, 1, 1, 1, 0, 0, 0};

// Text limits of the device's fields, in characters (wide) or bytes (UTF-8), without the terminator.
inline constexpr size_t kMaxNameChars = 255;
inline constexpr size_t kMaxRunFileChars = 1000;
inline constexpr size_t kMaxSmtpTextBytes = 51;

// The device's options with their defaults: the fields of the settings lock.
struct DeviceOptions {
    std::array<int32_t, kActionCount> actions = kDefaultActions;
    std::wstring runFilePath;  // at most 1,000 characters
    int32_t sendEmail = 0;
    std::string smtpServer;  // UTF-8, at most 51 bytes, like the four texts below
    int32_t smtpPort = 0;
    int32_t smtpProtocol = 0;
    std::string smtpUser;
    std::string smtpPassword;
    std::string emailSender;
    std::string emailRecipient;
    int32_t photoFormat = 0;
    int32_t videoCompression = 0;
    int32_t photoQuality = 70;
    int32_t flipVertical = 0;
    int32_t frameSize = 2;
    int32_t tolerance = 5;
    int32_t sensitivity = 5;
    int32_t webIndex = 0;

    bool operator==(const DeviceOptions&) const = default;
};

// The schedule the schedule worker follows: the fields of the schedule lock.
struct DeviceSchedule {
    int32_t monitoring = 0;
    int32_t streaming = 0;
    WeekGrid grid{};

    bool operator==(const DeviceSchedule&) const = default;
};

// The names, windows and storage folder of a device: the fields of the window lock.
struct DeviceWindowFields {
    std::wstring displayName;  // at most 255 characters
    std::wstring deviceKey;    // at most 255 characters
    HWND displayWindow = nullptr;
    HWND notifyWindow = nullptr;
    std::wstring storageFolder;  // empty, or ending in "/"

    bool operator==(const DeviceWindowFields&) const = default;
};

class DeviceSettingsStore {
public:
    DeviceSettingsStore() = default;
    DeviceSettingsStore(const DeviceSettingsStore&) = delete;
    DeviceSettingsStore& operator=(const DeviceSettingsStore&) = delete;

    // Settings accessors (settings lock).
    int GetTolerance();
    void SetTolerance(int level);  // clamped to 0..10
    int GetSensitivity();
    void SetSensitivity(int level);  // clamped to 0..10
    int GetFrameSize();              // 1 = 320 x 240, 2 = 640 x 480
    void SetFrameSize(int frameSize);
    int GetPhotoFormat();  // the stored value: PhotoFormatFromStored names it
    void SetPhotoFormat(int format);
    int GetPhotoQuality();
    void SetPhotoQuality(int quality);
    int GetVideoCompression();  // 0 High, 1 Medium, 2 uncompressed
    void SetVideoCompression(int compression);
    int GetFlipVertical();
    void SetFlipVertical(int flip);
    // The alarm actions: SetRecordVideo(0) turns the Video action off, unlike Device::RecordVideo(0), which
    // stops a recording.
    int GetSaveFiles();
    void SetSaveFiles(int on);
    int GetSavePhotos();
    void SetSavePhotos(int on);
    int GetRecordVideo();
    void SetRecordVideo(int on);
    int GetRecordAudio();
    void SetRecordAudio(int on);
    int GetPlaySound();
    void SetPlaySound(int on);
    int GetSoundKind();
    void SetSoundKind(int kind);
    int GetPreview();
    void SetPreview(int on);
    int GetPreviewKind();
    void SetPreviewKind(int kind);
    int GetRunFile();
    void SetRunFile(int on);
    // Copies at most `count` characters and a terminator (the buffer holds count + 1); returns the stored
    // length.
    int GetRunFilePath(wchar_t* buffer, int count);
    // Stores at most 1,000 characters; returns the stored length.
    int SetRunFilePath(std::wstring_view path);
    int GetSendEmail();
    void SetSendEmail(int on);
    // The five e-mail texts, kept as UTF-8 of at most 51 bytes. The getters convert to wide text, at most
    // `count` characters and a terminator, and return the wide length; the setters return the stored bytes.
    int GetSmtpServer(wchar_t* buffer, int count);
    int SetSmtpServer(std::wstring_view text);
    int GetSmtpUser(wchar_t* buffer, int count);
    int SetSmtpUser(std::wstring_view text);
    int GetSmtpPassword(wchar_t* buffer, int count);
    int SetSmtpPassword(std::wstring_view text);
    int GetEmailSender(wchar_t* buffer, int count);
    int SetEmailSender(std::wstring_view text);
    int GetEmailRecipient(wchar_t* buffer, int count);
    int SetEmailRecipient(std::wstring_view text);
    int GetSmtpPort();
    void SetSmtpPort(int port);
    int GetSmtpProtocol();  // 0 TLS (STARTTLS), 1 SSL
    void SetSmtpProtocol(int protocol);
    int GetWebIndex();  // 0 not published, -1 to be published, 1..n on the web page
    void SetWebIndex(int index);

    // Schedule accessors (schedule lock).
    int GetScheduleMonitoring();
    void SetScheduleMonitoring(int on);
    int GetScheduleStreaming();
    void SetScheduleStreaming(int on);
    void GetSchedule(WeekGrid* grid);        // null does nothing
    void SetSchedule(const WeekGrid* grid);  // null does nothing

    // Window-lock fields the creator sets before any worker starts.
    HWND GetDisplayWindow();
    void SetDisplayWindow(HWND window);
    HWND GetNotifyWindow();
    void SetNotifyWindow(HWND window);
    std::wstring GetStorageFolder();
    void SetStorageFolder(std::wstring_view folder);  // a trailing "/" is added when missing

    // Copies of a whole group, taken under its lock in one step.
    DeviceOptions CopyOptions() const { return options_.Get(); }
    DeviceSchedule CopySchedule() const { return schedule_.Get(); }
    DeviceWindowFields CopyWindowFields() const { return windowFields_.Get(); }

protected:
    // Not destroyed through the store: a device owns it as its base.
    ~DeviceSettingsStore() = default;

    // The device list's name rules: empty gives 0 and leaves the buffer alone; otherwise at most `count`
    // characters and a terminator, returning the copied length.
    int CopyDisplayName(wchar_t* buffer, int count);
    int StoreDisplayName(std::wstring_view text);  // cut at 255 characters; returns the stored length
    int CopyDeviceKey(wchar_t* buffer, int count);
    int StoreDeviceKey(std::wstring_view text);
    // The display name in UTF-8, to say in a log line which device met a failure.
    std::string NameForLog();

    // The stored options every kind shares: the action flags, the file to run, Send an email and the six
    // SMTP fields. A file to run longer than 1,000 characters is cut.
    void WriteOptions(DeviceSettings& record);
    void ApplyOptions(const DeviceSettings& record);

    // Puts every field of the three groups back to its default.
    void ResetStoredFields();

private:
    int ReadOption(int32_t DeviceOptions::*field);
    void WriteOption(int32_t DeviceOptions::*field, int value);
    int ReadAction(AlarmAction action);
    void WriteAction(AlarmAction action, int on);
    int GetSmtpText(std::string DeviceOptions::*field, wchar_t* buffer, int count);
    int SetSmtpText(std::string DeviceOptions::*field, std::wstring_view text);
    static int CopyName(const std::wstring& name, wchar_t* buffer, int count);
    static int StoreName(std::wstring& name, std::wstring_view text);

    Guarded<DeviceOptions> options_;
    Guarded<DeviceSchedule> schedule_;
    Guarded<DeviceWindowFields> windowFields_;
};

}  // namespace kestrova
