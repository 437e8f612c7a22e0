/*
 * Writes a received byte stream into a file, each sample at its own position. The file is opened
 * only when the graph runs and closed on stop or destruction. One mutex guards the name, the media
 * type and the descriptor, so sink calls, streaming writes and upstream read-backs never
 * interleave. Outside a run, both Receive and ReadBack fail with VFW_E_WRONG_STATE.
 */
#include "platform/media/file_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/files.h"

namespace kestrova::media {

FileWriter::FileWriter() {
    AddPin(L"in", PINDIR_INPUT);
}

FileWriter::~FileWriter() {
    Close();
}

HRESULT FileWriter::SetFileName(const std::wstring& fileName, const AM_MEDIA_TYPE* type) {
    if (fileName.empty()) return E_INVALIDARG;
    std::lock_guard<std::mutex> lock(mutex_);
    fileName_ = fileName;
    // A null type stores a default-constructed media type, so GetCurFile hands back that and not
    // the type of an earlier call.
    fileType_ = type ? *type : AM_MEDIA_TYPE{};
    return S_OK;
}

HRESULT FileWriter::GetCurFile(std::wstring* fileName, AM_MEDIA_TYPE* type) {
    if (!fileName) return E_POINTER;
    std::lock_guard<std::mutex> lock(mutex_);
    *fileName = fileName_;
    if (type) *type = fileType_;
    return S_OK;
}

std::vector<AM_MEDIA_TYPE> FileWriter::PinMediaTypes(IPin&) {
    AM_MEDIA_TYPE stream;
    stream.majortype = MEDIATYPE_Stream;
    return {stream};
}

bool FileWriter::PinAccepts(IPin&, const AM_MEDIA_TYPE& type) {
    return type.majortype == MEDIATYPE_Stream;
}

HRESULT FileWriter::OnRun() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fileName_.empty()) return E_UNEXPECTED;
    // O_TRUNC empties a file left from an earlier run, since samples are written at absolute
    // offsets and would otherwise leave stale bytes past the new end.
    fd_ = ::open(NativePath(fileName_).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return fd_ < 0 ? VFW_E_FILE_ERROR : S_OK;
}

HRESULT FileWriter::Receive(IPin&, MediaSample& sample) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ < 0) return VFW_E_WRONG_STATE;
    // The flush comes before the write, so everything received earlier is on the disk before the
    // sync-first bytes land.
    if (sample.syncFirst && ::fdatasync(fd_) != 0) return VFW_E_FILE_ERROR;
    size_t done = 0;
    while (done < sample.length) {
        const ssize_t n =
            ::pwrite(fd_, sample.data + done, sample.length - done, off_t(sample.position + done));
        // An interrupted write is retried; any other failure, or a write of zero bytes, ends with
        // VFW_E_FILE_ERROR, so the loop cannot spin forever.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return VFW_E_FILE_ERROR;
        done += size_t(n);
    }
    return S_OK;
}

HRESULT FileWriter::ReadBack(int64_t position, uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fd_ < 0) return VFW_E_WRONG_STATE;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, data + done, size - done, off_t(position + int64_t(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return VFW_E_FILE_ERROR;  // an error, or the file ends before what was asked
        done += size_t(n);
    }
    return S_OK;
}

void FileWriter::OnStop() {
    std::lock_guard<std::mutex> lock(mutex_);
    Close();
}

void FileWriter::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace kestrova::media
