// The pictures the web server gives out: only those of the devices published now, as the devices write them.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "platform/base/clock.h"
#include "platform/base/files.h"
#include "platform/base/text.h"
#include "tests/engine/device/kit/test_device.h"
#include "tests/net/web/web_client.h"
#include "tests/net/web/web_server_fixture.h"

namespace kestrova::webtest {
namespace {

class PublishedPicturesTest : public WebServerTest {
protected:
    void SetUp() override { SetClock(&clock); }
    void TearDown() override { SetClock(nullptr); }

    // A camera writing its snapshots below the frame folder's parent, as the program's devices do.
    std::unique_ptr<testing::TestDevice> Camera() {
        auto camera = std::make_unique<testing::TestDevice>();
        camera->SetStorageFolder(frames.path());
        return camera;
    }
    // The server's settings for `publishedCount` devices, reading the cameras' snapshots.
    WebServerSettings PublishedSettings(int publishedCount) {
        WebServerSettings settings = Settings(publishedCount);
        CopyWide(frames.path() + L"Server/", settings.frameFolder, std::size(settings.frameFolder) - 1);
        return settings;
    }
    std::string Status(const std::string& path) {
        return Curl("--output /dev/null --write-out '%{http_code}' " + Url(path));
    }
    std::string Picture(const std::string& path) { return Curl(Url(path)); }
    bool ServerFolderEmpty() { return std::filesystem::is_empty(frames.native() + "Server"); }

    TestClock clock;
};

TEST_F(PublishedPicturesTest, AnUnpublishedCamerasLastPictureCannotBeFetched) {
    std::unique_ptr<testing::TestDevice> gate = Camera();
    std::unique_ptr<testing::TestDevice> porch = Camera();
    gate->SetWebIndex(1);
    porch->SetWebIndex(2);
    gate->PutFrame(320, 240, 0, 0, 255);
    porch->PutFrame(320, 240, 255, 0, 0);
    WebServer server;
    StartListening(server, PublishedSettings(2));
    ASSERT_EQ(Status("/1.jpg"), "200");
    ASSERT_EQ(Status("/2.jpg"), "200");
    const std::string porchPicture = Picture("/2.jpg");

    // Gate leaves the page: Porch moves up to 1, and the server is started anew for one device.
    gate->SetWebIndex(0);
    porch->SetWebIndex(1);
    StartListening(server, PublishedSettings(1));
    EXPECT_EQ(Status("/1.jpg"), "404") << "Gate's last picture under Porch's new number";
    EXPECT_EQ(Status("/2.jpg"), "404") << "a number beyond the published ones";
    EXPECT_EQ(Status("/0.jpg"), "404");

    // Gate's frames no longer reach the page; Porch's next snapshot does, under its new number.
    clock.Advance(1000);
    gate->PutFrame(320, 240, 0, 0, 255);
    EXPECT_EQ(Status("/1.jpg"), "404");
    porch->PutFrame(320, 240, 255, 0, 0);
    EXPECT_EQ(Picture("/1.jpg"), porchPicture);

    // A device that goes takes its picture with it, as the last one does when the program ends.
    porch.reset();
    EXPECT_EQ(Status("/1.jpg"), "404");
    EXPECT_TRUE(ServerFolderEmpty());
}

}  // namespace
}  // namespace kestrova::webtest
