#pragma once
// The frames that a stream's standard index chunks ("ix00") list, read back from the file in the order the
// chunks give them, a block at a time: what an index of a whole RIFF and the old-style index are made of,
// without the recording keeping every frame's entry in memory.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/media/results.h"

namespace kestrova::media {

// An index chunk's head before its entries: the chunk header (8 bytes) and the index header (24).
constexpr uint32_t kIndexChunkHeadBytes = 8 + 24;

class IndexChunkEntries {
public:
    // Reads `size` bytes at `position` of the file.
    using Read = std::function<HRESULT(int64_t position, uint8_t* data, size_t size)>;
    struct Chunk {
        int64_t position;  // of its chunk header
        uint32_t frames;
    };
    // A frame as an index chunk lists it: where its data starts, counted from its RIFF, and its size.
    struct Entry {
        uint32_t offset;
        uint32_t bytes;
    };

    IndexChunkEntries(std::vector<Chunk> chunks, Read read);

    // Whether a frame is left; reads the next block when the last one is used up. A read that fails is
    // kept in Failure() and ends the frames.
    bool HasNext();
    // The next frame, once HasNext() said there is one; Pop moves past it.
    const Entry& Front() const { return block_[taken_]; }
    void Pop() { ++taken_; }
    HRESULT Failure() const { return failure_; }

private:
    std::vector<Chunk> chunks_;
    Read read_;
    size_t chunk_ = 0;        // the chunk the next block comes from
    uint32_t chunkRead_ = 0;  // its entries read so far
    std::vector<Entry> block_;
    size_t taken_ = 0;
    HRESULT failure_ = S_OK;
};

}  // namespace kestrova::media
