/*
 * Keeps a grid of character bytes with a write position, and turns it into pixels only when render
 * is called. write and nextRow move the position and scroll the grid; render reads the cells and
 * changes nothing here.
 */
#include "platform/TextScreen.h"

#include "platform/Font.h"

namespace vortell {
namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kTextColor = 7;  // light grey, as a text screen shows it
constexpr std::uint8_t kBell = 7;

}  // namespace

void TextScreen::clear() {
  for (auto& row : cells_) {
    row.fill(kBlank);
  }
  row_ = 0;
  column_ = 0;
}

void TextScreen::nextRow() {
  column_ = 0;
  if (row_ + 1 < kRows) {
    ++row_;
    return;
  }
  // Copying from the top down reads each row before it is overwritten.
  for (int r = 1; r < kRows; ++r) {
    cells_[static_cast<std::size_t>(r - 1)] = cells_[static_cast<std::size_t>(r)];
  }
  cells_[kRows - 1].fill(kBlank);
}

void TextScreen::write(std::string_view cp437) {
  for (const char c : cp437) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte == '\r') {
      column_ = 0;
      continue;
    }
    if (byte == '\n') {
      nextRow();
      continue;
    }
    if (byte == kBell) {
      continue;
    }
    // The wrap waits for the next character, so 80 characters followed by a line feed advance one
    // row, not two.
    if (column_ == kColumns) {
      nextRow();
    }
    cells_[static_cast<std::size_t>(row_)][static_cast<std::size_t>(column_)] = byte;
    ++column_;
    unseen_ = true;
  }
}

void TextScreen::render(Framebuffer& pixels) const {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kColumns; ++c) {
      const Glyph& glyph = glyphOf(at(r, c));
      for (int y = 0; y < kGlyphHeight; ++y) {
        const unsigned bits = glyph[static_cast<std::size_t>(y)];
        const std::size_t rowStart = static_cast<std::size_t>(r * kGlyphHeight + y) * kScreenWidth +
                                     static_cast<std::size_t>(c * kGlyphWidth);
        for (int x = 0; x < kGlyphWidth; ++x) {
          // The highest of the glyph's kGlyphWidth bits is its leftmost pixel.
          const bool ink = ((bits >> (kGlyphWidth - 1 - x)) & 1U) != 0;
          pixels[rowStart + static_cast<std::size_t>(x)] = ink ? kTextColor : 0;
        }
      }
    }
  }
}

}  // namespace vortell
