/*
 * Walks the frame entries of a list of index chunks in order, reading each chunk's entries through
 * the Read callback at most 4096 at a time into block_, which Front and Pop consume until HasNext
 * must refill it.
 */
#include "platform/media/avi_index_chunks.h"

#include <algorithm>
#include <utility>

namespace kestrova::media {
namespace {

// Entries read at a time: 32 KB.
constexpr uint32_t kBlockEntries = 4096;

uint32_t LittleEndian32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

}  // namespace

IndexChunkEntries::IndexChunkEntries(std::vector<Chunk> chunks, Read read)
    : chunks_(std::move(chunks)), read_(std::move(read)) {}

bool IndexChunkEntries::HasNext() {
    if (taken_ < block_.size()) return true;
    block_.clear();
    taken_ = 0;
    if (FAILED(failure_)) return false;
    // Chunks already read in full, and chunks listing no frames, are skipped.
    while (chunk_ < chunks_.size() && chunkRead_ == chunks_[chunk_].frames) {
        ++chunk_;
        chunkRead_ = 0;
    }
    if (chunk_ == chunks_.size()) return false;
    const Chunk& chunk = chunks_[chunk_];
    const uint32_t count = std::min(kBlockEntries, chunk.frames - chunkRead_);
    std::vector<uint8_t> bytes(size_t(count) * 8);
    // Entries are 8 bytes each after the 32-byte head, so a chunk's second block starts at
    // position + 32 + 4096 * 8.
    failure_ = read_(chunk.position + kIndexChunkHeadBytes + int64_t(chunkRead_) * 8, bytes.data(), bytes.size());
    if (FAILED(failure_)) return false;
    for (uint32_t i = 0; i < count; ++i)
        block_.push_back({LittleEndian32(&bytes[i * 8]), LittleEndian32(&bytes[i * 8 + 4])});
    chunkRead_ += count;
    return true;
}

}  // namespace kestrova::media
