/*
 * Tests of the MJPEG stream parser. Each test feeds a built multipart stream in blocks of several
 * sizes, so that a boundary, a header or a body can be split anywhere. It then checks which bodies
 * reach the handler and what the last Feed call returned. JpegPart builds one part with an exact
 * length, and FeedInBlocks drives a parser and keeps what it hands out. The cases cover length
 * fields in any letter case, skipped non-JPEG parts, JPEG headers without a usable length, size
 * limits, runaway headers and a handler that takes the body by swapping buffers.
 */
#include "engine/ipcam/mjpeg_stream_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova {
namespace {

using Result = MjpegStreamParser::Result;

// Content-Length counts the body only, so the parser has to pass over the CRLF after the body
// before the next boundary.
std::string JpegPart(const std::string& body) {
    return "--frame\r\nContent-Type: image/jpeg\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
           body + "\r\n";
}

struct Collected {
    std::vector<std::string> frames;
    // Holds only what the last Feed call returned, not the worst result seen.
    Result result = Result::kContinue;
};

// Feeds `stream` in blocks of `blockSize` bytes and collects the bodies handed out.
Collected FeedInBlocks(const std::string& stream, size_t blockSize) {
    Collected collected;
    MjpegStreamParser parser([&](const uint8_t* data, size_t size) {
        collected.frames.emplace_back(reinterpret_cast<const char*>(data), size);
    });
    // The last block may be shorter, because substr stops at the end: 10 bytes in blocks of 3 go
    // in as 3, 3, 3 and 1.
    for (size_t at = 0; at < stream.size(); at += blockSize) {
        const std::string block = stream.substr(at, blockSize);
        collected.result = parser.Feed(reinterpret_cast<const uint8_t*>(block.data()), block.size());
    }
    return collected;
}

TEST(MjpegStreamParser, GivesEveryPartWholeHoweverTheStreamIsSplit) {
    // Bodies that look like headers must not confuse the cutting.
    const std::vector<std::string> bodies = {"\xFF\xD8 first \xFF\xD9", std::string("a\0\r\n\r\nb", 7),
                                             "Content-Length: 99\r\n\r\n", "last"};
    // The CRLF before the first boundary must be passed over without making a part.
    std::string stream = "\r\n";
    for (const std::string& body : bodies) stream += JpegPart(body);
    // A block size of stream.size() feeds the whole stream in one call.
    for (size_t blockSize : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{17}, size_t{64}, stream.size()}) {
        const Collected collected = FeedInBlocks(stream, blockSize);
        EXPECT_EQ(collected.result, Result::kContinue) << "blocks of " << blockSize;
        EXPECT_EQ(collected.frames, bodies) << "blocks of " << blockSize;
    }
}

TEST(MjpegStreamParser, ReadsTheLengthFieldInAnyCase) {
    for (const std::string field :
         {"content-length: 7", "CONTENT-LENGTH:7", "X-Content-Length: 2\r\nContent-Length: 7"}) {
        const std::string stream =
            "--frame\r\nContent-Type: image/jpeg\r\n" + field + "\r\n\r\npicture\r\n" + JpegPart("next");
        for (size_t blockSize : {size_t{1}, size_t{9}, stream.size()}) {
            const Collected collected = FeedInBlocks(stream, blockSize);
            EXPECT_EQ(collected.result, Result::kContinue) << field << ", blocks of " << blockSize;
            EXPECT_EQ(collected.frames, (std::vector<std::string>{"picture", "next"}))
                << field << ", blocks of " << blockSize;
        }
    }
}

TEST(MjpegStreamParser, SkipsPartsThatAreNoJpeg) {
    const std::string text = "Content-Type: image/jpeg\r\nContent-Length: 1\r\n\r\nX";
    // The first text/plain part has a body that looks like a JPEG header and is passed over by its
    // length. The second text/plain part has no length, yet it is skipped rather than spoiling the
    // stream, unlike a JPEG part.
    const std::string stream = "--frame\r\nContent-Type: text/plain\r\nContent-Length: " +
                               std::to_string(text.size()) + "\r\n\r\n" + text +
                               "--frame\r\nContent-Type: text/plain\r\n\r\n" + JpegPart("picture");
    for (size_t blockSize : {size_t{1}, size_t{4}, stream.size()}) {
        EXPECT_EQ(FeedInBlocks(stream, blockSize).frames, std::vector<std::string>{"picture"});
    }
}

TEST(MjpegStreamParser, AJpegHeaderWithoutLengthSpoilsTheStream) {
    for (const std::string header : {"Content-Type: image/jpeg\r\n\r\n",
                                     "Content-Type: image/jpeg\r\nContent-Length: none\r\n\r\n",
                                     "Content-Type: image/jpeg\r\nContent-Length: none\r\nX-Size: 3\r\n\r\n",
                                     "Content-Type: image/jpeg\r\nContent-Length:\r\n3\r\n\r\n"}) {
        // After the bad header, the result is kMalformed and "after" is never handed out, although
        // it is well formed.
        const Collected collected = FeedInBlocks(JpegPart("before") + header + JpegPart("after"), 7);
        EXPECT_EQ(collected.result, Result::kMalformed) << header;
        EXPECT_EQ(collected.frames, std::vector<std::string>{"before"}) << header;
    }
}

TEST(MjpegStreamParser, OversizedAndEmptyPartsAreNotStored) {
    // One byte over the limit, with its whole body sent. The empty part and "kept" after it must
    // still be cut at the right places, and the empty body reaches the handler with size 0.
    const size_t oversized = MjpegStreamParser::kMaxPartBytes + 1;
    const std::string stream = "Content-Type: image/jpeg\r\nContent-Length: " + std::to_string(oversized) +
                               "\r\n\r\n" + std::string(oversized, 'x') + JpegPart("") + JpegPart("kept");
    const Collected collected = FeedInBlocks(stream, 500000);
    EXPECT_EQ(collected.result, Result::kContinue);
    EXPECT_EQ(collected.frames, (std::vector<std::string>{"", "kept"}));

    // A length of 23 digits overflows any 64-bit size. It is taken as too large, not malformed, so
    // the result stays kContinue and nothing is handed out.
    const Collected huge =
        FeedInBlocks("Content-Type: image/jpeg\r\nContent-Length: 99999999999999999999999\r\n\r\nxyz", 3);
    EXPECT_EQ(huge.result, Result::kContinue);
    EXPECT_TRUE(huge.frames.empty());
}

TEST(MjpegStreamParser, DropsAHeaderThatNeverEnds) {
    // Were the runaway header kept, its own length would cut the part that follows.
    const std::string stream = "Content-Type: image/jpeg\r\nContent-Length: 3\r\n" +
                               std::string(MjpegStreamParser::kMaxHeaderBytes, 'g') + JpegPart("found");
    // Blocks of 1000 split the runaway header across several Feed calls.
    for (size_t blockSize : {size_t{1000}, stream.size()}) {
        EXPECT_EQ(FeedInBlocks(stream, blockSize).frames, std::vector<std::string>{"found"}) << blockSize;
    }
}

TEST(MjpegStreamParser, AHandlerMayKeepTheBodyItWasGiven) {
    const std::vector<std::string> bodies = {"a longer first body", "second", "a third, longer than the second"};
    std::string stream;
    for (const std::string& body : bodies) stream += JpegPart(body);
    for (size_t blockSize : {size_t{5}, stream.size()}) {
        std::vector<std::string> kept;
        // What the handler gives back holds stale bytes, which must not show in a later body.
        std::vector<uint8_t> spare(64, 'z');
        // The handler needs the parser it belongs to, so the pointer is set after construction;
        // the lambda captures it by reference and sees the set value.
        MjpegStreamParser* self = nullptr;
        MjpegStreamParser parser([&](const uint8_t* data, size_t size) {
            // SwapBody gives the parser's body buffer to spare and takes spare's old buffer. The
            // next two assertions show that spare then holds exactly this body.
            self->SwapBody(spare);
            ASSERT_EQ(spare.data(), data);
            ASSERT_EQ(spare.size(), size);
            kept.emplace_back(spare.begin(), spare.end());
        });
        self = &parser;
        for (size_t at = 0; at < stream.size(); at += blockSize) {
            const std::string block = stream.substr(at, blockSize);
            parser.Feed(reinterpret_cast<const uint8_t*>(block.data()), block.size());
        }
        EXPECT_EQ(kept, bodies) << "blocks of " << blockSize;
    }
}

}  // namespace
}  // namespace kestrova
