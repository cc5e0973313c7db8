/*
 * Reads text from pixels by comparing shapes. screenText() walks the cells, cellInk() reduces each
 * one to a glyph of one bit per pixel, which drops its colour, and GlyphIndex looks that glyph up
 * among those of the font.
 */
#include "web/ScreenText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/Font.h"

namespace vortell {
namespace {

constexpr int kColumns = kScreenWidth / kGlyphWidth;
constexpr int kRows = kScreenHeight / kGlyphHeight;
// The blank, 0x20, is left out because find() already answers ' ' for a glyph it does not know.
constexpr std::uint8_t kFirstPrintable = 0x21;
constexpr std::uint8_t kLastPrintable = 0x7E;
static_assert(kGlyphWidth == 8, "a glyph row is read as 8 bytes");

// The printable characters by their glyphs, sorted for a binary search.
class GlyphIndex {
 public:
  GlyphIndex() {
    for (std::uint8_t c = kFirstPrintable; c <= kLastPrintable; ++c) {
      entries_.emplace_back(glyphOf(c), static_cast<char>(c));
    }
    std::sort(entries_.begin(), entries_.end());
  }

  char find(const Glyph& glyph) const {
    // '\0' sorts below every stored character, so the search lands on the first entry with this
    // glyph, if there is one.
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), std::pair(glyph, '\0'));
    return at != entries_.end() && at->first == glyph ? at->second : ' ';
  }

 private:
  std::vector<std::pair<Glyph, char>> entries_;
};

Glyph cellInk(const Framebuffer& pixels, int row, int column) {
  Glyph ink{};
  for (int y = 0; y < kGlyphHeight; ++y) {
    const std::size_t start = static_cast<std::size_t>(row * kGlyphHeight + y) * kScreenWidth +
                              static_cast<std::size_t>(column * kGlyphWidth);
    // Most of a screen is blank: a glyph row of no ink is one comparison.
    std::uint64_t row8 = 0;
    // row8 is only tested for zero, so the byte order does not matter.
    std::memcpy(&row8, pixels.data() + start, sizeof row8);
    unsigned bits = 0;
    for (int x = 0; row8 != 0 && x < kGlyphWidth; ++x) {
      // The leftmost pixel ends up in bit 7: colours 0 7 7 0 0 0 0 0 give 0x60.
      bits = (bits << 1U) | (pixels[start + static_cast<std::size_t>(x)] != 0 ? 1U : 0U);
    }
    ink[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(bits);
  }
  return ink;
}

}  // namespace

std::string screenText(const Framebuffer& pixels) {
  // Built at the first call and kept, so the font is sorted only once.
  static const GlyphIndex index;
  std::string text;
  std::size_t kept = 0;  // the text up to the last row that is not empty
  for (int row = 0; row < kRows; ++row) {
    std::string line;
    for (int column = 0; column < kColumns; ++column) {
      line += index.find(cellInk(pixels, row, column));
    }
    // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
    // is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    if (row > 0) {
      text += '\n';
    }
    text += line;
    if (!line.empty()) {
      kept = text.size();
    }
  }
  // Cuts the line breaks added for empty rows at the bottom, while those between texts stay: rows
  // "A", "", "B", "" give "A\n\nB".
  text.resize(kept);
  return text;
}

}  // namespace vortell
