// Decoding by format, told by the first bytes: into a new bitmap, or straight into a caller's rows.
#include <new>

#include "platform/imaging/bitmap.h"
#include "platform/imaging/codecs.h"

namespace kestrova::imaging {
namespace {

// Picks the codec from the leading bytes; bytes that match no format, or null data, give false
// without ever calling `place`.
bool DecodeRows(const uint8_t* data, size_t size, const PlaceRows& place) {
    if (data == nullptr) return false;
    if (LooksLikeJpeg(data, size)) return DecodeJpegRows(data, size, place);
    if (LooksLikePng(data, size)) return DecodePngRows(data, size, place);
    if (LooksLikeBmp(data, size)) return DecodeBmpRows(data, size, place);
    return false;
}

}  // namespace

std::unique_ptr<Bitmap> Bitmap::Decode(const uint8_t* data, size_t size) {
    std::unique_ptr<Bitmap> bitmap;
    // The callback runs once the size is known; ForOverwrite refuses sizes past kMaxSide or
    // kMaxPixels, and its null stops the decoder, so Decode returns null.
    const bool decoded = DecodeRows(data, size, [&](int width, int height, int* stride) -> uint8_t* {
        bitmap = ForOverwrite(width, height);
        if (!bitmap) return nullptr;
        *stride = bitmap->Stride();
        return bitmap->Row(0);
    });
    return decoded ? std::move(bitmap) : nullptr;
}

bool ReadImageSize(const uint8_t* data, size_t size, int* width, int* height) {
    bool known = false;
    // Returning null right after the size is recorded stops the decoder before any pixel work, so
    // `known`, not the decode's result, tells success.
    DecodeRows(data, size, [&](int w, int h, int*) -> uint8_t* {
        known = true;
        if (width) *width = w;
        if (height) *height = h;
        return nullptr;
    });
    return known;
}

Status DecodeInto(const uint8_t* data, size_t size, int width, int height, uint8_t* out, int stride) {
    const int64_t rowBytes = int64_t(width) * 3;
    // Widened to 64 bits so neither width * 3 nor negating the stride can overflow: width 100
    // needs |stride| >= 300, either sign.
    if (out == nullptr || width <= 0 || height <= 0 || (stride < 0 ? -int64_t(stride) : stride) < rowBytes) {
        return Status::InvalidParameter;
    }
    bool sizeRead = false, sizeMatches = false;
    const bool decoded = DecodeRows(data, size, [&](int w, int h, int* rowStride) -> uint8_t* {
        sizeRead = true;
        sizeMatches = w == width && h == height;
        *rowStride = stride;
        return sizeMatches ? out : nullptr;
    });
    if (decoded) return Status::Ok;
    // A size that was read but differs is the caller's mistake; a header never reached means bytes
    // that cannot be decoded.
    return sizeRead && !sizeMatches ? Status::InvalidParameter : Status::UnknownImageFormat;
}

bool DecodeJpegScaled(const uint8_t* data, size_t size, int eighths, bool topRowFirst,
                      std::vector<uint8_t>& pixels, int* width, int* height) {
    if (data == nullptr || !LooksLikeJpeg(data, size)) return false;
    return DecodeJpegRowsScaled(data, size, eighths, [&](int w, int h, int* stride) -> uint8_t* {
        // The same limits as Bitmap, so a scaled picture never grows larger than a bitmap may be.
        if (w > Bitmap::kMaxSide || h > Bitmap::kMaxSide || int64_t(w) * h > Bitmap::kMaxPixels)
            return nullptr;
        // Each row is padded to 4 bytes, as a bitmap's: width 5 gives 15 bytes, rounded up to 16.
        const int rowBytes = (w * 3 + 3) / 4 * 4;
        try {
            pixels.resize(size_t(rowBytes) * size_t(h));
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        *width = w;
        *height = h;
        *stride = topRowFirst ? rowBytes : -rowBytes;
        // For bottom-up rows the top row lies last, reached by the negative stride: h = 3 with
        // 16-byte rows puts it at offset 32.
        return topRowFirst ? pixels.data() : pixels.data() + size_t(h - 1) * size_t(rowBytes);
    });
}

}  // namespace kestrova::imaging
