// ConsoleCells draws the console's text into the framebuffer: a glyph into
// one 8 by 16 character cell, the exclusive-or cursor mark, the scroll of a
// band of text rows and the blanking of a row. Rows and columns count from
// 1; callers keep them inside the 80 by 30 grid.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace vortell {

// The glyph's pixels in color, every other pixel of the cell colour 0.
void drawCell(Framebuffer& pixels, int row, int column, std::uint8_t byte, std::uint8_t color);
// The glyph's pixels exclusive-or color; drawing it twice restores the cell.
void xorCell(Framebuffer& pixels, int row, int column, std::uint8_t byte, std::uint8_t color);
// Moves text rows first + 1 to last up by one row into first to last - 1 and
// makes row last colour 0. Rows outside the band are not touched.
void scrollRows(Framebuffer& pixels, int first, int last);
// Every pixel of the text row colour 0.
void blankRow(Framebuffer& pixels, int row);

}  // namespace vortell
