// Code page 437, the character set of the program's screen and keyboard:
// the Unicode code point of every byte, and the way back.
#pragma once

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

}  // namespace vortell
