// The site in a real browser: headless Chromium, kept on loopback (no proxy, every other host unresolvable,
// no background traffic).

#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "net/web_server.h"
#include "tests/net/web/web_client.h"
#include "tests/net/web/web_server_fixture.h"
#include "tests/support/required_peer.h"

namespace kestrova::webtest {
namespace {

constexpr const char* kChromium = "/usr/bin/chromium";

class WebBrowserTest : public WebServerTest {
protected:
    void SetUp() override {
        KESTROVA_REQUIRE_PEER(access(kChromium, X_OK) == 0, "chromium is not installed");
        // Two published devices with pictures told apart by colour.
        MakePicture(1, "red");
        MakePicture(2, "blue");
    }
    void MakePicture(int number, const std::string& colour) {
        RunCommand("ffmpeg -v error -f lavfi -i color=" + colour + ":size=320x240 -frames:v 1 " +
                   frames.native() + std::to_string(number) + ".jpg");
    }
    // What the browser gives for `url` after about 2.5 s of the page's own time.
    std::string Browse(const std::string& url, const std::string& output) {
        return RunCommand(
            std::string(kChromium) +
            " --headless --no-sandbox --disable-gpu --disable-background-networking --no-first-run"
            " --no-proxy-server '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE "
            "127.0.0.1' --user-data-dir=" +
            profile.native() + " --window-size=800,700 --hide-scrollbars --virtual-time-budget=2500 " +
            output + " '" + url + "' 2>/dev/null");
    }
    TempFolder profile;
};

TEST_F(WebBrowserTest, IndexPageRefreshesEachPictureWithANewAddress) {
    WebServer server;
    StartListening(server, Settings(2));
    const std::string dom = Browse("http://127.0.0.1:" + std::to_string(port) + "/", "--dump-dom");
    for (const char* id : {"1", "2"}) {
        const std::regex refreshed(std::string("<img id=\"dev") + id + "\" src=\"" + id +
                                   "\\.jpg\\?[0-9]{13}\"");
        EXPECT_TRUE(std::regex_search(dom, refreshed)) << id << "\n" << dom.substr(0, 2000);
    }
}

TEST_F(WebBrowserTest, BrowserGetsInWithThePasswordAndShowsBothPictures) {
    WebServer server;
    StartListening(server, Settings(2, "S3cret"));
    const std::string shot = frames.native() + "shot.png";
    Browse("http://viewer:S3cret@127.0.0.1:" + std::to_string(port) + "/", "--screenshot=" + shot);
    const std::string rgb = RunCommand("ffmpeg -v error -i " + shot + " -f rawvideo -pix_fmt rgb24 -");
    ASSERT_EQ(rgb.size(), 800u * 700u * 3u);
    size_t red = 0, blue = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const auto r = uint8_t(rgb[i]), g = uint8_t(rgb[i + 1]), b = uint8_t(rgb[i + 2]);
        red += r > 200 && g < 60 && b < 60;
        blue += b > 200 && r < 60 && g < 60;
    }
    // Each picture covers 320 x 240 pixels.
    EXPECT_GT(red, 70000u);
    EXPECT_GT(blue, 70000u);
}

}  // namespace
}  // namespace kestrova::webtest
