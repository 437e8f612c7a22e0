#pragma once
// The abstract device: everything a camera or microphone has apart from its capture machinery. Its fields are
// grouped by the lock that guards them; other threads reach them only through the accessors, each under its
// group's lock. The kinds (engine/ipcam, engine/usbcam, engine/mic) derive from it and fill the frame.
//
// Lock order. A thread that holds one of these locks takes only locks further down the list:
//   recording lock   (build, teardown, start and stop of the recording graph)
//   detection lock   (the masks)
//   frame lock       (the frame store's, engine/frame_store.h; held for a whole detection pass)
//   snapshot lock    (the frame store's web snapshot file; never taken with the frame lock)
//   settings lock    (the settings store's, engine/device_settings_store.h)
// The state lock, the store's window and schedule locks and the locks of the schedule and alarm threads
// (engine/device_workers.h) are leaves: nothing else is taken while one is held (SetState reads the notify
// window before it takes the state lock). No lock is held while a worker is joined, except the alarm
// thread's, whose thread takes it no more once it has cleared its running flag.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/captured_frame.h"
#include "engine/device_frames.h"
#include "engine/device_messages.h"
#include "engine/device_settings_store.h"
#include "engine/device_workers.h"
#include "engine/frame_output.h"
#include "engine/grids.h"
#include "engine/motion_detection.h"
#include "engine/photo_format.h"
#include "engine/scaled_frame.h"
#include "platform/base/lock.h"
#include "platform/base/thread.h"
#include "platform/imaging/bitmap.h"
#include "platform/ui/types.h"

namespace kestrova {

class DeviceSettings;

enum DeviceType : int32_t {
    kDeviceIpCamera = 0,
    kDeviceUsbCamera = 1,
    kDeviceMicrophone = 2,
};

enum DeviceState : int32_t {
    kStatePowered = 0x01,
    kStateMonitoring = 0x02,
    kStateAlarm = 0x04,
    kStatePublished = 0x08,
    kStateRecording = 0x10,
    kStateMaskSet = 0x20,
    kStateScheduleRunning = 0x40,
};

// Frame sizes in bytes of a 24-bit frame.
inline constexpr int32_t kFrameBytes320x240 = 320 * 240 * 3;
inline constexpr int32_t kFrameBytes640x480 = 640 * 480 * 3;
inline constexpr int32_t kFrameBytes480x360 = 480 * 360 * 3;  // the microphone's level picture

// The creation record a kind's Init takes; each kind derives its own (IpCameraParams, UsbCameraParams,
// MicrophoneParams).
struct DeviceParams {
    virtual ~DeviceParams() = default;
};

// The recording graph's slots. Its recorders (engine/video_recording.cpp, engine/audio_recording.cpp) define
// it; the device only holds it, through a pointer that needs no definition to be released.
struct RecordingGraph;
class RecordingGraphBuilder;

// The stored settings, the schedule, the names and windows are the settings store's; their accessors are
// the device's through it (device->GetTolerance()). The frame is the frame store's, reached likewise
// (device->NoteShown()) or through `frames_`.
class Device : public DeviceSettingsStore, public DeviceFrames {
public:
    virtual ~Device();  // not copyable, as its store is not

    // The twenty operations every kind implements, in this order.
    virtual int GetType() = 0;
    virtual int Init(const DeviceParams* params) = 0;
    virtual void GetSettings(DeviceSettings& record) = 0;
    virtual void SetSettings(const DeviceSettings& record) = 0;
    [[nodiscard]] virtual int Start() = 0;
    [[nodiscard]] virtual int Stop() = 0;
    virtual int GetFriendlyName(wchar_t* buffer, int count) = 0;
    virtual int SetFriendlyName(std::wstring_view text) = 0;
    virtual int GetDeviceKey(wchar_t* buffer, int count) = 0;
    virtual int SetDeviceKey(std::wstring_view text) = 0;
    [[nodiscard]] virtual int HandleGraphEvents() = 0;
    [[nodiscard]] virtual int PanLeft(int start, int milliseconds) = 0;
    [[nodiscard]] virtual int PanRight(int start, int milliseconds) = 0;
    [[nodiscard]] virtual int TiltUp(int start, int milliseconds) = 0;
    [[nodiscard]] virtual int TiltDown(int start, int milliseconds) = 0;
    virtual int GetBrightness(int useDefault) = 0;
    [[nodiscard]] virtual int SetBrightness(int level, int useDefault) = 0;
    virtual int GetContrast(int useDefault) = 0;
    [[nodiscard]] virtual int SetContrast(int level, int useDefault) = 0;
    [[nodiscard]] virtual int ShowPropertyPages(HWND owner) = 0;

    // The web index (0 not published, -1 to be published, 1..n on the web page), set with the web snapshot
    // that goes with it: the file of an index the device leaves is removed (engine/frame_store.h). In place
    // of the settings store's setter, which would leave that file behind.
    void SetWebIndex(int index) { frames_.SetWebIndex(index); }

    // Marks and the list link; user-interface thread only, no lock.
    int32_t GetDeletedMark() const { return deletedMark_; }
    void SetDeletedMark(int32_t mark) { deletedMark_ = mark; }
    int32_t GetSavedMark() const { return savedMark_; }
    void SetSavedMark(int32_t mark) { savedMark_ = mark; }
    Device* GetNext() const { return next_; }
    void SetNext(Device* next) { next_ = next; }

    // State: with mask 0 the whole word, otherwise 1 when any bit of the mask is set.
    int GetState(int32_t mask);
    // Sets or clears the bits and posts kind 2 with them, also when nothing changed.
    void SetStateBits(int32_t bits);
    void ClearStateBits(int32_t bits);
    // The same by a flag: sets the bits when `on` is non-zero, clears them otherwise.
    void SetState(int32_t bits, int on);

    // Copies the motion and privacy masks into whichever buffer is given.
    void GetMasks(MaskGrid* motion, MaskGrid* privacy);
    // Stores the given masks; the ignore mask becomes the motion mask ORed with the privacy mask.
    void SetMasks(const MaskGrid* motion, const MaskGrid* privacy);

    // Frame output, forwarded to the frame store (engine/frame_store.h); DeviceFrames offers the rest.
    // Draws the current frame stretched (halftone) into `rect` of `dc`; nothing without a frame. Returns 1.
    int DrawFrame(HDC dc, const RECT& rect) {
        frames_.DrawFrame(dc, rect);
        return 1;
    }
    // Saves the current frame: format 1 JPEG of `quality`, any other PNG, replacing a file that exists. 1 on
    // success; 0 when there is no frame (nothing is written), no encoder is found or the save fails.
    [[nodiscard]] int SaveFrame(std::wstring_view path, int format, int quality) {
        return SaveFrameAs(path, PhotoFormatFromStored(format), quality) == FrameSave::kSaved ? 1 : 0;
    }
    // Copies the current frame when its byte size is `size` (230,400 or 921,600). Without a frame the
    // buffer's first `size` bytes are zeroed and 0 returned; a frame of another size copies nothing and
    // returns 0.
    [[nodiscard]] int CopyFrame(uint8_t* buffer, int size, imaging::BitmapInfo* header) {
        return frames_.CopyFrame(buffer, size, header);
    }

    // Detection, alarm and schedule workers.
    int StartDetection();
    int StopDetection();
    int TriggerAlarm();
    int StopAlarm();
    int StartSchedule();
    int StopSchedule();

    // Recording (engine/video_recording.cpp, engine/audio_recording.cpp): build (1) or tear down (0) the
    // recording graph, and start (1) or stop (0) a recording into it. Each forwards to a named form below.
    [[nodiscard]] int BuildVideoGraph(int build);
    [[nodiscard]] int RecordVideo(int start);
    [[nodiscard]] int BuildAudioGraph(int build);
    [[nodiscard]] int RecordAudio(int start);
    // The named forms. A device has one recording graph, built for video (cameras) or sound (microphones);
    // tearing it down and stopping its recording are the same for both. 1 on success; building or starting
    // what already runs is a success, and so is stopping what does not record.
    [[nodiscard]] int BuildVideoRecordingGraph();
    [[nodiscard]] int BuildAudioRecordingGraph();
    [[nodiscard]] int TearDownRecordingGraph();  // 0 when there was no graph or it would not stop
    [[nodiscard]] int StartVideoRecording();
    [[nodiscard]] int StartAudioRecording();
    [[nodiscard]] int StopRecording();

protected:
    explicit Device(int32_t type);
    // The store names the device in its log lines and posts its frame notifications.
    friend class FrameStore;

    // Shared parts of the kinds' operations.
    // The record fields all kinds share: the action flags, the file to run, Send an email and the six SMTP
    // fields; with `masks`, also the motion and privacy masks (cameras).
    void WriteSharedSettings(DeviceSettings& record, bool masks);
    void ApplySharedSettings(const DeviceSettings& record, bool masks);
    // Puts every base field and every field of the settings store back to its default (the kinds' Init starts
    // from here).
    void ResetBaseFields();
    // The order a kind's destructor runs before the kind's members go: schedule worker, recording, the kind's
    // Stop, detection (with the recording graph it built), alarm.
    void ShutDown();

    // Posts WM_DEVICE_NOTIFY to `window` (nothing when it is null); with `withinMs`, unhurried: the window's
    // thread may take it up to that long later, with whatever wakes it first.
    void Notify(HWND window, uint16_t kind, uint16_t argument, uint32_t withinMs = 0);

    // The frame lock and what it guards are the frame store's (`frames_`, engine/frame_store.h).

    // State lock.
    CriticalSection stateLock_;
    int32_t state_ = 0;

    // Detection lock.
    CriticalSection detectionLock_;
    Worker detectionWorker_;
    int32_t detectionRunning_ = 0;
    MaskGrid motionMask_{};
    MaskGrid ignoreMask_{};

    // The alarm thread, with its own lock.
    AlarmThread alarm_;

    // The recording graph's slots, under their own lock (taken by build, teardown and both recorders).
    CriticalSection recordingLock_;
    std::shared_ptr<RecordingGraph> recording_;

    // The schedule worker and its running flag, with their own lock.
    WorkerThread scheduleThread_;

    // User-interface thread only.
    const int32_t type_;

private:
    // What the state setters share: the change under the state lock and its notification.
    void ChangeState(int32_t bits, bool on);

    [[nodiscard]] int BuildRecordingGraph(RecordingGraphBuilder& builder);
    [[nodiscard]] int StartRecording(std::wstring_view kind, std::wstring_view extension);

    // The detection worker's loop, and the pass of a camera's worker in it.
    void RunDetection(StopFlag& stop, bool microphone);
    void PostMotionLevel(HWND window);
    void RunAlarmActions(StopFlag& stop);
    void RunSchedule(StopFlag& stop);

    int32_t deletedMark_ = 0;
    int32_t savedMark_ = 0;
    Device* next_ = nullptr;
};

}  // namespace kestrova
