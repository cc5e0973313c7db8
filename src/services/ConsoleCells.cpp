/*
 * Turns 1-based text positions into offsets in the framebuffer and paints glyphs there, one 64-bit
 * word per eight-pixel line. Drawing and marking share a mask table built at compile time and
 * differ only in how the masked colour meets the old pixels. Scrolling and blanking work on whole
 * text rows. Nothing here checks a position or reports a change to the display; both are left to
 * the caller.
 */
#include "services/ConsoleCells.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "platform/Font.h"
#include "services/BitCast.h"

namespace vortell {
namespace {

constexpr std::size_t kRowBytes = static_cast<std::size_t>(kGlyphHeight) * kScreenWidth;

// With 16-line glyphs on a 640-pixel screen, row 2, column 3 gives 1 * 10240 + 2 * 8 = 10256.
std::size_t cellOrigin(int row, int column) {
  return static_cast<std::size_t>(row - 1) * kRowBytes +
         static_cast<std::size_t>(column - 1) * kGlyphWidth;
}

std::size_t rowOrigin(int row) { return static_cast<std::size_t>(row - 1) * kRowBytes; }

// A glyph row of eight pixels is handled as one 64-bit word: rowMasks[bits]
// has the byte of every set pixel 0xFF (the leftmost pixel is bit 7), and
// a colour times kEveryByte is that colour in all eight bytes.
static_assert(kGlyphWidth == sizeof(std::uint64_t));
using PixelRow = std::array<std::uint8_t, kGlyphWidth>;
constexpr std::uint64_t kEveryByte = 0x0101010101010101U;

constexpr std::array<std::uint64_t, 256> makeRowMasks() {
  std::array<std::uint64_t, 256> masks{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    PixelRow row{};
    for (int x = 0; x < kGlyphWidth; ++x) {
      row[static_cast<std::size_t>(x)] = ((bits >> (7 - x)) & 1U) != 0 ? 0xFF : 0;
    }
    // The mask is built as bytes in screen order and then reinterpreted, so it suits either byte
    // order: bits 0x81 give FF, six zero bytes, FF in memory.
    masks[bits] = bitCast<std::uint64_t>(row);
  }
  return masks;
}
constexpr std::array<std::uint64_t, 256> kRowMasks = makeRowMasks();

// memcpy keeps the access valid whatever the alignment of the pixel address.
std::uint64_t loadRow(const std::uint8_t* pixels) {
  std::uint64_t word = 0;
  std::memcpy(&word, pixels, sizeof word);
  return word;
}

void storeRow(std::uint8_t* pixels, std::uint64_t word) { std::memcpy(pixels, &word, sizeof word); }

}  // namespace

void drawCell(Framebuffer& pixels, int row, int column, std::uint8_t byte, std::uint8_t color) {
  const Glyph& glyph = glyphOf(byte);
  const std::uint64_t ink = color * kEveryByte;
  std::uint8_t* cell = pixels.data() + cellOrigin(row, column);
  for (int y = 0; y < kGlyphHeight; ++y, cell += kScreenWidth) {
    storeRow(cell, kRowMasks[glyph[static_cast<std::size_t>(y)]] & ink);
  }
}

void xorCell(Framebuffer& pixels, int row, int column, std::uint8_t byte, std::uint8_t color) {
  const Glyph& glyph = glyphOf(byte);
  const std::uint64_t ink = color * kEveryByte;
  std::uint8_t* cell = pixels.data() + cellOrigin(row, column);
  for (int y = 0; y < kGlyphHeight; ++y, cell += kScreenWidth) {
    // Pixels outside the glyph are combined with 0 and so keep their value.
    storeRow(cell, loadRow(cell) ^ (kRowMasks[glyph[static_cast<std::size_t>(y)]] & ink));
  }
}

void scrollRows(Framebuffer& pixels, int first, int last) {
  // The ranges overlap, but the destination starts first, so a forward copy reads each pixel
  // before overwriting it. If first equals last, the source is empty and the row is only blanked.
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
