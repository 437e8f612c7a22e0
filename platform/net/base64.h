#pragma once
// Base64 with the standard alphabet and "=" padding (RFC 4648), one codec in two shapes:
// - the HTTP shape, on NUL-terminated byte strings in buffers the caller owns (call once with a null `out`
//   for the size it needs, terminator included): Basic authentication on both sides, camera and web server;
// - the mail shape, on byte strings: the SMTP authentication exchanges, encoded attachment names and
//   contents, with the mail body's line-length layout as an option.
// The two decoders end the data by different rules, each the one its peers rely on.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// -1 for a null text; with a null `out` the size 4 x ceil(n / 3) + 1; otherwise writes the encoding and a
// NUL and returns 0.
[[nodiscard]] int Base64Encode(const char* text, char* out);
// -1 for a null text or a length that is not a multiple of 4; with a null `out` the size (n - p) x 3 / 4 + 1,
// p being the "=" among the last two characters; otherwise decodes up to the first group with padding, writes
// a NUL after the last byte and returns 0. A character outside the alphabet counts as 0.
[[nodiscard]] int Base64Decode(const char* text, char* out);

// The encoding of `count` bytes on one line, padded to a multiple of four characters.
std::string MailBase64Encode(const void* bytes, size_t count);
inline std::string MailBase64Encode(std::string_view text) {
    return MailBase64Encode(text.data(), text.size());
}
// The encoding cut into lines of `bytesPerLine` bytes each (57 make the 76 characters a mail body allows),
// every line ended by CR LF (0 puts them all on one); no bytes give no line.
std::string MailBase64EncodeLines(std::string_view bytes, size_t bytesPerLine);

// Decodes groups of four characters up to the first "=" or the first character outside the alphabet, so a
// trailing line end or blank ends it; a final partial group of two or three characters gives one or two
// bytes.
std::vector<uint8_t> MailBase64Decode(std::string_view text);

}  // namespace kestrova
