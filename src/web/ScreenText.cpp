#include "web/ScreenText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Font.h"
#include "platform/Palette.h"

namespace vortell {
namespace {

constexpr int kColumns = kScreenWidth / kGlyphWidth;
constexpr int kRows = kScreenHeight / kGlyphHeight;
// The blank, 0x20, is left out because find() already answers ' ' for a glyph it does not know.
constexpr std::uint8_t kFirstPrintable = 0x21;
constexpr std::uint8_t kLastPrintable = 0x7E;
static_assert(kGlyphWidth == 8, "a glyph row is read as 8 bytes");

// The printable characters by their glyphs, sorted for a binary search; a
// glyph is compared as two words, not sixteen bytes.
class GlyphIndex {
 public:
  GlyphIndex() {
    for (std::uint8_t c = kFirstPrintable; c <= kLastPrintable; ++c) {
      entries_.emplace_back(keyOf(glyphOf(c)), static_cast<char>(c));
    }
    std::sort(entries_.begin(), entries_.end());
  }

  char find(const Glyph& glyph) const {
    const Key key = keyOf(glyph);
    if (key == Key{}) {
      return ' ';
    }
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), std::pair(key, '\0'));
    return at != entries_.end() && at->first == key ? at->second : ' ';
  }

 private:
  using Key = std::pair<std::uint64_t, std::uint64_t>;
  static_assert(sizeof(Glyph) == sizeof(std::uint64_t) * 2, "a glyph is two words");

  static Key keyOf(const Glyph& glyph) {
    Key key;
    std::memcpy(&key.first, glyph.data(), sizeof key.first);
    std::memcpy(&key.second, glyph.data() + sizeof key.first, sizeof key.second);
    return key;
  }

  std::vector<std::pair<Key, char>> entries_;
};

// The ink of a glyph row of 8 pixels (the first the highest bit), all 8 at
// once: the high bit of each byte that is not 0 (colour 0 is the
// background), gathered by one multiplication into the top byte (no two of
// its terms meet, so nothing carries).
unsigned rowInk(std::uint64_t row8) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const std::uint64_t inked = (((row8 & kLow7) + kLow7) | row8) & ~kLow7;
  return static_cast<unsigned>(((inked >> 7U) * 0x8040201008040201ULL) >> 56U);
}
static_assert(std::endian::native == std::endian::little, "a row's first pixel is its low byte");

Glyph cellInk(const Framebuffer& pixels, int row, int column) {
  Glyph ink{};
  for (int y = 0; y < kGlyphHeight; ++y) {
    const std::size_t start = static_cast<std::size_t>(row * kGlyphHeight + y) * kScreenWidth +
                              static_cast<std::size_t>(column * kGlyphWidth);
    std::uint64_t row8 = 0;
    std::memcpy(&row8, pixels.data() + start, sizeof row8);
    ink[static_cast<std::size_t>(y)] = static_cast<std::uint8_t>(rowInk(row8));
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
// name, and a comma between such numbers: "1 blue,   2 green". The text
// goes into named in runs, not a character at a time: in the page each
// growth of a string is a call out of the WebAssembly and back.
std::string withColourNames(const Framebuffer& pixels, int row, std::string_view line) {
  constexpr std::string_view kDigits = "0123456789";
  std::string named;
  named.reserve(line.size());
  std::optional<std::size_t> afterName;  // where in named the last name ended
  for (std::size_t i = 0; i < line.size();) {
    const std::size_t first = std::min(line.find_first_of(kDigits, i), line.size());
    named.append(line.substr(i, first - i));
    if (first == line.size()) {
      break;
    }
    const std::size_t end = std::min(line.find_first_not_of(kDigits, first), line.size());
    const auto colour =
        swatchAbove(pixels, row, static_cast<int>(first), static_cast<int>(end - 1));
    if (colour && afterName) {
      named.insert(named.begin() + static_cast<std::ptrdiff_t>(*afterName), ',');
    }
    named.append(line.substr(first, end - first));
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
    std::array<char, kColumns> cells{};
    for (int column = 0; column < kColumns; ++column) {
      cells[static_cast<std::size_t>(column)] = index.find(cellInk(pixels, row, column));
    }
    std::string_view read(cells.data(), cells.size());
    read = read.substr(0, read.find_last_not_of(' ') + 1);
    const std::string line = withColourNames(pixels, row, read);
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
