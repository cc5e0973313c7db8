// The 8 by 16 glyphs of the 256 code page 437 characters, generated at build
// time from Debian's unifont. Row 0 is the top; bit 7 of a row byte is the
// leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace vortell {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;

using Glyph = std::array<std::uint8_t, kGlyphHeight>;

// The glyph of a code page 437 byte.
const Glyph& glyphOf(std::uint8_t byte);

}  // namespace vortell
