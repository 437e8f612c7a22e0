/*
 * Checks the streaming form's fields and builds the web server's settings record from them.
 * CheckStreamFields accepts a form whose port parses and whose password fits kStreamPasswordBytes
 * in UTF-8. MakeStreamSettings then fills a new record: it converts the address and password into
 * bounded UTF-8 and puts the frame folder under the storage folder.
 */
#include "app/windows/stream_settings.h"

#include <iterator>

#include "app/message_texts.h"
#include "platform/base/text.h"
#include "platform/net/port_text.h"

namespace kestrova {
namespace {

constexpr wchar_t kFrameSubfolder[] = L"Server/";
// Each buffer is larger than its byte limit, which leaves at least one byte beyond the bounded
// text.
static_assert(sizeof(WebServerSettings::bindAddress) > kStreamAddressBytes);
static_assert(sizeof(WebServerSettings::password) > kStreamPasswordBytes);

}  // namespace

std::optional<std::wstring> CheckStreamFields(const StreamFields& fields) {
    if (!ParsePort(fields.port)) return kBadPortText;
    if (ToUtf8(fields.password).size() > kStreamPasswordBytes) return kLongStreamPasswordText;
    return std::nullopt;
}

std::unique_ptr<WebServerSettings> MakeStreamSettings(const StreamFields& fields,
                                                      const StreamingSetup& setup) {
    auto settings = std::make_unique<WebServerSettings>();
    settings->publishedCount = 0;
    ToUtf8Bounded(fields.address, settings->bindAddress, kStreamAddressBytes);
    ToUtf8Bounded(fields.password, settings->password, kStreamPasswordBytes);
    // For example, a storage folder of C:/Store/ gives C:/Store/Server/; the joined path relies on
    // the storage folder ending in a slash.
    CopyWide(setup.storageFolder + kFrameSubfolder, settings->frameFolder,
             std::size(settings->frameFolder) - 1);
    // A port that does not parse becomes 0, the same text CheckStreamFields would have refused.
    settings->port = ParsePort(fields.port).value_or(0);
    settings->reserved1 = 0;
    settings->reserved2 = 1;
    settings->notifyWindow = setup.notifyWindow;
    settings->notifyMessage = kWebServerNotifyMessage;
    return settings;
}

}  // namespace kestrova
