// Code page 437, the program's only text encoding, and its meeting with the host's UTF-8
// (typed text, file names, the message table's source form).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cp437 {

// The Unicode code point a byte stands for (0x00..0x7F are ASCII).
unsigned to_unicode(unsigned char byte);
// The byte for a code point, or -1 when code page 437 has none.
int from_unicode(unsigned code_point);

// One UTF-8 sequence from the first n bytes of s: its code point, and its length in
// `used`. A malformed or cut sequence gives -1 with used = 1.
long decode_utf8(const unsigned char* s, std::size_t n, int& used);

// The UTF-8 form of a code page 437 text.
std::string to_utf8(std::string_view text);

}  // namespace cp437
