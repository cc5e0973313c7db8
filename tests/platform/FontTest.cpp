#include <gtest/gtest.h>

#include <bitset>
#include <set>

#include "platform/Font.h"

namespace vortell {
namespace {

constexpr std::uint8_t kFull = 0xFF;

// Which rows of the glyph light its leftmost (bit 7) or rightmost (bit 0)
// pixel column.
std::uint16_t edgeRows(const Glyph& g, unsigned bit) {
  std::uint16_t rows = 0;
  for (int r = 0; r < kGlyphHeight; ++r) {
    if ((g[static_cast<std::size_t>(r)] >> bit) & 1U) rows |= static_cast<std::uint16_t>(1U << r);
  }
  return rows;
}

TEST(Font, BlankCharactersAreBlank) {
  for (std::uint8_t b : {0, 32, 255}) EXPECT_EQ(glyphOf(b), Glyph{}) << int(b);
}

TEST(Font, EveryOtherCharacterHasPixels) {
  for (int b = 1; b < 255; ++b) {
    if (b == 32) continue;
    EXPECT_NE(glyphOf(static_cast<std::uint8_t>(b)), Glyph{}) << b;
  }
}

TEST(Font, BlockElementsFillExactlyTheirPartOfTheCell) {
  for (int r = 0; r < kGlyphHeight; ++r) {
    const auto row = static_cast<std::size_t>(r);
    EXPECT_EQ(glyphOf(219)[row], kFull);
    EXPECT_EQ(glyphOf(220)[row], r >= 8 ? kFull : 0);
    EXPECT_EQ(glyphOf(221)[row], 0xF0);
    EXPECT_EQ(glyphOf(222)[row], 0x0F);
    EXPECT_EQ(glyphOf(223)[row], r < 8 ? kFull : 0);
  }
}

// Box-drawing characters meet their neighbours: where a stroke reaches a
// cell edge it does so at the rows of the single or double horizontal line
// (left and right edges) or at the columns of the single or double vertical
// line (top and bottom edges), so strokes continue from cell to cell.
TEST(Font, BoxDrawingStrokesMeetAtTheCellEdges) {
  const std::set<std::uint16_t> horizontal = {0, edgeRows(glyphOf(196), 0),
                                              edgeRows(glyphOf(205), 0)};
  const std::set<std::uint8_t> vertical = {0, glyphOf(179)[0], glyphOf(186)[0]};
  ASSERT_EQ(horizontal.size(), 3U);
  ASSERT_EQ(vertical.size(), 3U);
  for (int b = 179; b <= 218; ++b) {
    const Glyph& g = glyphOf(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(horizontal.count(edgeRows(g, 7))) << b << " left edge";
    EXPECT_TRUE(horizontal.count(edgeRows(g, 0))) << b << " right edge";
    EXPECT_TRUE(vertical.count(g[0])) << b << " top edge " << std::bitset<8>(g[0]);
    EXPECT_TRUE(vertical.count(g[kGlyphHeight - 1])) << b << " bottom edge";
  }
}

// The shades tile: the last row of a shade continues into the first row of
// the cell below without breaking its pattern.
TEST(Font, ShadesTileFromCellToCell) {
  for (std::uint8_t b : {176, 177, 178}) {
    const Glyph& g = glyphOf(b);
    EXPECT_EQ(g[kGlyphHeight - 2], g[0]) << int(b);
    EXPECT_NE(g[kGlyphHeight - 1], g[0]) << int(b);
  }
}

}  // namespace
}  // namespace vortell
