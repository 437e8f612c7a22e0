#pragma once
// The abstract device: everything a camera or microphone has apart from its capture machinery. Its fields are
// grouped by the lock that guards them; other threads reach them only through the accessors, each under its
// group's lock. The kinds (engine/ipcam, engine/usbcam, engine/mic) derive from it and fill the frame.
//
// Lock order. A thread that holds one of these locks takes only locks further down the list:
//   recording lock   (build, teardown, start and stop of the recording graph)
//   detection lock   (the masks)
//   frame lock       (the frame, held for a whole detection pass)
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
// the device's through it (device->GetTolerance()).
class Device : public DeviceSettingsStore {
public:
    virtual ~Device();  // not copyable, as its store is not

    // The twenty operations every kind implements, in this order.
    virtual int GetType() = 0;
    virtual int Init(const DeviceParams* params) = 0;
    virtual void GetSettings(DeviceSettings& record) = 0;
    virtual void SetSettings(const DeviceSettings& record) = 0;
    virtual int Start() = 0;
    virtual int Stop() = 0;
    virtual int GetFriendlyName(wchar_t* buffer, int count) = 0;
    virtual int SetFriendlyName(std::wstring_view text) = 0;
    virtual int GetDeviceKey(wchar_t* buffer, int count) = 0;
    virtual int SetDeviceKey(std::wstring_view text) = 0;
    virtual int HandleGraphEvents() = 0;
    virtual int PanLeft(int start, int milliseconds) = 0;
    virtual int PanRight(int start, int milliseconds) = 0;
    virtual int TiltUp(int start, int milliseconds) = 0;
    virtual int TiltDown(int start, int milliseconds) = 0;
    virtual int GetBrightness(int useDefault) = 0;
    virtual int SetBrightness(int level, int useDefault) = 0;
    virtual int GetContrast(int useDefault) = 0;
    virtual int SetContrast(int level, int useDefault) = 0;
    virtual int ShowPropertyPages(HWND owner) = 0;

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

    // Frame output.
    // Draws the current frame stretched (halftone) into `rect` of `dc`; nothing without a frame. Returns 1.
    int DrawFrame(HDC dc, const RECT& rect);
    // Saves the current frame: format 1 JPEG of `quality`, any other PNG, replacing a file that exists. 1 on
    // success; 0 when there is no frame (nothing is written), no encoder is found or the save fails.
    int SaveFrame(std::wstring_view path, int format, int quality);
    // The same, telling why a save failed.
    FrameSave SaveFrameAs(std::wstring_view path, PhotoFormat format, int quality);
    // Copies the current frame when its byte size is `size` (230,400 or 921,600). Without a frame the
    // buffer's first `size` bytes are zeroed and 0 returned; a frame of another size copies nothing and
    // returns 0.
    int CopyFrame(uint8_t* buffer, int size, imaging::BitmapInfo* header);
    // A window that shows every frame of the device (the display's tiles, the popup and fullscreen views) says
    // so whenever it learns of a frame or draws one: for the next second the device decodes each frame as it
    // arrives, on its capture thread, so that painting finds it decoded. Any thread.
    void NoteShown();
    // Whether a window said so within the last second.
    bool IsShown() const;
    // Whether there is a frame to draw (a JPEG not decoded yet counts). Any thread; takes the frame lock.
    bool HasFrame();
    // Counts the frames the device made, so that a window sees whether its picture changed since it drew it
    // (a stopped capture's dropped frame and a microphone's new level count too). Any thread.
    uint64_t FrameNumber() const { return frameNumber_.load(std::memory_order_relaxed); }

    // Detection, alarm and schedule workers.
    int StartDetection();
    int StopDetection();
    int TriggerAlarm();
    int StopAlarm();
    int StartSchedule();
    int StopSchedule();

    // Recording (engine/video_recording.cpp, engine/audio_recording.cpp): build (1) or tear down (0) the
    // recording graph, and start (1) or stop (0) a recording into it. Each forwards to a named form below.
    int BuildVideoGraph(int build);
    int RecordVideo(int start);
    int BuildAudioGraph(int build);
    int RecordAudio(int start);
    // The named forms. A device has one recording graph, built for video (cameras) or sound (microphones);
    // tearing it down and stopping its recording are the same for both. 1 on success; building or starting
    // what already runs is a success, and so is stopping what does not record.
    int BuildVideoRecordingGraph();
    int BuildAudioRecordingGraph();
    int TearDownRecordingGraph();  // 0 when there was no graph or it would not stop
    int StartVideoRecording();
    int StartAudioRecording();
    int StopRecording();

protected:
    explicit Device(int32_t type);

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

    // The one way a kind makes a new current frame, on its capture thread, without the frame lock. Pixels are
    // stored at once with the privacy cells black; a JPEG replaces the kept one and is decoded when the frame
    // is next read (at once while the device is shown). Then the web snapshot is written when one is due, and
    // kind 1 is posted to `notifyWindow` for every frame, also for a JPEG that will turn out not to decode.
    void PublishFrame(const CapturedFrame& frame, HWND notifyWindow);
    // Frees the current frame and the kept pictures (a capture that ends).
    void DropFrame();

    // Frame-lock helpers, called with the frame lock held.
    // Makes the newest JPEG the current frame, once, before a reader looks at the frame. A JPEG that does not
    // decode is dropped and the one received before it becomes the frame; when that does not decode either
    // (or there is none), there is no frame until the next good one.
    void DecodeKeptJpeg();
    // Paints black every block of the current frame whose privacy cell is set.
    void BlackOutPrivacyCells();
    // Counts a new current frame (FrameNumber).
    void NoteFrameChanged() { frameNumber_.fetch_add(1, std::memory_order_relaxed); }
    // The newest JPEG decoded at the scale that shows it `width` x `height`, for drawing; null when the frame
    // is drawn from the whole frame instead: it is decoded whole already, the drawing needs it whole, or the
    // JPEG does not decode scaled (the whole decode then drops it as any reader would).
    const ScaledFrame* ScaledFrameToDraw(int width, int height);
    // Decodes the newest JPEG at `eighths` / 8 into the scaled frame; false when it does not decode.
    bool DecodeScaledKeptJpeg(int eighths);
    // A shown device's capture thread decodes each JPEG as it arrives: at the largest scale a window drew it
    // at lately, or whole when `wholeNeeded` (the web snapshot is due), a reader took a whole frame lately, a
    // window draws it whole or none drew it yet.
    void DecodeShownJpeg(bool wholeNeeded);
    // Motion detection's sample of the current frame, and the byte size of that frame. A JPEG that nobody has
    // decoded is sampled where it lies, without making the frame, and stays to be decoded for the frame's
    // readers; one that cannot be sampled so is decoded (or dropped) as any reader would. False without a frame.
    bool SampleCurrentFrame(MotionSample& sample, int32_t* frameBytes);
    // Decides whether a web snapshot is due now; when it is, notes the time and returns the web index, else
    // 0.
    int TakeWebSnapshotTurn();
    // Called without the frame lock after TakeWebSnapshotTurn gave `webIndex`: writes the frame as JPEG of
    // quality 70 to "<storage>Server/<webIndex>.jpg", replacing the old file in one step. The first failure
    // after a success is logged, not every one of a failing disk's once a second.
    void WriteWebSnapshot(int webIndex);
    // Removes the web snapshot of a capture that lost its picture, so the web page shows none rather than an
    // old one as live; a failure is logged.
    void RemoveWebSnapshot();
    // Logs a failed web snapshot unless the one before failed too; a success ends the run of failures.
    void ReportWebSnapshot(FrameSave result, std::wstring_view path, std::string_view reason = {});

    // Posts WM_DEVICE_NOTIFY to `window` (nothing when it is null); with `withinMs`, unhurried: the window's
    // thread may take it up to that long later, with whatever wakes it first.
    void Notify(HWND window, uint16_t kind, uint16_t argument, uint32_t withinMs = 0);

    // Frame lock: the current frame (24-bit rows of exactly width x 3 bytes, bottom-up, blue-green-red; empty
    // when there is none), its header, the newest received JPEG while it is not decoded and the one received
    // before it, the motion reference, the microphone's symbol picture and level, the privacy mask and the
    // time of the last web snapshot.
    CriticalSection frameLock_;
    std::vector<uint8_t> frame_;
    imaging::BitmapInfo frameInfo_{};
    KeptJpeg newestJpeg_;   // waiting to be decoded; empty when the frame is up to date
    KeptJpeg earlierJpeg_;  // the one received before: the frame's own, or one replaced before it was decoded
    int64_t decodedJpegs_ = 0;  // whole and scaled decodes
    ScaledFrame scaledFrame_;
    ShownScales shownScales_;
    std::atomic<uint64_t> frameNumber_{0};   // written under the frame lock, read without it
    std::atomic<uint64_t> shownUntilMs_{0};  // NoteShown's lease on the installed clock; no lock
    MotionSample motionReference_{};
    int32_t motionReferenceSize_ = 0;  // byte size of the frame the reference was taken from; 0 none
    std::vector<uint8_t> symbolPicture_;
    int32_t soundLevel_ = 0;
    MaskGrid privacyMask_{};
    int64_t lastWebSnapshotTime_ = 0;
    std::atomic<bool> webSnapshotFailing_{false};  // the last web snapshot failed, and that was logged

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

    int BuildRecordingGraph(RecordingGraphBuilder& builder);
    int StartRecording(std::wstring_view kind, std::wstring_view extension);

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
