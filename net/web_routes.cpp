/*
 * Turns an authorised request path into a whole reply. The routes are the index page, the pages of
 * devices 1..publishedCount, each device's picture read from the frame folder, the style sheet,
 * and assets cut out of the "Server.db" bytes; anything else is not found. The checks run in
 * order, so a path with ".jpg" anywhere goes to the picture route before the style sheet and asset
 * checks are reached.
 */
#include "net/web_routes.h"

#include <limits>

#include "net/server_db.h"
#include "net/web_pages.h"
#include "net/web_reply.h"
#include "platform/base/ascii_case.h"

namespace kestrova {
namespace {

std::string FrameReply(std::string_view path, const WebSite& site) {
    // The path holds ".jpg", so it is not empty and skipping its "/" is in range: "/3.jpg" gives
    // 3, while "/x.jpg" gives 0 and is not found.
    int number = LeadingNumber(path.substr(1));
    // Only the published devices' pictures: another number's file may be the last picture of a device the
    // user took off the page.
    if (number < 1 || number > site.publishedCount) return ComposeNotFoundReply();
    std::vector<uint8_t> frame;
    // A result of 0 from the load counts as no picture.
    if (LoadWholeFile(std::to_wstring(number) + L".jpg", &frame, site.frameFolder) == 0)
        return ComposeNotFoundReply();  // not written yet: the browser keeps its last picture
    return ComposeReply(200, "image/jpeg",
                        std::string_view(reinterpret_cast<const char*>(frame.data()), frame.size()));
}

std::string AssetReply(const ServerDbAsset& asset, const WebSite& site) {
    // The assets' fixed offsets and lengths are used only against bytes of exactly kServerDbSize;
    // any other size, or no bytes at all, answers not found.
    if (!site.serverDb || site.serverDb->size() != kServerDbSize) return ComposeNotFoundReply();
    const char* bytes = reinterpret_cast<const char*>(site.serverDb->data());
    return ComposeReply(200, asset.contentType, std::string_view(bytes + asset.offset, asset.length));
}

}  // namespace

int LeadingNumber(std::string_view text) {
    constexpr int kMax = std::numeric_limits<int>::max();
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        int digit = c - '0';
        // The check runs before the multiply, so the sum never passes kMax. With n 214748364,
        // digit 7 still fits as 2147483647, while digit 8 saturates. Once saturated, n stays kMax.
        n = n > (kMax - digit) / 10 ? kMax : n * 10 + digit;
    }
    return n;
}

std::string RouteWebRequest(std::string_view path, const WebSite& site) {
    if (path == "/" || EqualsIgnoringCase(path, "/index.php"))
        return ComposeReply(200, "text/html", BuildIndexPage(site.publishedCount));
    constexpr std::string_view kDevicePage = "/device.php?id=";
    if (StartsIgnoringCase(path, kDevicePage)) {
        // "/device.php?id=12abc" gives 12; "?id=" with no digits gives 0 and is not found.
        int number = LeadingNumber(path.substr(kDevicePage.size()));
        if (number < 1 || number > site.publishedCount) return ComposeNotFoundReply();
        return ComposeReply(200, "text/html", BuildDevicePage(number));
    }
    if (path.find(".jpg") != std::string_view::npos) return FrameReply(path, site);
    if (EqualsIgnoringCase(path, "/global.css")) return ComposeReply(200, "text/css", StyleSheet());
    for (const ServerDbAsset& asset : kServerDbAssets)
        if (EqualsIgnoringCase(path, asset.path)) return AssetReply(asset, site);
    return ComposeNotFoundReply();
}

}  // namespace kestrova
