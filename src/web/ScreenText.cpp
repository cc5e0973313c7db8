#include "web/ScreenText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "platform/Font.h"
#include "platform/Palette.h"

namespace vortell {
namespace {

constexpr int kColumns = kScreenWidth / kGlyphWidth;
constexpr int kRows = kScreenHeight / kGlyphHeight;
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
    std::memcpy(&row8, pixels.data() + start, sizeof row8);
    unsigned bits = 0;
    for (int x = 0; row8 != 0 && x < kGlyphWidth; ++x) {
      bits = (bits << 1U) | (pixels[start + static_cast<std::size_t>(x)] != 0 ? 1U : 0U);
    }
    ink[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(bits);
  }
  return ink;
}

// A colour swatch above a number: the patch just over its cells (from 12 to
// 6 pixels above, 7 pixels wide about its middle) all of one colour that is
// not the background. No glyph has a solid patch that large.
constexpr int kSwatchAbove = 12;
constexpr int kSwatchBelow = 6;
constexpr int kSwatchHalfWidth = 3;

std::optional<std::uint8_t> swatchAbove(const Framebuffer& pixels, int row, int first, int last) {
  const int top = row * kGlyphHeight - kSwatchAbove;
  if (top < 0) {
    return std::nullopt;
  }
  const int middle = (first + last + 1) * kGlyphWidth / 2;
  const std::uint8_t colour =
      pixels[static_cast<std::size_t>(top) * kScreenWidth + static_cast<std::size_t>(middle)];
  if (colour == 0) {
    return std::nullopt;
  }
  for (int y = top; y < row * kGlyphHeight - kSwatchBelow; ++y) {
    for (int x = middle - kSwatchHalfWidth; x <= middle + kSwatchHalfWidth; ++x) {
      if (pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)] !=
          colour) {
        return std::nullopt;
      }
    }
  }
  return colour;
}

// The row's numbers that stand under a swatch followed by their colour's
// name, and a comma between such numbers: "1 blue,   2 green".
std::string withColourNames(const Framebuffer& pixels, int row, const std::string& line) {
  std::string named;
  std::optional<std::size_t> afterName;  // where in named the last name ended
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t end = std::min(line.find_first_not_of("0123456789", i), line.size());
    if (end == i) {
      named += line[i++];
      continue;
    }
    const auto colour = swatchAbove(pixels, row, static_cast<int>(i), static_cast<int>(end - 1));
    if (colour && afterName) {
      named.insert(*afterName, ",");
    }
    named.append(line, i, end - i);
    if (colour) {
      named += ' ';
      named += StandardPaletteNames[*colour];
      afterName = named.size();
    }
    i = end;
  }
  return named;
}

}  // namespace

std::string screenText(const Framebuffer& pixels) {
  static const GlyphIndex index;
  std::string text;
  std::size_t kept = 0;  // the text up to the last row that is not empty
  for (int row = 0; row < kRows; ++row) {
    std::string line;
    for (int column = 0; column < kColumns; ++column) {
      line += index.find(cellInk(pixels, row, column));
    }
    line.erase(line.find_last_not_of(' ') + 1);
    line = withColourNames(pixels, row, line);
    if (row > 0) {
      text += '\n';
    }
    text += line;
    if (!line.empty()) {
      kept = text.size();
    }
  }
  text.resize(kept);
  return text;
}

}  // namespace vortell
