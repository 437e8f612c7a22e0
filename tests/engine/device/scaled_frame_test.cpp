// A shown JPEG decoded at the scale it is drawn: the scale chosen for each size, the picture against the
// whole frame's area average, the privacy cells at every scale, and one decode per frame however many read
// it.
#include "engine/scaled_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/device.h"
#include "platform/imaging/bitmap.h"
#include "platform/ui/gdi.h"
#include "tests/engine/device/kit/test_device.h"

namespace kestrova::testing {
namespace {

constexpr int kWidth = 640, kHeight = 480;

// Sizes the windows draw a 640 x 480 frame at: the 25-, 16-, 9-, 4- and 1-stream tiles, the popup's picture.
constexpr SIZE kShownSizes[] = {{95, 71},   {96, 72},   {119, 89},  {159, 119},
                                {239, 179}, {240, 180}, {480, 360}, {320, 240}};

struct Bgr {
    uint8_t b, g, r;
};
using Scene = std::function<Bgr(int x, int y)>;

// The scene coded as cameras code it (4:2:0, quality 80); y = 0 is the top row.
std::string CameraJpeg(const Scene& scene) {
    imaging::Bitmap picture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* p = picture.Row(y);
        for (int x = 0; x < kWidth; ++x, p += 3) {
            const Bgr c = scene(x, y);
            p[0] = c.b, p[1] = c.g, p[2] = c.r;
        }
    }
    int encoder = 0;
    std::vector<uint8_t> jpeg;
    EXPECT_TRUE(imaging::FindEncoder("image/jpeg", &encoder));
    EXPECT_EQ(imaging::Encode(picture, encoder, 80, jpeg), imaging::Status::Ok);
    return std::string(jpeg.begin(), jpeg.end());
}

// A memory context of `size` to draw into, read back pixel by pixel.
class Canvas {
public:
    explicit Canvas(SIZE size) : size_(size), dc_(CreateCompatibleDC(nullptr)) {
        bitmap_ = CreateCompatibleBitmap(dc_, size.cx, size.cy);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    RECT All() const { return RECT{0, 0, size_.cx, size_.cy}; }
    // Blue, green and red of every pixel, rows from the top.
    std::vector<uint8_t> Levels() const {
        std::vector<uint8_t> levels;
        levels.reserve(size_t(size_.cx) * size_t(size_.cy) * 3);
        for (int y = 0; y < size_.cy; ++y) {
            for (int x = 0; x < size_.cx; ++x) {
                const COLORREF c = GetPixel(dc_, x, y);
                levels.insert(levels.end(), {GetBValue(c), GetGValue(c), GetRValue(c)});
            }
        }
        return levels;
    }

private:
    SIZE size_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// The scene drawn at `size` as a shown camera draws it (decoded at the scale of that size), and as the whole
// frame's area average draws it: a frame a reader of whole frames decoded.
struct Drawn {
    std::vector<uint8_t> scaled, whole;
};

Drawn DrawBothWays(const std::string& jpeg, SIZE size) {
    Drawn drawn;
    {
        TestDevice shown;
        shown.PutJpeg(jpeg, {kWidth, kHeight, false});
        Canvas canvas(size);
        shown.DrawFrame(canvas.Dc(), canvas.All());
        EXPECT_EQ(shown.DecodedJpegs(), 1);
        drawn.scaled = canvas.Levels();
    }
    TestDevice read;
    read.PutJpeg(jpeg, {kWidth, kHeight, false});
    std::vector<uint8_t> frame(kFrameBytes640x480);
    EXPECT_EQ(read.CopyFrame(frame.data(), kFrameBytes640x480, nullptr), 1);
    Canvas canvas(size);
    read.DrawFrame(canvas.Dc(), canvas.All());
    EXPECT_EQ(read.DecodedJpegs(), 1) << "the whole frame serves the drawing";
    drawn.whole = canvas.Levels();
    return drawn;
}

// Where the middle row's levels of channel 0 first cross `level`, in hundredths of a pixel; -1 when they do
// not.
int CrossingInMiddleRow(const std::vector<uint8_t>& levels, SIZE size, int level) {
    const uint8_t* row = levels.data() + size_t(size.cy / 2) * size_t(size.cx) * 3;
    for (int x = 1; x < size.cx; ++x) {
        const int a = row[(x - 1) * 3], b = row[x * 3];
        if ((a < level) != (b < level)) return (x - 1) * 100 + (level - a) * 100 / (b - a);
    }
    return -1;
}

TEST(ScaledFrameTest, TheScaleIsTheSmallestEighthQuarterOrHalfWhosePictureCoversTheDrawnSize) {
    struct Case {
        FrameShape frame;
        SIZE drawn;
        int eighths;
    };
    // clang-format off
    const Case cases[] = {
        {{640, 480}, {95, 71}, 2},      // a 25-stream tile: 160 x 120, as 80 x 60 is too small
        {{640, 480}, {80, 60}, 1},      // exactly an eighth
        {{640, 480}, {81, 60}, 2},      // one pixel wider than an eighth
        {{640, 480}, {159, 119}, 2},    // a 9-stream tile
        {{640, 480}, {239, 179}, 4},    // the 4-stream tiles: a half, as 3/8 costs more
        {{640, 480}, {240, 180}, 4},
        {{640, 480}, {320, 240}, 4},    // the popup
        {{640, 480}, {321, 240}, 8},    // above a half: whole, as 5/8 to 7/8 cost more
        {{640, 480}, {480, 360}, 8},    // the single stream
        {{640, 480}, {639, 479}, 8},    // nearly the whole frame: whole
        {{640, 480}, {1440, 1080}, 8},  // the fullscreen view enlarges the whole frame
        {{320, 240}, {95, 71}, 4},
        {{320, 240}, {480, 360}, 8},
        {{640, 480}, {100, 20}, 2},     // each side on its own: the width decides
        {{640, 480}, {20, 200}, 4},     // ...or the height
    };
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_EQ(EighthsToShow(c.frame, c.drawn.cx, c.drawn.cy), c.eighths)
            << c.frame.width << " x " << c.frame.height << " drawn " << c.drawn.cx << " x " << c.drawn.cy;
    }
}

TEST(ScaledFrameTest, ATileFromTheScaledDecodeLooksLikeTheWholeFramesAverage) {
    struct Case {
        const char* name;
        Scene scene;
    };
    const Case scenes[] = {
        {"gradients",
         [](int x, int y) {
             return Bgr{uint8_t(x * 255 / 639), uint8_t(y * 255 / 479), 90};
         }},
        {"blocks with sharp edges",
         [](int x, int y) {
             const bool lit = x >= 203 && x < 437 && y >= 117 && y < 371;
             return lit ? Bgr{250, 240, 230} : Bgr{20, 30, 40};
         }},
        // Camera-like texture, a different level at every pixel. (Stripes one or two pixels wide are no test
        // of the look: the whole frame's average shows them as moire that changes with every pixel of tile
        // size.)
        {"fine detail: a noisy texture",
         [](int x, int y) {
             const unsigned noise = ((unsigned(x) * 2654435761u) ^ (unsigned(y) * 40503u)) >> 27;
             return Bgr{uint8_t(60 + noise), uint8_t(100 + noise), 150};
         }},
        {"colour bars",
         [](int x, int) {
             static const Bgr bars[] = {{192, 192, 192}, {0, 192, 192}, {192, 192, 0}, {0, 192, 0},
                                        {192, 0, 192},   {0, 0, 192},   {192, 0, 0}};
             return bars[x * 7 / 640];
         }},
    };
    for (const Case& scene : scenes) {
        const std::string jpeg = CameraJpeg(scene.scene);
        for (const SIZE size : kShownSizes) {
            SCOPED_TRACE(std::string(scene.name) + ", drawn " + std::to_string(size.cx) + " x " +
                         std::to_string(size.cy));
            const Drawn drawn = DrawBothWays(jpeg, size);
            ASSERT_EQ(drawn.scaled.size(), drawn.whole.size());
            double difference = 0;
            for (size_t i = 0; i < drawn.whole.size(); ++i)
                difference += std::abs(drawn.scaled[i] - drawn.whole[i]);
            EXPECT_LE(difference / double(drawn.whole.size()), 2.0) << "levels per channel on average";
            // The lit block's left edge lies where it lay.
            const int wholeEdge = CrossingInMiddleRow(drawn.whole, size, 135);
            if (std::string(scene.name) == "blocks with sharp edges") {
                ASSERT_GE(wholeEdge, 0);
                EXPECT_NEAR(CrossingInMiddleRow(drawn.scaled, size, 135), wholeEdge, 50)
                    << "hundredths of a pixel";
            }
        }
    }
}

TEST(ScaledFrameTest, PrivacyCellsAreBlackAtEveryScaleAndEitherWayUp) {
    // Cells 10-14 of rows 5-9 and cell 39 of row 39 (the bottom right corner); the picture is bright.
    MaskGrid privacy{};
    for (int row = 5; row < 10; ++row)
        for (int column = 10; column < 15; ++column) privacy[size_t(MaskCell(row, column))] = 1;
    privacy[size_t(MaskCell(39, 39))] = 1;
    const std::string jpeg = CameraJpeg([](int, int) { return Bgr{200, 220, 240}; });
    for (const bool flip : {false, true}) {
        for (const SIZE size : kShownSizes) {
            SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy) +
                         (flip ? ", flipped" : ""));
            TestDevice device;
            device.SetMasks(nullptr, &privacy);
            device.PutJpeg(jpeg, {kWidth, kHeight, flip});
            Canvas canvas(size);
            device.DrawFrame(canvas.Dc(), canvas.All());
            // The masked block is 160 x 60 of the frame from (160, 60): every pixel it covers wholly is
            // black.
            const int left = (160 * size.cx + kWidth - 1) / kWidth, right = 240 * size.cx / kWidth;
            const int top = (60 * size.cy + kHeight - 1) / kHeight, bottom = 120 * size.cy / kHeight;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    ASSERT_EQ(GetPixel(canvas.Dc(), x, y), RGB(0, 0, 0)) << x << ", " << y;
            // No colour of a masked cell reaches the pixel at its corner either.
            const COLORREF corner = GetPixel(canvas.Dc(), size.cx - 1, size.cy - 1);
            EXPECT_LT(GetRValue(corner), 8);
            // Beside the block the picture shows.
            EXPECT_NEAR(GetRValue(GetPixel(canvas.Dc(), left - 2, (top + bottom) / 2)), 240, 3);
        }
    }
}

TEST(ScaledFrameTest, EachFrameIsDecodedOnceHoweverManyShowAndReadIt) {
    const std::string jpeg = CameraJpeg([](int x, int y) { return Bgr{uint8_t(x), uint8_t(y), 50}; });
    Canvas tile(SIZE{95, 71}), popup(SIZE{320, 240}), fullscreen(SIZE{1440, 1080});
    std::vector<uint8_t> copy(kFrameBytes640x480);
    struct Case {
        const char* name;
        std::vector<const Canvas*> windows;  // draw every frame
        bool copied;                         // a recorder copies every frame
    };
    const Case cases[] = {
        {"a tile", {&tile}, false},
        {"a tile and the popup: decoded at the popup's scale for both", {&tile, &popup}, false},
        {"a tile and the fullscreen view: decoded whole", {&tile, &fullscreen}, false},
        {"a tile of a recorded camera: the recorder's whole decode serves it", {&tile}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDevice device;
        auto showAndRead = [&] {
            device.NoteShown();
            for (const Canvas* window : c.windows) device.DrawFrame(window->Dc(), window->All());
            if (c.copied) (void)device.CopyFrame(copy.data(), kFrameBytes640x480, nullptr);
        };
        // The first frame tells the device how it is shown and read.
        device.PutJpeg(jpeg, {kWidth, kHeight, false});
        showAndRead();
        const int64_t before = device.DecodedJpegs();
        constexpr int kFrames = 5;
        for (int i = 0; i < kFrames; ++i) {
            device.PutJpeg(jpeg, {kWidth, kHeight, false});
            showAndRead();
            showAndRead();  // a second paint of the same frame decodes nothing
        }
        EXPECT_EQ(device.DecodedJpegs() - before, kFrames);
    }
}

TEST(ScaledFrameTest, AWindowDrawingAFrameDecodedWholeHasTheNextOnesDecodedAtItsScale) {
    // Fine detail, where the whole frame's average and the scaled decode differ at nearly every pixel.
    const std::string jpeg = CameraJpeg([](int x, int y) {
        const unsigned noise = ((unsigned(x) * 2654435761u) ^ (unsigned(y) * 40503u)) >> 26;
        return Bgr{uint8_t(40 + noise), uint8_t(90 + noise), uint8_t(200 - noise)};
    });
    for (const SIZE size : kShownSizes) {
        SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
        const Drawn expected = DrawBothWays(jpeg, size);
        TestDevice device;
        Canvas canvas(size);
        // Shown before any window drew it: the first frame decodes whole, and is drawn from the whole frame.
        device.NoteShown();
        device.PutJpeg(jpeg, {kWidth, kHeight, false});
        device.DrawFrame(canvas.Dc(), canvas.All());
        EXPECT_EQ(canvas.Levels(), expected.whole);
        for (int frame = 0; frame < 3; ++frame) {
            device.NoteShown();
            device.PutJpeg(jpeg, {kWidth, kHeight, false});
            device.DrawFrame(canvas.Dc(), canvas.All());
            ASSERT_EQ(canvas.Levels(), expected.scaled) << "frame " << frame + 2;
        }
        EXPECT_EQ(device.DecodedJpegs(), 4);
    }
}

}  // namespace
}  // namespace kestrova::testing
