#include "engine/ipcam/host_redirect.h"

#include <algorithm>
#include <optional>

#include "platform/base/ascii_case.h"
#include "platform/base/log.h"
#include "platform/net/port_text.h"

namespace kestrova {
namespace {

constexpr char kComponent[] = "ip camera";

// What "<scheme>%[^<stop>]" reads: the text after `scheme` up to the first `stop`, when the text begins
// with the scheme in any case (or the scheme is empty); at most kHostTextCapacity - 1 characters.
std::string ReadAfterScheme(const std::string& text, std::string_view scheme, char stop) {
    if (!StartsIgnoringCase(text, scheme)) return std::string();
    const size_t start = scheme.size();
    const size_t end = std::min(text.find(stop, start), text.size());
    return text.substr(start, std::min(end - start, kHostTextCapacity - 1));
}

// The host a text names after its scheme, "https://" or "http://" in any case as URL schemes are, and the
// whole text up to `stop` when that reads nothing.
std::string ReadHost(const std::string& text, char stop) {
    const bool secure = StartsIgnoringCase(text, "https://");
    std::string host = ReadAfterScheme(text, secure ? "https://" : "http://", stop);
    if (host.empty()) host = ReadAfterScheme(text, "", stop);
    return host;
}

// The port after "<host>:" in a location, which ends at the path, query or fragment; nothing when there is no
// port or it is not one from 1 to 65535.
std::optional<int32_t> ReadPortAfter(std::string_view location, const std::string& host) {
    const size_t at = host.empty() ? std::string_view::npos : location.find(host);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = location.substr(at + host.size());
    if (rest.empty() || rest.front() != ':') return std::nullopt;
    rest.remove_prefix(1);
    return ParsePort(rest.substr(0, rest.find_first_of("/?#")));
}

}  // namespace

HostAndPath SplitHostText(const std::string& text) {
    HostAndPath split;
    split.host = ReadHost(text, '/');
    const size_t at = split.host.empty() ? std::string::npos : text.find(split.host);
    if (at != std::string::npos) split.path = text.substr(at + split.host.size());
    return split;
}

bool ParseRedirect(const std::string& reply, std::string* host, int* port) {
    static const std::string kLocation = "Location:";
    const size_t name = reply.find(kLocation);
    if (reply.find("302 Moved Temporarily") == std::string::npos || name == std::string::npos) return false;
    size_t start = name + kLocation.size();
    while (start < reply.size() && (reply[start] == ' ' || reply[start] == '\t')) ++start;
    size_t end = std::min(reply.find('\r', start), reply.size());
    while (end > start && (reply[end - 1] == ' ' || reply[end - 1] == '\t')) --end;
    const std::string location = reply.substr(start, std::min(end - start, kHostTextCapacity - 1));

    const std::string named = ReadHost(location, ':');
    const std::optional<int32_t> namedPort = ReadPortAfter(location, named);
    if (!namedPort) {
        // Port 0 or none would connect nowhere, and a larger number to another port than the camera meant.
        LogWarning(kComponent,
                   "a camera's redirect to " + named + " is ignored: it names no port from 1 to 65535");
        return false;
    }
    *host = named;
    *port = *namedPort;
    return true;
}

}  // namespace kestrova
