/*
 * Translates between code page 437 bytes and Unicode, and encodes and decodes UTF-8. The
 * byte-to-code-point lookup is the base: the reverse search runs it over candidate bytes, and the
 * text conversion hands its results to the encoder. The UTF-8 decoder uses neither table and
 * yields a code point, which a caller can pass to the reverse search. No state is kept between
 * calls.
 */
#include "platform/Cp437.h"

#include <array>

namespace vortell {
namespace {

// Indexed by the byte itself, 0 to 31.
constexpr std::array<char32_t, 32> kControlGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Indexed by the byte less 0x80, so the order of the entries is the mapping.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Has no four-byte form, which suffices because every value in the tables is below 0x10000. For
// example, 0x2302 becomes E2 8C 82.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t byte) {
  if (byte < 0x20) {
    return kControlGlyphs[byte];
  }
  if (byte == 0x7F) {
    return 0x2302;
  }
  if (byte < 0x80) {
    return byte;
  }
  return kHighHalf[byte - 0x80];
}

// Control code points such as U+000D give nothing, since the bytes below 0x20 stand here for their
// glyphs.
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint) {
  if (codePoint >= 0x20 && codePoint < 0x7F) {
    return static_cast<std::uint8_t>(codePoint);
  }
  // Starts at 1 because byte 0 also shows as a blank; a space has already been answered with 0x20.
  for (int b = 1; b < 256; ++b) {
    if (b >= 0x20 && b < 0x7F) {
      continue;
    }
    if (cp437ToUnicode(static_cast<std::uint8_t>(b)) == codePoint) {
      return static_cast<std::uint8_t>(b);
    }
  }
  return std::nullopt;
}

std::string cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    // Where char is signed, bytes from 0x80 up would be negative and could not index the table.
    const auto byte = static_cast<std::uint8_t>(c);
    // Line ends and the bell keep their meaning on a terminal.
    if (byte == '\r' || byte == '\n' || byte == 7) {
      out.push_back(c);
    } else {
      appendUtf8(out, cp437ToUnicode(byte));
    }
  }
  return out;
}

Utf8Character decodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if (lead < 0x80) {
    return {lead, 1, false};
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1FU;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0FU;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07U;
    smallest = 0x10000;
  } else {
    // A continuation byte, or a lead that could only begin an overlong or too large form.
    return {std::nullopt, 1, false};
  }
  for (std::size_t i = 1; i < length; ++i) {
    // Tested byte by byte, so a wrong byte before the end counts as stray, not as cut short.
    if (i >= bytes.size()) {
      return {std::nullopt, 0, true};
    }
    const auto next = static_cast<std::uint8_t>(bytes[i]);
    if ((next & 0xC0U) != 0x80U) {
      return {std::nullopt, 1, false};
    }
    // Each continuation adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    value = (value << 6U) | (next & 0x3FU);
  }
  // The lead ranges alone still admit E0 80 80 (value 0, overlong) and F4 90 80 80 (0x110000).
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return {std::nullopt, 1, false};
  }
  return {value, length, false};
}

}  // namespace vortell
