/*
 * Turns framebuffer pixels back into characters, colours and rectangles that a test can compare.
 * Text and colour queries go through scanCell, which reduces a cell to a one-bit shape and a
 * single colour; byteOfShape then looks the shape up in the font. Rectangle queries read pixels
 * through pixelAt instead. Nothing is kept between calls, and positions are not checked, so
 * callers must stay on the screen.
 */
#include "support/ScreenReader.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "platform/Font.h"

namespace vortell::test {
namespace {

// The byte whose glyph has this shape, printable ASCII first so that it wins
// where glyphs look alike.
std::optional<std::uint8_t> byteOfShape(const Glyph& shape) {
  for (int b = 32; b < 127; ++b) {
    if (glyphOf(static_cast<std::uint8_t>(b)) == shape) return static_cast<std::uint8_t>(b);
  }
  // Reached only when no printable character matches; among the remaining bytes the lowest one
  // with this shape wins.
  for (int b = 0; b < 256; ++b) {
    if (glyphOf(static_cast<std::uint8_t>(b)) == shape) return static_cast<std::uint8_t>(b);
  }
  return std::nullopt;
}

// The cell's shape (which pixels are not 0) and its colours.
struct CellScan {
  Glyph shape{};
  // 0 until a pixel with ink is met, then that pixel's colour, or kMixedColors once a second
  // colour turns up.
  int color = 0;
};

CellScan scanCell(const Framebuffer& pixels, int row, int column) {
  CellScan scan;
  // Cells count from 1 and pixels from 0: with 8 by 16 glyphs, row 2, column 3 starts at x 16, y
  // 16.
  const int x0 = (column - 1) * kGlyphWidth;
  const int y0 = (row - 1) * kGlyphHeight;
  for (int y = 0; y < kGlyphHeight; ++y) {
    std::uint8_t bits = 0;
    for (int x = 0; x < kGlyphWidth; ++x) {
      const int c = pixels[static_cast<std::size_t>((y0 + y) * kScreenWidth + x0 + x)];
      if (c == 0) continue;
      // The leftmost pixel is the highest bit: ink at x 0 and x 7 gives 0x80 | 0x01 = 0x81.
      bits |= static_cast<std::uint8_t>(0x80U >> x);
      // Once mixed, the colour stays so: -1 is neither 0 nor equal to any pixel value.
      if (scan.color == 0) {
        scan.color = c;
      } else if (scan.color != c) {
        scan.color = kMixedColors;
      }
    }
    scan.shape[static_cast<std::size_t>(y)] = bits;
  }
  return scan;
}

}  // namespace

char cellChar(const Framebuffer& pixels, int row, int column) {
  const CellScan scan = scanCell(pixels, row, column);
  // Checked first, because the shape ignores colours and could still match a glyph.
  if (scan.color == kMixedColors) return kUnreadable;
  const auto byte = byteOfShape(scan.shape);
  return byte ? static_cast<char>(*byte) : kUnreadable;
}

std::string rowText(const Framebuffer& pixels, int row) {
  std::string text;
  for (int c = 1; c <= 80; ++c) text.push_back(cellChar(pixels, row, c));
  return text;
}

std::string rowTrimmed(const Framebuffer& pixels, int row) {
  std::string text = rowText(pixels, row);
  // "AB  " has its last non-blank at 1, so erasing starts at 2. For a blank row the search gives
  // npos, and npos + 1 wraps to 0, which clears the text.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string screenDump(const Framebuffer& pixels) {
  std::ostringstream out;
  for (int r = 1; r <= 30; ++r)
    out << (r < 10 ? " " : "") << r << "|" << rowTrimmed(pixels, r) << "\n";
  return out.str();
}

int cellColor(const Framebuffer& pixels, int row, int column) {
  return scanCell(pixels, row, column).color;
}

std::vector<int> rowColors(const Framebuffer& pixels, int row) {
  std::vector<int> colors;
  for (int c = 1; c <= 80; ++c) colors.push_back(cellColor(pixels, row, c));
  return colors;
}

int rowColor(const Framebuffer& pixels, int row, int first, int last) {
  int color = 0;
  for (int c = first; c <= last; ++c) {
    const int cell = cellColor(pixels, row, c);
    // Blank cells have no say: colours 0, 7, 7 give 7, while 0, 7, 4 give kMixedColors.
    if (cell == 0) continue;
    if (cell == kMixedColors || (color != 0 && color != cell)) return kMixedColors;
    color = cell;
  }
  return color;
}

PixelRect cellRect(int row, int column) {
  // The far corner belongs to the cell, hence the - 1: row 1, column 1 covers x 0..7 and y 0..15.
  return {(column - 1) * kGlyphWidth, (row - 1) * kGlyphHeight, column * kGlyphWidth - 1,
          row * kGlyphHeight - 1};
}

PixelRect textRowsRect(int first, int last) {
  return {0, (first - 1) * kGlyphHeight, kScreenWidth - 1, last * kGlyphHeight - 1};
}

std::uint8_t pixelAt(const Framebuffer& pixels, int x, int y) {
  return pixels[static_cast<std::size_t>(y * kScreenWidth + x)];
}

bool isFilled(const Framebuffer& pixels, PixelRect rect, std::uint8_t color) {
  // The count equals the area exactly when no pixel in rect has another colour.
  return countColor(pixels, color, rect) == rect.area();
}

int countColor(const Framebuffer& pixels, std::uint8_t color, PixelRect rect) {
  int count = 0;
  for (int y = rect.top; y <= rect.bottom; ++y) {
    for (int x = rect.left; x <= rect.right; ++x) count += pixelAt(pixels, x, y) == color ? 1 : 0;
  }
  return count;
}

std::optional<PixelRect> inkBounds(const Framebuffer& pixels) {
  std::optional<PixelRect> bounds;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (pixelAt(pixels, x, y) == 0) continue;
      if (!bounds) {
        // The first pixel found starts a rectangle of one pixel, which later ones widen; a screen
        // without ink leaves bounds empty.
        bounds = PixelRect{x, y, x, y};
      } else {
        bounds->left = std::min(bounds->left, x);
        bounds->right = std::max(bounds->right, x);
        bounds->top = std::min(bounds->top, y);
        bounds->bottom = std::max(bounds->bottom, y);
      }
    }
  }
  return bounds;
}

std::vector<std::pair<int, int>> inkPixels(const Framebuffer& pixels) {
  std::vector<std::pair<int, int>> ink;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (pixelAt(pixels, x, y) != 0) ink.emplace_back(x, y);
    }
  }
  return ink;
}

std::string onlyRect(const Framebuffer& pixels, PixelRect rect, std::uint8_t color) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool inside = x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
      // Colour 0 makes the expectation the same inside and outside, so the check then demands a
      // blank screen.
      const int want = inside ? color : 0;
      const int got = pixelAt(pixels, x, y);
      if (got == want) continue;
      // The scan runs row by row from the top, so the pixel reported is the topmost difference,
      // and the leftmost in its row.
      std::ostringstream out;
      out << "pixel (" << x << ", " << y << ") is " << got << ", expected " << want;
      if (const auto ink = inkBounds(pixels)) {
        out << "; ink spans x " << ink->left << ".." << ink->right << ", y " << ink->top << ".."
            << ink->bottom;
      } else {
        out << "; nothing drawn";
      }
      return out.str();
    }
  }
  return "";
}

std::string pixelArt(const Framebuffer& pixels, PixelRect rect) {
  // The mask used below keeps the index within these 16 entries, so colours 16 apart look the
  // same: 18 is shown as 2.
  static constexpr std::array<char, 16> kDigits = {'.', '1', '2', '3', '4', '5', '6', '7',
                                                   '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  std::string art;
  for (int y = rect.top; y <= rect.bottom; ++y) {
    for (int x = rect.left; x <= rect.right; ++x)
      art.push_back(kDigits[pixelAt(pixels, x, y) & 15U]);
    art.push_back('\n');
  }
  return art;
}

}  // namespace vortell::test
