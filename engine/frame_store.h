#pragma once
// A device's pictures: the current frame, the JPEGs it is decoded from, the picture decoded at the size it
// is shown, and what is read or written with them (the privacy mask, the motion reference, the microphone's
// level and symbol, the web snapshot's time). Everything in FrameState is guarded by the store's one lock,
// the frame lock of the device's lock order (engine/device.h); the store's three atomics are read without it.
//
// Who calls on which thread:
//   - the kind's capture thread publishes (PublishFrame, PublishSoundLevel) and drops (DropFrame,
//     ClearPicture);
//   - the detection worker runs its whole pass under the lock (CompareMotion), so that the capture thread
//     never replaces the frame half-way through;
//   - any thread reads the frame out (DrawFrame, SaveFrameAs, CopyFrame), says it shows the device
//     (NoteShown) and asks for the frame number;
//   - the user-interface thread sets the privacy mask and the symbol picture, and resets the store at Init.
// Under the lock, publishing takes the device's settings lock (the web index) and nothing else; the web
// snapshot is encoded under the lock and written after it is left. The store reads the web index, the
// storage folder and the device's name from its device, and posts the frame notification through it.
//
// The web snapshot file has a lock of its own, never held with the frame lock: writing the file and giving
// the device a new web index take it, and under it the settings lock. So the file of a device exists only
// under its current web index: a web page never shows a device under a number it has left, nor one that
// left the page. The file goes when the index changes (renumbered, unpublished) and with the store.
//
// Cost: an IP camera receives 25 JPEGs a second while its readers (detection, the web snapshot, alarm
// photos, the recorder) take a few; only a shown device needs every one. So a JPEG is kept as it came and
// decoded when a reader first asks for the frame, once however many read it, or at once while the device is
// shown. Detection needs only its sample points, which it reads from the JPEG's rows around them: a camera
// that nobody watches then keeps no frame, and writes no whole picture to memory. A shown frame is decoded at
// the scale the windows draw it (scaled_frame.h), unless a reader of whole frames takes it too: one whole
// decode then serves them all.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/captured_frame.h"
#include "engine/frame_output.h"
#include "engine/grids.h"
#include "engine/motion_detection.h"
#include "engine/photo_format.h"
#include "engine/scaled_frame.h"
#include "platform/base/guarded.h"
#include "platform/imaging/bitmap.h"
#include "platform/ui/types.h"

namespace kestrova {

class Device;

// What the frame lock guards.
struct FrameState {
    // The current frame: 24-bit rows of exactly width x 3 bytes, bottom-up, blue-green-red; empty when there
    // is none.
    std::vector<uint8_t> frame;
    imaging::BitmapInfo info{};
    KeptJpeg newestJpeg;   // waiting to be decoded; empty when the frame is up to date
    KeptJpeg earlierJpeg;  // the one received before: the frame's own, or one replaced before it was decoded
    int64_t decodedJpegs = 0;  // whole and scaled decodes
    ScaledFrame scaled;
    ShownScales shownScales;
    MotionSample motionReference{};
    int32_t motionReferenceSize = 0;     // byte size of the frame the reference was taken from; 0 none
    std::vector<uint8_t> symbolPicture;  // the microphone's, drawn into its level picture
    int32_t soundLevel = 0;
    MaskGrid privacyMask{};
    int64_t lastWebSnapshotTime = 0;
};

class FrameStore {
public:
    // `device` owns the store and outlives it.
    explicit FrameStore(Device& device) : device_(device) {}
    // Removes the web snapshot it wrote: a device that goes leaves no picture on the web page.
    ~FrameStore();
    FrameStore(const FrameStore&) = delete;
    FrameStore& operator=(const FrameStore&) = delete;

    // Publishing, on the capture thread.
    // The one way a kind makes a new current frame, without the frame lock. Pixels are stored at once with
    // the privacy cells black; a JPEG replaces the kept one and is decoded when the frame is next read (at
    // once while the device is shown). Then the web snapshot is written when one is due, and kind 1 is posted
    // to `notifyWindow` for every frame, also for a JPEG that will turn out not to decode.
    void PublishFrame(const CapturedFrame& frame, HWND notifyWindow);
    // Frees the current frame and the kept pictures (a capture that ends or a camera that is lost), and
    // forgets the motion reference: no motion is measured across the gap.
    void DropFrame();
    // Frees the current frame and gives it a header of zeros (a capture graph that stopped); kept JPEGs stay.
    void ClearPicture();
    // The microphone's: keeps `level` for detection and draws it into the level picture, which is made first
    // (white, with the symbol) when the frame is not one; counts a new frame. Without memory for the picture
    // the level still counts for detection.
    void PublishSoundLevel(int level);
    // Removes the web snapshot of a capture that lost its picture, so the web page shows none rather than an
    // old one as live; a failure is logged.
    void RemoveWebSnapshot();
    // Gives the device the web index `index` (0 not published, -1 to be published, 1..n on the web page);
    // the snapshot written under another index is removed, and one being written meanwhile is dropped.
    // User-interface thread.
    void SetWebIndex(int index);

    // Reading the frame out, any thread.
    // Draws the current frame stretched (halftone) into `rect` of `dc`, decoded at the scale it is drawn
    // unless it is whole already; nothing without a frame.
    void DrawFrame(HDC dc, const RECT& rect);
    // Saves the current frame as `format` (JPEG of `quality`, or PNG), replacing a file that exists.
    FrameSave SaveFrameAs(std::wstring_view path, PhotoFormat format, int quality);
    // Copies the current frame when its byte size is `size` (230,400 or 921,600). Without a frame the
    // buffer's first `size` bytes are zeroed and 0 returned; a frame of another size copies nothing and
    // returns 0.
    int CopyFrame(uint8_t* buffer, int size, imaging::BitmapInfo* header);
    // Whether there is a frame to draw (a JPEG not decoded yet counts).
    bool HasFrame() const;
    // A window that shows every frame of the device (the display's tiles, the popup and fullscreen views)
    // says so whenever it learns of a frame or draws one: for the next second the device decodes each frame
    // as it arrives, on its capture thread, so that painting finds it decoded. No lock.
    void NoteShown();
    // Whether a window said so within the last second. No lock.
    bool IsShown() const;
    // Counts the frames the device made, so that a window sees whether its picture changed since it drew it
    // (a stopped capture's dropped frame and a microphone's new level count too). No lock.
    uint64_t FrameNumber() const { return frameNumber_.load(std::memory_order_relaxed); }
    // How many kept JPEGs were decoded, whole or scaled: what the display's cost depends on.
    int64_t DecodedJpegs() const;

    // Detection, on its worker.
    // One pass: samples the current frame and compares it with the last pass's sample over the cells `ignore`
    // leaves; the new sample then becomes the reference. Nothing without a frame, which leaves the reference
    // as it was, nor when there was no reference or it came from a frame of another size.
    std::optional<MotionCount> CompareMotion(const MaskGrid& ignore);
    // Forgets the reference, so that the next pass starts afresh (detection that ends).
    void ForgetMotionReference();
    int SoundLevel() const;

    // Set on the user-interface thread.
    MaskGrid PrivacyMask() const;
    void SetPrivacyMask(const MaskGrid& privacy);
    void SetSymbolPicture(std::vector<uint8_t> picture);
    // Frees the frame and puts the motion reference, the microphone's symbol and level, the privacy mask and
    // the web snapshot's time back to their defaults (a kind's Init).
    void Reset();

private:
    friend class FrameStoreProbe;  // the tests' view of the state

    // The steps below run with the lock held, on the state it guards.
    // Makes the newest JPEG the current frame, once, before a reader looks at the frame. A JPEG that does not
    // decode is dropped and the one received before it becomes the frame; when that does not decode either
    // (or there is none), there is no frame until the next good one.
    static void DecodeKeptJpeg(FrameState& state);
    // Paints black every block of the current frame whose privacy cell is set.
    static void BlackOutPrivacyCells(FrameState& state);
    // Counts a new current frame (FrameNumber).
    void NoteFrameChanged() { frameNumber_.fetch_add(1, std::memory_order_relaxed); }
    // The newest JPEG decoded at the scale that shows it `width` x `height`, for drawing; null when the frame
    // is drawn from the whole frame instead: it is decoded whole already, the drawing needs it whole, or the
    // JPEG does not decode scaled (the whole decode then drops it as any reader would). Either way the scale
    // is noted, for the shown device's next frames.
    const ScaledFrame* ScaledFrameToDraw(FrameState& state, int width, int height);
    // Decodes the newest JPEG at `eighths` / 8 into the scaled frame; false when it does not decode.
    bool DecodeScaledKeptJpeg(FrameState& state, int eighths);
    // A shown device's capture thread decodes each JPEG as it arrives: at the largest scale a window drew it
    // at lately, or whole when `wholeNeeded` (the web snapshot is due), a reader took a whole frame lately, a
    // window draws it whole or none drew it yet.
    void DecodeShownJpeg(FrameState& state, bool wholeNeeded);
    // Motion detection's sample of the current frame, and the byte size of that frame. A JPEG that nobody has
    // decoded is sampled where it lies, without making the frame, and stays to be decoded for the frame's
    // readers; one that cannot be sampled so is decoded (or dropped) as any reader would. False without a
    // frame.
    static bool SampleCurrentFrame(FrameState& state, MotionSample& sample, int32_t* frameBytes);
    // Decides whether a web snapshot is due now; when it is, notes the time and returns the web index, else
    // 0. Takes the device's settings lock.
    int TakeWebSnapshotTurn(FrameState& state);

    // Called without the lock after TakeWebSnapshotTurn gave `webIndex`: writes the frame as JPEG of quality
    // 70 to "<storage>Server/<webIndex>.jpg", replacing the old file in one step. The first failure after a
    // success is logged, not every one of a failing disk's once a second.
    void WriteWebSnapshot(int webIndex);
    // Logs a failed web snapshot unless the one before failed too; a success ends the run of failures.
    void ReportWebSnapshot(FrameSave result, std::wstring_view path, std::string_view reason = {});
    // With the snapshot lock held: removes the snapshot file at `path`, if there is one. A failure is logged,
    // with `owner` (the device's name; empty while the device goes).
    static void RemoveSnapshotFile(const std::wstring& path, std::string_view owner);

    Device& device_;
    Guarded<FrameState> state_;
    // The snapshot lock, and the path of the snapshot file this device wrote last; empty when it wrote none
    // or removed it since.
    Guarded<std::wstring> snapshotPath_;
    std::atomic<uint64_t> frameNumber_{0};         // written under the lock, read without it
    std::atomic<uint64_t> shownUntilMs_{0};        // NoteShown's lease on the installed clock
    std::atomic<bool> webSnapshotFailing_{false};  // the last web snapshot failed, and that was logged
};

}  // namespace kestrova
