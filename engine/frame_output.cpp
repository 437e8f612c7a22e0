// Giving the current frame to the rest of the program: drawing it, saving it as an image file, copying it
// into a caller's buffer and writing the web snapshot. Each first makes a kept JPEG the current frame, so
// that what it reads is the newest frame; drawing decodes it at the scale it is drawn unless it is whole
// already.
#include "engine/frame_output.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "engine/device.h"
#include "engine/frame_store.h"
#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/ui/gdi.h"

namespace kestrova {
namespace {

constexpr char kSnapshotComponent[] = "web snapshot";
constexpr std::string_view kJpegMime = "image/jpeg";
constexpr std::string_view kPngMime = "image/png";

// With the frame lock held: a bitmap of the current frame, or null when its header does not describe the
// pixels that are there.
std::unique_ptr<imaging::Bitmap> FrameBitmap(const imaging::BitmapInfoHeader& header,
                                             const std::vector<uint8_t>& frame) {
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biBitCount != 24) return nullptr;
    const int64_t rows = header.biHeight < 0 ? -int64_t(header.biHeight) : int64_t(header.biHeight);
    const int64_t stride = (int64_t(header.biWidth) * 3 + 3) / 4 * 4;
    if (rows * stride > int64_t(frame.size())) return nullptr;
    return imaging::Bitmap::FromFrame(header, frame.data());
}

// Where the web server finds the snapshot of the device with `webIndex`.
std::wstring ServerFolder(const std::wstring& storage) {
    return storage + L"Server/";
}
std::wstring WebSnapshotPath(const std::wstring& storage, int webIndex) {
    return ServerFolder(storage) + std::to_wstring(webIndex) + L".jpg";
}

// Draws the `source` part of a picture stretched with halftone into `rect`. Painting has nobody to tell of a
// failure: the window keeps its last picture.
void DrawStretched(HDC dc, const RECT& rect, const imaging::Rect& source, const uint8_t* pixels,
                   const imaging::BitmapInfo& info) {
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchDIBits(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, source.x, source.y,
                  source.width, source.height, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace

std::string_view FrameSaveFailure(FrameSave result) {
    switch (result) {
        case FrameSave::kSaved:
            return {};
        case FrameSave::kNoFrame:
            return "the device has no picture yet";
        case FrameSave::kNoEncoder:
            return "no encoder for the format";
        case FrameSave::kBadFrame:
            return "the picture does not match its header";
        case FrameSave::kNotEncoded:
            return "the picture could not be encoded";
        case FrameSave::kNotWritten:
            return "the file could not be written";
    }
    return "unknown failure";
}

int GetEncoderClsid(std::string_view mimeType, int* classId) {
    int id = 0;
    if (!imaging::FindEncoder(mimeType, &id)) return 0;
    if (classId != nullptr) *classId = id;
    return 1;
}

void FrameStore::DrawFrame(HDC dc, const RECT& rect) {
    state_.Write([&](FrameState& state) {
        if (const ScaledFrame* scaled =
                ScaledFrameToDraw(state, rect.right - rect.left, rect.bottom - rect.top)) {
            DrawStretched(dc, rect, {0, scaled->sourceY, scaled->width, scaled->height},
                          scaled->pixels.data(), scaled->info);
            return;
        }
        DecodeKeptJpeg(state);
        if (state.frame.empty()) return;
        // The picture size follows from the byte size alone; any other size draws nothing.
        int width = 0, height = 0;
        switch (state.frame.size()) {
            case size_t(kFrameBytes640x480):
                width = 640, height = 480;
                break;
            case size_t(kFrameBytes320x240):
                width = 320, height = 240;
                break;
            case size_t(kFrameBytes480x360):
                width = 480, height = 360;
                break;
        }
        DrawStretched(dc, rect, {0, 0, width, height}, state.frame.data(), state.info);
    });
}

bool FrameStore::HasFrame() const {
    return state_.Read(
        [](const FrameState& state) { return !state.frame.empty() || !state.newestJpeg.bytes.empty(); });
}

FrameSave FrameStore::SaveFrameAs(std::wstring_view path, PhotoFormat format, int quality) {
    const bool jpeg = format == PhotoFormat::kJpeg;
    int encoder = 0;
    if (!GetEncoderClsid(jpeg ? kJpegMime : kPngMime, &encoder)) return FrameSave::kNoEncoder;
    return state_.Write([&](FrameState& state) {
        state.shownScales.NoteWholeRead(GetClock().Milliseconds());
        DecodeKeptJpeg(state);
        if (state.frame.empty()) return FrameSave::kNoFrame;
        std::unique_ptr<imaging::Bitmap> bitmap = FrameBitmap(state.info.bmiHeader, state.frame);
        if (!bitmap) return FrameSave::kBadFrame;
        // PNG takes no parameters.
        switch (imaging::Save(*bitmap, std::wstring(path), encoder, jpeg ? quality : 0)) {
            case imaging::Status::Ok:
                return FrameSave::kSaved;
            case imaging::Status::Win32Error:
                return FrameSave::kNotWritten;
            default:
                return FrameSave::kNotEncoded;
        }
    });
}

int FrameStore::CopyFrame(uint8_t* buffer, int size, imaging::BitmapInfo* header) {
    if (size != kFrameBytes320x240 && size != kFrameBytes640x480) return 0;
    if (buffer == nullptr) return 0;
    return state_.Write([&](FrameState& state) {
        state.shownScales.NoteWholeRead(GetClock().Milliseconds());
        DecodeKeptJpeg(state);
        if (state.frame.empty()) {
            std::memset(buffer, 0, size_t(size));
            return 0;
        }
        if (state.frame.size() != size_t(size)) return 0;
        if (header != nullptr) *header = state.info;
        std::memcpy(buffer, state.frame.data(), size_t(size));
        return 1;
    });
}

void FrameStore::WriteWebSnapshot(int webIndex) {
    const std::wstring storage = device_.GetStorageFolder();
    const std::wstring server = ServerFolder(storage);
    const std::wstring path = WebSnapshotPath(storage, webIndex);
    int encoder = 0;
    if (!GetEncoderClsid(kJpegMime, &encoder)) return ReportWebSnapshot(FrameSave::kNoEncoder, path);
    // The web server reads these files while the next ones are made: encode in memory, then replace the file
    // in one step, so that a reader never meets half a picture.
    std::vector<uint8_t> jpeg;
    const std::optional<FrameSave> encoded = state_.Write([&](FrameState& state) -> std::optional<FrameSave> {
        DecodeKeptJpeg(state);
        // Called after a frame was stored; a device stopped meanwhile has none.
        if (state.frame.empty()) return std::nullopt;
        std::unique_ptr<imaging::Bitmap> bitmap = FrameBitmap(state.info.bmiHeader, state.frame);
        if (!bitmap) return FrameSave::kBadFrame;
        if (imaging::Encode(*bitmap, encoder, kWebSnapshotQuality, jpeg) != imaging::Status::Ok)
            return FrameSave::kNotEncoded;
        return FrameSave::kSaved;
    });
    if (!encoded) return;
    if (*encoded != FrameSave::kSaved) return ReportWebSnapshot(*encoded, path);
    const std::optional<int> writeError =
        snapshotPath_.Write([&](std::wstring& snapshotPath) -> std::optional<int> {
            // Renumbered or taken off the page since the snapshot fell due: this number is no longer the
            // device's.
            if (device_.GetWebIndex() != webIndex) return std::nullopt;
            // A folder that cannot be made shows as the write's failure, with the folder's reason.
            if (!CreateFolder(storage) || !CreateFolder(server) ||
                !WriteFileAtomic(path, jpeg.data(), jpeg.size()))
                return errno != 0 ? errno : EIO;
            snapshotPath = path;
            return 0;
        });
    if (!writeError) return;
    if (*writeError != 0)
        return ReportWebSnapshot(FrameSave::kNotWritten, path, SystemErrorText(*writeError));
    ReportWebSnapshot(FrameSave::kSaved, path);
}

void FrameStore::RemoveWebSnapshot() {
    snapshotPath_.Write([&](std::wstring& written) {
        const int webIndex = device_.GetWebIndex();
        if (webIndex <= 0) return;
        const std::wstring path = WebSnapshotPath(device_.GetStorageFolder(), webIndex);
        RemoveSnapshotFile(path, device_.NameForLog());
        if (written == path) written.clear();
    });
}

void FrameStore::SetWebIndex(int index) {
    snapshotPath_.Write([&](std::wstring& written) {
        if (!written.empty() &&
            (index <= 0 || written != WebSnapshotPath(device_.GetStorageFolder(), index))) {
            RemoveSnapshotFile(written, device_.NameForLog());
            written.clear();
        }
        device_.DeviceSettingsStore::SetWebIndex(index);
    });
}

FrameStore::~FrameStore() {
    snapshotPath_.Read([](const std::wstring& path) { RemoveSnapshotFile(path, {}); });
}

void FrameStore::RemoveSnapshotFile(const std::wstring& path, std::string_view owner) {
    if (path.empty() || RemoveFile(path)) return;
    const int error = errno;
    if (error == ENOENT) return;  // never written, or removed already
    std::string message = owner.empty() ? std::string() : std::string(owner) + ": ";
    message +=
        ToUtf8(path) + " not removed (" + SystemErrorText(error) + "); the web page shows an old picture";
    LogError(kSnapshotComponent, message);
}

void FrameStore::ReportWebSnapshot(FrameSave result, std::wstring_view path, std::string_view reason) {
    if (result == FrameSave::kSaved) {
        webSnapshotFailing_ = false;
        return;
    }
    if (webSnapshotFailing_.exchange(true)) return;
    std::string message =
        device_.NameForLog() + ": " + ToUtf8(path) + " not saved: " + std::string(FrameSaveFailure(result));
    if (!reason.empty()) message += " (" + std::string(reason) + ")";
    LogError(kSnapshotComponent, message);
}

}  // namespace kestrova
