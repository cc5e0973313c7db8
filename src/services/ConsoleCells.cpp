#include "services/ConsoleCells.h"

#include <algorithm>
#include <cstddef>

#include "platform/Font.h"

namespace vortell {
namespace {

constexpr std::size_t kRowBytes = static_cast<std::size_t>(kGlyphHeight) * kScreenWidth;

std::size_t cellOrigin(int row, int column) {
  return static_cast<std::size_t>(row - 1) * kRowBytes +
         static_cast<std::size_t>(column - 1) * kGlyphWidth;
}

std::size_t rowOrigin(int row) { return static_cast<std::size_t>(row - 1) * kRowBytes; }

}  // namespace

void drawCell(Framebuffer& pixels, int row, int column, std::uint8_t byte, std::uint8_t color) {
  const Glyph& glyph = glyphOf(byte);
  std::uint8_t* cell = pixels.data() + cellOrigin(row, column);
  for (int y = 0; y < kGlyphHeight; ++y, cell += kScreenWidth) {
    const unsigned bits = glyph[static_cast<std::size_t>(y)];
    for (int x = 0; x < kGlyphWidth; ++x) {
      cell[x] = ((bits >> (7 - x)) & 1U) != 0 ? color : 0;
    }
  }
}

void xorCell(Framebuffer& pixels, int row, int column, std::uint8_t byte, std::uint8_t color) {
  const Glyph& glyph = glyphOf(byte);
  std::uint8_t* cell = pixels.data() + cellOrigin(row, column);
  for (int y = 0; y < kGlyphHeight; ++y, cell += kScreenWidth) {
    const unsigned bits = glyph[static_cast<std::size_t>(y)];
    for (int x = 0; x < kGlyphWidth; ++x) {
      if (((bits >> (7 - x)) & 1U) != 0) {
        cell[x] ^= color;
      }
    }
  }
}

void scrollRows(Framebuffer& pixels, int first, int last) {
  std::copy(pixels.begin() + static_cast<std::ptrdiff_t>(rowOrigin(first + 1)),
            pixels.begin() + static_cast<std::ptrdiff_t>(rowOrigin(last) + kRowBytes),
            pixels.begin() + static_cast<std::ptrdiff_t>(rowOrigin(first)));
  blankRow(pixels, last);
}

void blankRow(Framebuffer& pixels, int row) {
  std::uint8_t* const start = pixels.data() + rowOrigin(row);
  std::fill(start, start + kRowBytes, std::uint8_t{0});
}

}  // namespace vortell
