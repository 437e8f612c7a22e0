/*
 * Checks StretchDIBits against results worked out independently: halftone shrinking against a
 * double-precision area average, exact copies at the source's own size with and without clipping,
 * a two-rectangle clip, color-on-color sampling, enlarging, orientation and refused arguments.
 * Frame holds a 24-bit picture with rows padded to four bytes, and At counts rows from the top
 * whichever way up the bytes are stored. Noise fills a Frame from a fixed seed, so a failure
 * repeats. Target owns a memory DC with a selected bitmap, which the tests draw into and read back
 * with GetPixel, expecting black wherever nothing was drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/ui/gdi.h"

namespace kestrova::uitest {
namespace {

// A 24-bit frame, bottom-up as cameras deliver them unless told otherwise.
struct Frame {
    Frame(int w, int h, bool topDown = false)
        : width(w), height(h), topDown(topDown), stride((w * 3 + 3) / 4 * 4), bits(size_t(stride) * h) {
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = topDown ? -h : h;
    }
    // The blue, green, red bytes of the pixel `y` rows from the top.
    uint8_t* At(int x, int y) {
        // A bottom-up picture stores its top row last, so for a height of 480, y 0 is stored row
        // 479.
        return bits.data() + size_t(topDown ? y : height - 1 - y) * stride + size_t(x) * 3;
    }
    int width, height;
    bool topDown;
    int stride;
    std::vector<uint8_t> bits;
    BITMAPINFO info;
};

Frame Noise(int w, int h, bool topDown = false) {
    Frame f(w, h, topDown);
    std::mt19937 random(7);
    for (auto& b : f.bits) b = uint8_t(random());
    return f;
}

// The area average of the source rectangle `source` (top row first) under destination pixel (dx, dy) of
// outW x outH, channel `c`, in doubles.
double BoxReference(Frame& f, const RECT& source, int outW, int outH, int dx, int dy, int c) {
    const int w = source.right - source.left, h = source.bottom - source.top;
    double x0 = source.left + double(dx) * w / outW, x1 = source.left + double(dx + 1) * w / outW;
    double y0 = source.top + double(dy) * h / outH, y1 = source.top + double(dy + 1) * h / outH;
    double sum = 0, area = 0;
    for (int y = int(y0); y < int(std::ceil(y1)); ++y)
        for (int x = int(x0); x < int(std::ceil(x1)); ++x) {
            double wx = std::min(x1, x + 1.0) - std::max(x0, double(x));
            double wy = std::min(y1, y + 1.0) - std::max(y0, double(y));
            sum += wx * wy * f.At(x, y)[c];
            area += wx * wy;
        }
    // area equals the span's own size, so the result is a weighted mean in 0..255.
    return sum / area;
}

struct Target {
    Target(int w, int h) : dc(CreateCompatibleDC(nullptr)), bitmap(CreateCompatibleBitmap(dc, w, h)) {
        old = SelectObject(dc, bitmap);
    }
    ~Target() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

// The largest difference from the area average over the destination drawn at (5, 5).
int WorstLevel(Target& target, Frame& frame, const RECT& source, int w, int h) {
    int worst = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            COLORREF got = GetPixel(target.dc, x + 5, y + 5);
            int channels[3] = {GetBValue(got), GetGValue(got), GetRValue(got)};
            for (int c = 0; c < 3; ++c)
                worst = std::max(
                    worst, int(std::abs(channels[c] - BoxReference(frame, source, w, h, x, y, c)) + 0.5));
        }
    return worst;
}

struct Shrink {
    const char* name;
    int frameWidth, frameHeight;
    bool topDown;
    RECT source;  // top row first
    SIZE out;
};

class HalftoneShrink : public ::testing::TestWithParam<Shrink> {};

TEST_P(HalftoneShrink, MatchesTheAreaAverageWithinOneLevel) {
    const Shrink& c = GetParam();
    Frame frame = Noise(c.frameWidth, c.frameHeight, c.topDown);
    const int w = c.out.cx, h = c.out.cy;
    const int sw = c.source.right - c.source.left, sh = c.source.bottom - c.source.top;
    // A bottom-up picture's source rectangle is given from its bottom-left corner.
    const int sourceY = c.topDown ? int(c.source.top) : c.frameHeight - int(c.source.bottom);
    // The 5-pixel margin on every side leaves pixels just outside the destination to check for
    // stray drawing.
    Target target(w + 10, h + 10);
    SetStretchBltMode(target.dc, HALFTONE);
    // A successful draw returns the number of source rows, sh.
    ASSERT_EQ(StretchDIBits(target.dc, 5, 5, w, h, c.source.left, sourceY, sw, sh, frame.bits.data(),
                            &frame.info, DIB_RGB_COLORS, SRCCOPY),
              sh);
    EXPECT_LE(WorstLevel(target, frame, c.source, w, h), 1);
    EXPECT_EQ(GetPixel(target.dc, 4, 4), RGB(0, 0, 0));  // nothing outside the destination
    // (w + 5, h + 5) is the first pixel diagonally past the destination's bottom-right corner.
    EXPECT_EQ(GetPixel(target.dc, w + 5, h + 5), RGB(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, HalftoneShrink,
    ::testing::Values(Shrink{"DisplayTile", 640, 480, false, {0, 0, 640, 480}, {96, 72}},
                      Shrink{"PopupPicture", 640, 480, false, {0, 0, 640, 480}, {320, 240}},
                      Shrink{"TopDown", 331, 247, true, {0, 0, 331, 247}, {159, 119}},
                      Shrink{"NarrowerButTaller", 200, 60, false, {0, 0, 200, 60}, {70, 90}},
                      Shrink{"PartOfABottomUpFrame", 320, 240, false, {30, 20, 230, 170}, {61, 47}},
                      // Drawn at its own size: copied.
                      Shrink{"SameSize", 480, 360, false, {0, 0, 480, 360}, {480, 360}},
                      Shrink{"SameSizePartTopDown", 161, 121, true, {7, 9, 107, 80}, {100, 71}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StretchDIBits, AtItsOwnSizeEveryPixelIsCopiedExactly) {
    // Widths around the copy's steps of four pixels, parts of a picture and clipped edges; 24 and 32 bits,
    // either way up.
    struct Case {
        int frameWidth, frameHeight;
        RECT source;  // top row first
        int bits;
        bool topDown;
    };
    // clang-format off
    const Case cases[] = {
        {1, 1, {0, 0, 1, 1}, 24, false},       {5, 3, {0, 0, 5, 3}, 24, false},
        {6, 2, {0, 0, 6, 2}, 24, true},        {7, 4, {0, 0, 7, 4}, 24, false},
        {13, 5, {2, 1, 13, 5}, 24, false},     {480, 360, {0, 0, 480, 360}, 24, false},
        {161, 121, {7, 9, 107, 80}, 24, true}, {9, 6, {1, 1, 9, 6}, 32, false},
        {33, 4, {0, 0, 33, 4}, 32, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        const int w = c.source.right - c.source.left, h = c.source.bottom - c.source.top;
        SCOPED_TRACE(std::to_string(c.frameWidth) + " x " + std::to_string(c.frameHeight) + ", " +
                     std::to_string(c.bits) + " bits, drawn " + std::to_string(w) + " x " +
                     std::to_string(h));
        // 32-bit rows are always aligned. For 24 bits, a width of 7 needs 21 bytes, padded to 24.
        const int pixelBytes = c.bits / 8, stride = (c.frameWidth * pixelBytes + 3) / 4 * 4;
        std::vector<uint8_t> bits(size_t(stride) * size_t(c.frameHeight));
        std::mt19937 random(11);
        for (auto& b : bits) b = uint8_t(random());
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = c.frameWidth;
        info.bmiHeader.biHeight = c.topDown ? -c.frameHeight : c.frameHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = uint16_t(c.bits);
        // The bytes are read as blue, green, red; a 32-bit pixel's fourth byte is not read.
        const auto pixel = [&](int x, int y) {  // y from the top
            const uint8_t* p = bits.data() + size_t(c.topDown ? y : c.frameHeight - 1 - y) * size_t(stride) +
                               size_t(x) * pixelBytes;
            return RGB(p[2], p[1], p[0]);
        };
        const int sourceY = c.topDown ? int(c.source.top) : c.frameHeight - int(c.source.bottom);
        // Drawn whole, and clipped to all but its outer pixels.
        for (const bool clipped : {false, true}) {
            Target target(w + 4, h + 4);
            // The destination spans 2..w+2, and this clip of 3..w+1 leaves out its outermost ring
            // of pixels.
            if (clipped) IntersectClipRect(target.dc, 3, 3, w + 1, h + 1);
            SetStretchBltMode(target.dc, HALFTONE);
            // Even when clipped, the call still reports all h rows.
            ASSERT_EQ(StretchDIBits(target.dc, 2, 2, w, h, c.source.left, sourceY, w, h, bits.data(), &info,
                                    DIB_RGB_COLORS, SRCCOPY),
                      h);
            // The clip is dropped so that every pixel, inside and out, can be read back.
            SelectClipRgn(target.dc, nullptr);
            for (int y = 0; y < h + 4; ++y)
                for (int x = 0; x < w + 4; ++x) {
                    const bool shown = clipped ? x >= 3 && x < w + 1 && y >= 3 && y < h + 1
                                               : x >= 2 && x < w + 2 && y >= 2 && y < h + 2;
                    const COLORREF expected =
                        shown ? pixel(c.source.left + x - 2, c.source.top + y - 2) : RGB(0, 0, 0);
                    ASSERT_EQ(GetPixel(target.dc, x, y), expected)
                        << x << ", " << y << (clipped ? ", clipped" : "");
                }
        }
    }
}

TEST(StretchDIBits, HalftoneDrawsOnlyInsideAClipOfTwoRectangles) {
    Frame frame = Noise(640, 480);
    Target whole(200, 160), clipped(200, 160);
    // The clip is the union of two separate rectangles. The same 640 x 480 shrink is drawn into an
    // unclipped target for comparison.
    HRGN clip = CreateRectRgn(10, 10, 60, 150);
    HRGN other = CreateRectRgn(120, 40, 190, 90);
    CombineRgn(clip, clip, other, RGN_OR);
    SelectClipRgn(clipped.dc, clip);
    for (Target* t : {&whole, &clipped}) {
        SetStretchBltMode(t->dc, HALFTONE);
        StretchDIBits(t->dc, 0, 0, 200, 160, 0, 0, 640, 480, frame.bits.data(), &frame.info, DIB_RGB_COLORS,
                      SRCCOPY);
    }
    SelectClipRgn(clipped.dc, nullptr);  // to read every pixel back
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool inside = PtInRegion(clip, x, y);
            // Inside the clip, a pixel must match the unclipped drawing exactly; outside, it must
            // stay untouched black.
            ASSERT_EQ(GetPixel(clipped.dc, x, y), inside ? GetPixel(whole.dc, x, y) : RGB(0, 0, 0))
                << x << ", " << y;
        }
    DeleteObject(other);
    DeleteObject(clip);
}

TEST(StretchDIBits, ColorOnColorTakesSourcePixelsWithoutBlending) {
    Frame frame(64, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) std::fill_n(frame.At(x, y), 3, (x + y) % 2 ? 255 : 0);
    Target target(40, 30);
    SetStretchBltMode(target.dc, COLORONCOLOR);
    StretchDIBits(target.dc, 0, 0, 40, 30, 0, 0, 64, 48, frame.bits.data(), &frame.info, DIB_RGB_COLORS,
                  SRCCOPY);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const COLORREF got = GetPixel(target.dc, x, y);
            ASSERT_TRUE(got == RGB(0, 0, 0) || got == RGB(255, 255, 255)) << x << ", " << y;
        }
}

TEST(StretchDIBits, HalftoneEnlargingBlendsSmoothly) {
    Frame frame(2, 1);
    // The vector starts zeroed, so pixel 0 stays black.
    std::fill_n(frame.At(1, 0), 3, 255);  // black, then white
    Target target(16, 1);
    SetStretchBltMode(target.dc, HALFTONE);
    StretchDIBits(target.dc, 0, 0, 16, 1, 0, 0, 2, 1, frame.bits.data(), &frame.info, DIB_RGB_COLORS,
                  SRCCOPY);
    int previous = -1, between = 0;
    // Levels must never fall from left to right, ending at 0 on the left and 255 on the right.
    for (int x = 0; x < 16; ++x) {
        const int level = GetRValue(GetPixel(target.dc, x, 0));
        EXPECT_GE(level, previous) << x;
        between += level > 0 && level < 255;
        previous = level;
    }
    EXPECT_EQ(GetRValue(GetPixel(target.dc, 0, 0)), 0);
    EXPECT_EQ(previous, 255);
    EXPECT_GE(between, 4);  // a ramp, not two blocks
}

TEST(StretchDIBits, BottomUpFramesComeOutUprightInEveryMode) {
    Frame frame(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = frame.At(x, y);
            // Byte 0 is blue and byte 2 is red, so rows 0..3 from the top are red and the rest are
            // blue.
            p[0] = y < 4 ? 0 : 255;  // top half red, bottom half blue
            p[2] = y < 4 ? 255 : 0;
        }
    for (int mode : {HALFTONE, COLORONCOLOR}) {
        // This covers both a shrink and an enlargement: the top-left must come out red and the
        // bottom-right blue in each mode.
        for (SIZE size : {SIZE{4, 4}, SIZE{16, 16}}) {
            Target target(16, 16);
            SetStretchBltMode(target.dc, mode);
            StretchDIBits(target.dc, 0, 0, size.cx, size.cy, 0, 0, 8, 8, frame.bits.data(), &frame.info,
                          DIB_RGB_COLORS, SRCCOPY);
            EXPECT_EQ(GetPixel(target.dc, 0, 0), RGB(255, 0, 0)) << mode << " " << size.cx;
            EXPECT_EQ(GetPixel(target.dc, size.cx - 1, size.cy - 1), RGB(0, 0, 255))
                << mode << " " << size.cx;
        }
    }
}

TEST(StretchDIBits, RefusesWhatItCannotDraw) {
    Frame frame(8, 8);
    Target target(8, 8);
    BITMAPINFO paletted = frame.info;
    // An 8-bit picture with DIB_RGB_COLORS and no colour table is refused.
    paletted.bmiHeader.biBitCount = 8;
    EXPECT_EQ(StretchDIBits(target.dc, 0, 0, 8, 8, 0, 0, 8, 8, frame.bits.data(), &paletted, DIB_RGB_COLORS,
                            SRCCOPY),
              0);
    // A source 9 pixels wide runs past the 8-pixel frame.
    EXPECT_EQ(StretchDIBits(target.dc, 0, 0, 8, 8, 0, 0, 9, 8, frame.bits.data(), &frame.info, DIB_RGB_COLORS,
                            SRCCOPY),
              0);
    // Rectangles whose far edge lies past the largest int must not wrap around into the picture.
    const int far = std::numeric_limits<int>::max() - 4;
    // far + 8 lies past the largest int, so the start must not wrap into the picture.
    EXPECT_EQ(StretchDIBits(target.dc, 0, 0, 8, 8, far, 0, 8, 8, frame.bits.data(), &frame.info,
                            DIB_RGB_COLORS, SRCCOPY),
              0);
    EXPECT_EQ(StretchDIBits(target.dc, 0, 0, 8, 8, 0, -far, 8, 8, frame.bits.data(), &frame.info,
                            DIB_RGB_COLORS, SRCCOPY),
              0);
    EXPECT_EQ(StretchDIBits(target.dc, 0, 0, 8, 8, 0, 0, 8, 8, nullptr, &frame.info, DIB_RGB_COLORS, SRCCOPY),
              0);
    // With no bits or no DC, the call draws nothing and returns 0.
    EXPECT_EQ(StretchDIBits(nullptr, 0, 0, 8, 8, 0, 0, 8, 8, frame.bits.data(), &frame.info, DIB_RGB_COLORS,
                            SRCCOPY),
              0);
}

}  // namespace
}  // namespace kestrova::uitest
