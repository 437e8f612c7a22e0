/*
 * Checks how camera requests are built and how host text and redirect replies are read.
 * BuildCameraRequest joins a path, host and credential text into a GET with a Host line and,
 * unless the credentials are empty, an Authorization line. SplitHostText splits entered text into
 * host and path, and ParseRedirect takes host and port from a 302's Location. A LogCapture checks
 * the warning written for a redirect it refuses.
 */
#include "engine/ipcam/camera_request.h"

#include <gtest/gtest.h>

#include "engine/ipcam/host_redirect.h"
#include "tests/platform/base/log_capture.h"

namespace kestrova {
namespace {

TEST(CameraRequest, AuthorizesUnlessTheCredentialsAreEmpty) {
    // The path gains its leading slash, and empty credentials add no Authorization line.
    EXPECT_EQ(BuildCameraRequest("camera_control.cgi?param=0&value=0", "127.0.1.10", kNoCredentials),
              "GET /camera_control.cgi?param=0&value=0 HTTP/1.0\r\nHost: 127.0.1.10\r\n\r\n");
    EXPECT_EQ(BuildCameraRequest("video.cgi", "cam", "YWRtaW46"),
              "GET /video.cgi HTTP/1.0\r\nHost: cam\r\nAuthorization: Basic YWRtaW46\r\n\r\n");
    // A path of kRequestCapacity characters leaves no room for the rest of the request, so the
    // result is empty.
    EXPECT_EQ(BuildCameraRequest(std::string(kRequestCapacity, 'p'), "cam", kNoCredentials), "");
}

TEST(HostRedirect, SplitsTheHostText) {
    struct Case {
        const char* text;
        const char* host;
        const char* path;
    };
    // The scheme is dropped in any letter case but only as a prefix, so cam-https keeps its name;
    // a path keeps its leading slash, and text that starts with a slash gives neither host nor
    // path.
    for (const Case& c : {Case{"camhost", "camhost", ""}, Case{"http://camhost", "camhost", ""},
                          Case{"http://camhost/a", "camhost", "/a"}, Case{"https://cam:81/x/y", "cam:81", "/x/y"},
                          Case{"HTTP://camhost/a", "camhost", "/a"}, Case{"Https://cam/x", "cam", "/x"},
                          Case{"http://cam-https/a", "cam-https", "/a"}, Case{"127.0.0.20", "127.0.0.20", ""},
                          Case{"/only/path", "", ""}, Case{"", "", ""}}) {
        const HostAndPath split = SplitHostText(c.text);
        EXPECT_EQ(split.host, c.host) << c.text;
        EXPECT_EQ(split.path, c.path) << c.text;
    }
    // Over-long host text is cut to one character below kHostTextCapacity.
    EXPECT_EQ(SplitHostText(std::string(400, 'h')).host.size(), kHostTextCapacity - 1);
}

TEST(HostRedirect, ReadsTheLocationOfARedirect) {
    struct Case {
        const char* reply;
        bool redirect;
        const char* host;
        int port;
    };
    for (const Case& c : {
             // The space after "Location:" is optional and the scheme is dropped in any case; the
             // port ends at a slash, question mark, space or line end. Only a 302 status counts,
             // so a 200 carrying a Location is no redirect.
             Case{"HTTP/1.0 302 Moved Temporarily\r\nLocation: 127.0.0.7:8080/\r\n\r\n", true, "127.0.0.7", 8080},
             Case{"HTTP/1.0 302 Moved Temporarily\r\nLocation:http://127.0.0.2:81/v\r\n\r\n", true, "127.0.0.2", 81},
             Case{"HTTP/1.0 302 Moved Temporarily\r\nLocation: https://cam:443\r\n\r\n", true, "cam", 443},
             Case{"HTTP/1.0 302 Moved Temporarily\r\nLocation: HTTPS://cam:443/\r\n\r\n", true, "cam", 443},
             Case{"HTTP/1.0 302 Moved Temporarily\r\nLocation: Http://cam:1 \r\n\r\n", true, "cam", 1},
             Case{"HTTP/1.0 302 Moved Temporarily\r\nLocation: http://cam-https:8081/\r\n\r\n", true, "cam-https",
                  8081},
             Case{"HTTP/1.0 302 Moved Temporarily\r\nLocation: cam:65535?x\r\n\r\n", true, "cam", 65535},
             Case{"HTTP/1.0 302 Moved Temporarily\r\n\r\n", false, "", 0},
             Case{"HTTP/1.0 200 OK\r\nLocation: 127.0.0.7:8080/\r\n\r\n", false, "", 0},
         }) {
        std::string host;
        int port = -1;
        EXPECT_EQ(ParseRedirect(c.reply, &host, &port), c.redirect) << c.reply;
        if (c.redirect) {
            EXPECT_EQ(host, c.host) << c.reply;
            EXPECT_EQ(port, c.port) << c.reply;
        }
    }
}

TEST(HostRedirect, ARedirectWithoutAPortFrom1To65535IsIgnoredAndLogged) {
    // Each location lacks a port from 1 to 65535: none, empty, 0, above 65535 or past 32 bits,
    // signed, followed by other characters, or after a space.
    for (const char* location : {"cam", "http://cam", "cam:", "cam:/v", "cam:0", "cam:65536",
                                 "cam:4294967377", "cam:-80", "cam:+80", "cam:80x/", "http://cam: 80"}) {
        SCOPED_TRACE(location);
        testing::LogCapture log;
        // Preset outputs show that a refused redirect writes neither host nor port.
        std::string host = "unchanged";
        int port = -1;
        EXPECT_FALSE(
            ParseRedirect(std::string("HTTP/1.0 302 Moved Temporarily\r\nLocation: ") + location + "\r\n\r\n",
                          &host, &port));
        EXPECT_EQ(host, "unchanged");
        EXPECT_EQ(port, -1);
        // The warning names the host without its scheme, so every case logs the same single line.
        EXPECT_EQ(log.LinesWith("redirect"),
                  std::vector<std::string>{"warning: ip camera: a camera's redirect to cam is ignored: it "
                                           "names no port from 1 to 65535"});
    }
}

}  // namespace
}  // namespace kestrova
