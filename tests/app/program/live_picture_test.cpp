// Live pictures through the whole program: the virtual camera added as an attached USB camera, powered and
// shown live, and IP cameras' JPEGs on the display's grids.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/display_tiles.h"
#include "engine/device.h"
#include "platform/imaging/bitmap.h"
#include "platform/ui/backend.h"
#include "platform/ui/backends/headless/headless_backend.h"
#include "platform/ui/backends/x11/x11_backend.h"
#include "platform/ui/windows.h"
#include "tests/app/program/program_fixture.h"

namespace kestrova::uitest {
namespace {

// For judging by eye: with KESTROVA_SCREENSHOT naming a file, the windows show on the display that DISPLAY
// names, and the screen is captured there once the picture is live.
class LivePictureTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // The camera streams in real time.
        SetClock(nullptr);
        if (shot_ != nullptr) {
            auto backend = ui::X11Backend::Open(nullptr);
            ASSERT_NE(backend, nullptr) << "no X display to show the windows on";
            x11_ = backend.get();
            ui::UseBackend(std::move(backend));
        }
    }
    void TearDown() override {
        ProgramTest::TearDown();
        if (x11_ != nullptr) ui::UseBackend(std::make_unique<ui::HeadlessBackend>(/*driven=*/true));
    }
    // Into the file KESTROVA_SCREENSHOT names, `suffix` put before its extension.
    void TakeScreenshot(const std::string& suffix = "") {
        if (x11_ == nullptr) return;
        x11_->Sync();
        std::string path = shot_;
        const size_t dot = path.rfind('.');
        path.insert(dot == std::string::npos ? path.size() : dot, suffix);
        const std::string command = "import -window root '" + path + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    // The colours along the display's middle row.
    std::set<COLORREF> MiddleRowColours() {
        std::set<COLORREF> colours;
        for (int x = 0; x < kDisplayWidth; x += 4)
            colours.insert(ReadPixel(Display(), x, kDisplayHeight / 2));
        return colours;
    }

    ScopedEnv virtualDevices_{"KESTROVA_VIRTUAL_DEVICES", "1"};
    const char* shot_ = std::getenv("KESTROVA_SCREENSHOT");
    ui::X11Backend* x11_ = nullptr;
};

TEST_F(LivePictureTest, APoweredVirtualCameraShowsItsPictureInTheDisplay) {
    OpenMainWindow();
    Device* camera = Main().GetDeviceList().GetSelected();
    ASSERT_NE(camera, nullptr);  // the virtual camera, added as an attached camera
    const size_t emptyColours = MiddleRowColours().size();
    ASSERT_EQ(camera->Start(), 1);
    Main().RefreshDeviceList();

    // The colour bars: many colours across the row where the empty display has a plain background.
    EXPECT_TRUE(WaitFor([&] { return MiddleRowColours().size() >= 6; })) << MiddleRowColours().size() << " colours";
    EXPECT_LT(emptyColours, 6u);

    TakeScreenshot();
    (void)camera->Stop();
}

// A camera's picture as cameras code it (4:2:0, quality 80): lit gradients with a fine texture, a chequered
// band, thin lines and, in the middle, a block of the camera's own colour.
std::string CameraPicture(int camera, uint8_t blue, uint8_t green, uint8_t red) {
    constexpr int kWidth = 640, kHeight = 480;
    imaging::Bitmap picture(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* p = picture.Row(y);
        for (int x = 0; x < kWidth; ++x, p += 3) {
            const unsigned texture = ((unsigned(x) * 2654435761u) ^ (unsigned(y) * 40503u)) >> 28;
            const bool middle = x >= 240 && x < 400 && y >= 180 && y < 300;
            const bool chequer = y >= 400 && ((x / 20 + y / 20) % 2 == 0);
            const bool line = (x + y + camera * 37) % 160 < 2;
            if (middle) {
                p[0] = blue, p[1] = green, p[2] = red;
            } else if (chequer || line) {
                p[0] = p[1] = p[2] = 235;
            } else {
                p[0] = uint8_t(x / 4 + texture);
                p[1] = uint8_t(y / 3 + texture);
                p[2] = uint8_t((x + y) / 8 + texture + camera * 2);
            }
        }
    }
    int encoder = 0;
    std::vector<uint8_t> jpeg;
    EXPECT_TRUE(imaging::FindEncoder("image/jpeg", &encoder));
    EXPECT_EQ(imaging::Encode(picture, encoder, 80, jpeg), imaging::Status::Ok);
    return std::string(jpeg.begin(), jpeg.end());
}

TEST_F(LivePictureTest, IpCamerasFillTheOneFourAndTwentyFiveTileDisplays) {
    OpenMainWindow();
    struct Camera {
        testing::TestDevice* device;
        uint8_t blue, green, red;
        std::string jpeg;
    };
    std::vector<Camera> cameras;
    for (int i = 0; i < 25; ++i) {
        Camera c{AddDevice(kDeviceIpCamera, L"Camera " + std::to_wstring(i + 1), true), uint8_t(i * 10),
                 uint8_t(250 - i * 8), uint8_t((i * 97) % 256), ""};
        c.jpeg = CameraPicture(i, c.blue, c.green, c.red);
        cameras.push_back(std::move(c));
    }
    Main().GetDeviceList().SetSelected(cameras.back().device);  // the newest, in the first tile
    for (const int streams : {1, 4, 25}) {
        SCOPED_TRACE(streams);
        Main().GetSettings().videoStreamsPerDisplay = streams;
        for (const Camera& c : cameras) c.device->PutJpeg(c.jpeg, {640, 480, false});
        InvalidateRect(Display(), nullptr, FALSE);
        // The newest camera takes the first tile; each tile's middle shows its camera's colour.
        const std::vector<RECT> tiles = DisplayTiles(streams);
        auto middleColour = [&](size_t tile) {
            const RECT& r = tiles[tile];
            return ReadPixel(Display(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
        };
        auto near = [](COLORREF a, COLORREF b) {
            return std::abs(GetRValue(a) - GetRValue(b)) <= 6 && std::abs(GetGValue(a) - GetGValue(b)) <= 6 &&
                   std::abs(GetBValue(a) - GetBValue(b)) <= 6;
        };
        auto shown = [&] {
            for (size_t t = 0; t < tiles.size(); ++t) {
                const Camera& c = cameras[cameras.size() - 1 - t];
                if (!near(middleColour(t), FrameColour(c.blue, c.green, c.red))) return false;
            }
            return true;
        };
        EXPECT_TRUE(WaitFor(shown));
        TakeScreenshot("-" + std::to_string(streams));
    }
}

}  // namespace
}  // namespace kestrova::uitest
