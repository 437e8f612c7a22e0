#include "platform/net/base64.h"

#include <algorithm>
#include <cstring>

namespace kestrova {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kForeign = -1;
constexpr int kPad = 64;

// The value of one character: 0..63 in the alphabet, kPad for "=", kForeign for any other.
int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    if (c == '=') return kPad;
    return kForeign;
}

size_t EncodedSize(size_t count) {
    return (count + 2) / 3 * 4;
}

// Writes the padded encoding of `count` bytes at `out`; the end of what it wrote.
char* EncodeInto(const uint8_t* in, size_t count, char* out) {
    for (size_t i = 0; i < count; i += 3) {
        const size_t left = count - i;
        const unsigned b0 = in[i];
        const unsigned b1 = left > 1 ? in[i + 1] : 0;
        const unsigned b2 = left > 2 ? in[i + 2] : 0;
        *out++ = kAlphabet[b0 >> 2];
        *out++ = kAlphabet[((b0 & 0x03) << 4) | (b1 >> 4)];
        *out++ = left > 1 ? kAlphabet[((b1 & 0x0F) << 2) | (b2 >> 6)] : '=';
        *out++ = left > 2 ? kAlphabet[b2 & 0x3F] : '=';
    }
    return out;
}

// The bytes of one group whose first `used` values (2 to 4) carry data: one, two or three. The HTTP decoder
// may hand "=" on as the value 64 in the first two places, so every byte keeps its low eight bits only.
template <typename Byte>
Byte* DecodeGroup(const int values[4], int used, Byte* out) {
    *out++ = Byte(((values[0] << 2) | (values[1] >> 4)) & 0xFF);
    if (used > 2) *out++ = Byte(((values[1] << 4) | (values[2] >> 2)) & 0xFF);
    if (used > 3) *out++ = Byte(((values[2] << 6) | values[3]) & 0xFF);
    return out;
}

}  // namespace

int Base64Encode(const char* text, char* out) {
    if (text == nullptr) return -1;
    const size_t n = std::strlen(text);
    if (out == nullptr) return int(EncodedSize(n) + 1);
    *EncodeInto(reinterpret_cast<const uint8_t*>(text), n, out) = '\0';
    return 0;
}

int Base64Decode(const char* text, char* out) {
    if (text == nullptr) return -1;
    const size_t n = std::strlen(text);
    if (n % 4 != 0) return -1;
    if (out == nullptr) {
        size_t pad = 0;
        if (n >= 1 && text[n - 1] == '=') ++pad;
        if (n >= 2 && text[n - 2] == '=') ++pad;
        return int((n - pad) * 3 / 4 + 1);
    }
    char* end = out;
    for (size_t i = 0; i < n; i += 4) {
        int values[4];
        for (int k = 0; k < 4; ++k) values[k] = std::max(ValueOf(text[i + k]), 0);
        // Padding in the third or fourth place ends the group, and with it the data.
        const int used = values[2] == kPad ? 2 : values[3] == kPad ? 3 : 4;
        end = DecodeGroup(values, used, end);
        if (used < 4) break;
    }
    *end = '\0';
    return 0;
}

std::string MailBase64Encode(const void* bytes, size_t count) {
    std::string out(EncodedSize(count), '\0');
    EncodeInto(static_cast<const uint8_t*>(bytes), count, out.data());
    return out;
}

std::string MailBase64EncodeLines(std::string_view bytes, size_t bytesPerLine) {
    const size_t step = bytesPerLine == 0 ? std::max<size_t>(bytes.size(), 1) : bytesPerLine;
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += step) {
        out += MailBase64Encode(bytes.substr(i, step));
        out += "\r\n";
    }
    return out;
}

std::vector<uint8_t> MailBase64Decode(std::string_view text) {
    std::vector<uint8_t> out(text.size() / 4 * 3 + 2);
    uint8_t* end = out.data();
    for (size_t i = 0;; i += 4) {
        int values[4];
        int used = 0;
        while (used < 4 && i + used < text.size()) {
            const int value = ValueOf(text[i + used]);
            if (value == kForeign || value == kPad) break;
            values[used++] = value;
        }
        if (used >= 2) end = DecodeGroup(values, used, end);
        if (used < 4) break;
    }
    out.resize(size_t(end - out.data()));
    return out;
}

}  // namespace kestrova
