// Code page 437, the character set of the program's screen and keyboard:
// the Unicode code point of every byte, and the way back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vortell {

// The code point shown for a code page 437 byte (byte 0 shows as a blank).
char32_t cp437ToUnicode(std::uint8_t byte);

// The code page 437 byte for a code point, if the code page has one.
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);

// Code page 437 text as UTF-8.
std::string cp437ToUtf8(std::string_view cp437);

// The UTF-8 character at the start of bytes, by the one rule the program
// reads UTF-8 with (shortest forms only, no surrogates, at most U+10FFFF).
// length is the number of bytes it takes; codePoint is nothing when those
// bytes are no character (length 1: one stray byte is dropped at a time).
// REQUIRES: bytes is not empty.
struct Utf8Character {
  std::optional<char32_t> codePoint;
  std::size_t length = 1;
  bool cutShort = false;  // bytes ends inside the character (length 0)
};
Utf8Character decodeUtf8(std::string_view bytes);

}  // namespace vortell
