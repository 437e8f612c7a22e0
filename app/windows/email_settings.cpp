/*
 * Checks and converts the text of the e-mail form. SetEmailText copies a view into a fixed buffer
 * and terminates it, MatchingProvider finds which listed provider the host, port and protocol
 * belong to, and CheckEmailFields returns the first message about a missing, bad or too long
 * field, or nothing when all pass. PortOf reads the port with the same parser the check uses.
 */
#include "app/windows/email_settings.h"

#include <algorithm>
#include <cwchar>

#include "app/message_texts.h"
#include "engine/device.h"
#include "platform/base/text.h"
#include "platform/net/port_text.h"

namespace kestrova {
namespace {

std::wstring TooLong(const wchar_t* field) {
    return std::wstring(L"The text of \"") + field + L"\" is too long. It may take " +
           std::to_wstring(kMaxSmtpTextBytes) +
           L" bytes, and each letter with an accent or of another alphabet takes two to four of them.";
}

}  // namespace

void SetEmailText(wchar_t (&field)[kEmailTextCapacity], std::wstring_view text) {
    // Longer text is cut at kEmailTextChars letters, and the terminator goes at field[length], so
    // the buffer needs one slot more than that.
    const size_t length = std::min(text.size(), size_t(kEmailTextChars));
    std::wmemcpy(field, text.data(), length);
    field[length] = L'\0';
}

int MatchingProvider(const EmailSettings& settings) {
    // Only entries before kOtherProvider are searched; a provider matches only when host, port and
    // protocol all agree, and otherwise kOtherProvider is the answer.
    for (int i = 0; i < kOtherProvider; ++i) {
        const EmailProvider& provider = kEmailProviders[i];
        if (std::wcscmp(settings.host, provider.host) == 0 && settings.port == provider.port &&
            settings.protocol == provider.protocol)
            return i;
    }
    return kOtherProvider;
}

std::optional<std::wstring> CheckEmailFields(const EmailFields& f) {
    // Emptiness is checked before the port, so a form with an empty field and a bad port gets the
    // missing-information message.
    for (const std::wstring* text : {&f.host, &f.port, &f.user, &f.password, &f.sender, &f.recipient})
        if (text->empty()) return kMissingInformationText;
    if (!ParsePort(f.port)) return kBadPortText;
    const std::pair<const std::wstring*, const wchar_t*> texts[] = {
        {&f.host, L"Hostname"}, {&f.user, L"SMTP User"},      {&f.password, L"SMTP Password"},
        {&f.sender, L"Sender"}, {&f.recipient, L"Recipient"},
    };
    // Length is counted in UTF-8 bytes, not letters.
    for (const auto& [text, name] : texts)
        if (ToUtf8(*text).size() > kMaxSmtpTextBytes) return TooLong(name);
    return std::nullopt;
}

int32_t PortOf(const EmailFields& fields) {
    // Text that does not parse gives 0, which CheckEmailFields would have refused.
    return ParsePort(fields.port).value_or(0);
}

}  // namespace kestrova
