// ScreenReader looks at the framebuffer as a person would: it reads text
// rows back by matching every 8 by 16 cell against the glyph table, tells
// the colours the cells were written in, and checks pixel rectangles.
//
// A cell reads as the code page 437 byte whose glyph it shows, in whatever
// colour, on colour 0; printable ASCII wins where glyphs look alike (a blank
// cell reads ' ', not byte 0 or 255). A cell in more than one colour besides
// 0, or matching no glyph, reads '?'. A cell that is one colour throughout
// reads as the full block, byte 219. Rows and columns count from 1, pixels
// from 0; rectangles include both corners.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace vortell::test {

inline constexpr char kUnreadable = '?';
// cellColor when a cell holds more than one colour besides 0.
inline constexpr int kMixedColors = -1;

// The character shown in a cell.
char cellChar(const Framebuffer& pixels, int row, int column);
// The 80 characters of a text row.
std::string rowText(const Framebuffer& pixels, int row);
// rowText without its trailing blanks.
std::string rowTrimmed(const Framebuffer& pixels, int row);
// All 30 rows, trimmed, one per line: for failure messages.
std::string screenDump(const Framebuffer& pixels);

// The one colour the cell's pixels other than 0 have; 0 for a cell of
// colour 0 only, kMixedColors for more than one colour.
int cellColor(const Framebuffer& pixels, int row, int column);
// cellColor of every column of the row (80 entries).
std::vector<int> rowColors(const Framebuffer& pixels, int row);
// The one colour that every cell of columns first..last of the row written
// in something other than 0 has; 0 when all are colour 0, kMixedColors when
// they differ.
int rowColor(const Framebuffer& pixels, int row, int first = 1, int last = 80);

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int area() const { return (right - left + 1) * (bottom - top + 1); }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The pixel rectangle of a text cell.
PixelRect cellRect(int row, int column);
// The pixel rectangle of text rows first..last, full width.
PixelRect textRowsRect(int first, int last);

std::uint8_t pixelAt(const Framebuffer& pixels, int x, int y);
// Whether every pixel of rect has the colour.
bool isFilled(const Framebuffer& pixels, PixelRect rect, std::uint8_t color);
// Number of pixels of the colour in rect (the whole screen by default).
int countColor(const Framebuffer& pixels, std::uint8_t color,
               PixelRect rect = {0, 0, kScreenWidth - 1, kScreenHeight - 1});
// The smallest rectangle holding every pixel that is not colour 0.
std::optional<PixelRect> inkBounds(const Framebuffer& pixels);
// The pixels that are not colour 0, row by row, as (x, y).
std::vector<std::pair<int, int>> inkPixels(const Framebuffer& pixels);
// "" when rect holds exactly the colour and every pixel outside it is 0;
// otherwise a description of the first pixel that differs and of the ink.
std::string onlyRect(const Framebuffer& pixels, PixelRect rect, std::uint8_t color);
// A region as text, one line per pixel row: '.' for colour 0, the colour's
// hex digit otherwise.
std::string pixelArt(const Framebuffer& pixels, PixelRect rect);

}  // namespace vortell::test
