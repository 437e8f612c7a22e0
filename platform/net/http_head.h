#pragma once
// Reading the fields of an HTTP head: a response's, or a part's in a camera's multipart stream. Each field is
// one line ending in CR LF, its name compared without case as HTTP compares field names. The socket and the
// camera's stream parser read a body's length here, so both take a field only from its own line.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kestrova {

// The length the head's first "Content-Length" field gives: a decimal number that is the field's whole
// value, blanks around it allowed; a number too large for 64 bits stays the largest count. Nothing when no
// line names the field or its value is no such number. `head` is the text before the blank line that ends it,
// or as much of it as has arrived: a line counts once its CR LF is there.
std::optional<uint64_t> ReadContentLength(std::string_view head);

// A field's value without the blanks (spaces and tabs) HTTP allows around it.
std::string_view TrimFieldBlanks(std::string_view value);

}  // namespace kestrova
