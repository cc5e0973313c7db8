/*
 * Draws through a GraphicsScreen on a fake platform and reads the framebuffer back to check which
 * of the 640 by 480 pixels were set and in which colour. Tables of cases cover rectangles, exact
 * line pixels, colour numbers and the range of coordinates; single tests cover selecting,
 * clearing, batches, errors and interruption. Each case builds its own platform and screen, so no
 * picture, foreground or current point passes from one to the next. A screen must be selected
 * before it accepts a drawing, and pixels count as ink once they differ from the blank that select
 * and clear leave.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/FatalError.h"
#include "services/GraphicsScreen.h"
#include "services/ProgramExit.h"
#include "support/FakePlatform.h"
#include "support/ScreenReader.h"

namespace vortell {
namespace {

using test::FakePlatform;
using test::PixelRect;

// Given for boxes as well as lines, because draw takes a pattern whatever the shape.
constexpr std::int16_t kSolid = kSolidLine;

// A screen ready to draw on. The platform is declared first because the screen is constructed from
// it: members are built in this order and destroyed in reverse, so the platform outlives the
// screen.
struct Selected {
  FakePlatform platform;
  GraphicsScreen screen{platform};
  Selected() { screen.select(); }
};

// --- Filled boxes and solid lines: which rectangle of the screen they cover.

struct CoverCase {
  // Becomes the last part of the test's name, so it must be unique within the table and hold only
  // letters, digits and underscores.
  const char* name;
  Point from;
  Point to;
  ShapeKind kind;
  std::optional<PixelRect> covers;  // nullopt: nothing drawn
};

class Coverage : public ::testing::TestWithParam<CoverCase> {};

// An empty string from onlyRect means that the rectangle is filled with colour 9 and nothing lies
// outside it; otherwise the string tells what differs. Where nothing should show, the whole screen
// must be without ink.
TEST_P(Coverage, CoversExactlyTheRectangle) {
  const CoverCase& c = GetParam();
  Selected s;
  s.screen.draw(c.from, c.to, 9, kSolid, c.kind);
  if (c.covers) {
    EXPECT_EQ(test::onlyRect(s.screen.pixels(), *c.covers, 9), "");
  } else {
    EXPECT_EQ(test::inkBounds(s.screen.pixels()), std::nullopt);
  }
}

// Rectangles include both corners. Points are rounded first, halves to even, and clipped
// afterwards: 3.5 and 5.5 become 4 and 6, while 2.5 becomes 2. At the right edge 639.4 rounds to
// 639 and still shows, but 639.5 rounds to 640, one past the last column, and the box vanishes. At
// the top -3.4 becomes -3 and is then cut to row 0.
INSTANTIATE_TEST_SUITE_P(
    GraphicsScreen, Coverage,
    ::testing::Values(
        CoverCase{"BoxHalvesRoundToEven",
                  {3.5F, 10},
                  {5.5F, 12},
                  ShapeKind::FilledBox,
                  PixelRect{4, 10, 6, 12}},
        CoverCase{"BoxOneColumnHigh",
                  {2.5F, 0},
                  {2.5F, 479},
                  ShapeKind::FilledBox,
                  PixelRect{2, 0, 2, 479}},
        CoverCase{"BoxCornersInAnyOrder",
                  {600, 20},
                  {560, 10},
                  ShapeKind::FilledBox,
                  PixelRect{560, 10, 600, 20}},
        CoverCase{"BoxSinglePixel", {7, 8}, {7, 8}, ShapeKind::FilledBox, PixelRect{7, 8, 7, 8}},
        CoverCase{"BoxClippedRight",
                  {600, 10},
                  {700, 20},
                  ShapeKind::FilledBox,
                  PixelRect{600, 10, 639, 20}},
        CoverCase{"BoxWhollyRight", {650, 10}, {700, 20}, ShapeKind::FilledBox, std::nullopt},
        CoverCase{"BoxWhollyAbove", {10, -20}, {20, -1}, ShapeKind::FilledBox, std::nullopt},
        CoverCase{"BoxClippedTop",
                  {100, -3.4F},
                  {120, 2},
                  ShapeKind::FilledBox,
                  PixelRect{100, 0, 120, 2}},
        CoverCase{"BoxWholeRange",
                  {-32768, -32768},
                  {32767, 32767},
                  ShapeKind::FilledBox,
                  PixelRect{0, 0, 639, 479}},
        CoverCase{"BoxBottomRightCorner",
                  {639.4F, 479.4F},
                  {639, 479},
                  ShapeKind::FilledBox,
                  PixelRect{639, 479, 639, 479}},
        CoverCase{"BoxHalfPastLastColumnIsOff",
                  {639.5F, 0},
                  {700, 5},
                  ShapeKind::FilledBox,
                  std::nullopt},
        CoverCase{
            "LineClippedRight", {300, 30}, {900, 30}, ShapeKind::Line, PixelRect{300, 30, 639, 30}},
        CoverCase{"LineClippedLeftFromFarAway",
                  {100, 30},
                  {-32768, 30},
                  ShapeKind::Line,
                  PixelRect{0, 30, 100, 30}},
        CoverCase{"LineWhollyRight", {700, 30}, {700, 330}, ShapeKind::Line, std::nullopt},
        CoverCase{"LineWhollyBelow", {0, 480}, {639, 900}, ShapeKind::Line, std::nullopt},
        CoverCase{"VerticalLineClippedBothEnds",
                  {10, -5},
                  {10, 500},
                  ShapeKind::Line,
                  PixelRect{10, 0, 10, 479}},
        CoverCase{"LineSinglePoint", {0, 0}, {0, 0}, ShapeKind::Line, PixelRect{0, 0, 0, 0}},
        CoverCase{"LineAcrossWholeRow",
                  {-1, 479},
                  {640, 479},
                  ShapeKind::Line,
                  PixelRect{0, 479, 639, 479}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Sloping and patterned lines: the exact pixels, in any order.

using Pixels = std::vector<std::pair<int, int>>;

struct LineCase {
  const char* name;
  Point from;
  Point to;
  std::int16_t pattern;
  // The order matters, since the list is compared element by element with what inkPixels returns.
  // A line that climbs to the right therefore has its left end last.
  Pixels covers;  // row by row, left to right
};

class LinePixels : public ::testing::TestWithParam<LineCase> {};

// The list compares positions only; the count of colour 12 then shows that each of those pixels
// has the colour asked for.
TEST_P(LinePixels, CoversExactlyThesePixels) {
  const LineCase& c = GetParam();
  Selected s;
  s.screen.draw(c.from, c.to, 12, c.pattern, ShapeKind::Line);
  EXPECT_EQ(test::inkPixels(s.screen.pixels()), c.covers);
  EXPECT_EQ(test::countColor(s.screen.pixels(), 12), static_cast<int>(c.covers.size()));
}

// Two cases traced: from (-1, 0) to (1, 1) the line crosses column 0 at height 0.5, which rounds
// to 1, so it shows at (0, 1) and (1, 1). Pattern 0xA000 has bits 15 and 13 set, so of columns 0
// to 5 only 0 and 2 are drawn, though the line was given from the right. Patterns above 0x7FFF
// need the cast, because braces refuse to narrow them to a signed 16-bit number.
INSTANTIATE_TEST_SUITE_P(
    GraphicsScreen, LinePixels,
    ::testing::Values(
        // The 3/4 of the line rule: the row steps after a quarter of the way.
        LineCase{"ShallowDown", {0, 0}, {4, 1}, kSolid, {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        LineCase{"ShallowGivenBackwards",
                 {4, 1},
                 {0, 0},
                 kSolid,
                 {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}},
        LineCase{"ShallowUp", {0, 4}, {4, 3}, kSolid, {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {0, 4}}},
        LineCase{"Steep", {0, 0}, {1, 4}, kSolid, {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}}},
        LineCase{"Diagonal", {2, 2}, {5, 5}, kSolid, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        // Clipping: the moved end point's other coordinate is rounded with
        // halves away from zero, up for +0.5 and down for -0.5.
        LineCase{"ClipAtLeftRoundsHalfUp", {-1, 0}, {1, 1}, kSolid, {{0, 1}, {1, 1}}},
        LineCase{"ClipAtLeftRoundsMinusHalfDown", {-1, 1}, {1, 0}, kSolid, {{0, 0}, {1, 0}}},
        LineCase{"ClipAtTopRoundsHalfUp", {0, -1}, {1, 1}, kSolid, {{1, 0}, {1, 1}}},
        LineCase{"ClipCornerOnBothAxes", {-10, -10}, {2, 2}, kSolid, {{0, 0}, {1, 1}, {2, 2}}},
        LineCase{"ClipAtBottomRight",
                 {637, 477},
                 {660, 500},
                 kSolid,
                 {{637, 477}, {638, 478}, {639, 479}}},
        // Patterns take bits 15 down to 0 from the end with the smaller x, and
        // start again at bit 15.
        LineCase{"PatternFromLeftEnd",
                 {5, 0},
                 {0, 0},
                 static_cast<std::int16_t>(0xA000),
                 {{0, 0}, {2, 0}}},
        LineCase{"PatternRepeatsAfterSixteen",
                 {0, 0},
                 {16, 0},
                 static_cast<std::int16_t>(0x8000),
                 {{0, 0}, {16, 0}}},
        LineCase{"PatternOnVerticalFromTop",
                 {3, 9},
                 {3, 0},
                 static_cast<std::int16_t>(0xC000),
                 {{3, 0}, {3, 1}}},
        LineCase{"EmptyPattern", {0, 0}, {9, 9}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Long lines of many slopes, down and up, shallow and steep: along the
// longer axis from the end with the smaller x, the other coordinate steps
// as floor(k * shorter / longer + 3/4).
TEST(GraphicsScreen, LongLinesOfEverySlopeFollowTheQuarterRule) {
  // 479 is the longest run that fits the height, so steep lines stay on the screen and clipping
  // plays no part.
  for (const int longer : {479, 300, 97}) {
    // Starts with level and upright lines at 0, goes up by one as far as 8, then by about an
    // eighth (8, 10, 12, 14, 16, 19), which keeps small slopes dense and the number of lines low.
    for (int shorter = 0; shorter <= longer; shorter += 1 + shorter / 8) {
      for (const bool steep : {false, true}) {
        for (const bool up : {false, true}) {
          SCOPED_TRACE(std::to_string(longer) + " by " + std::to_string(shorter) +
                       (steep ? " steep" : " shallow") + (up ? " up" : " down"));
          Pixels expected;
          for (int k = 0; k <= longer; ++k) {
            // The rule in whole numbers, multiplied through by 4 * longer; nothing is negative, so
            // the division is a floor. For 97 by 1, k = 24 gives 387 / 388 = 0 and k = 25 gives
            // 391 / 388 = 1: the step comes after a quarter of the way. At k = longer the result
            // is exactly shorter, so the line ends on its end point.
            const int step = (4 * k * shorter + 3 * longer) / (4 * longer);
            const int x = steep ? step : k;
            const int y = steep ? k : step;
            // Lines going up are the same steps mirrored in the screen's height, starting on the
            // bottom row 479 at the end with the smaller x.
            expected.emplace_back(x, up ? 479 - y : y);
          }
          // Puts the pixels in inkPixels' order, by row and then by column. The loop above makes
          // them along the line, which for a line going up is from the bottom row.
          std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
            return std::make_pair(a.second, a.first) < std::make_pair(b.second, b.first);
          });
          const int endX = steep ? shorter : longer;
          const int endY = steep ? longer : shorter;
          Selected s;
          // Given from either end.
          const Point first{0, up ? 479.0F : 0.0F};
          const Point last{static_cast<float>(endX), static_cast<float>(up ? 479 - endY : endY)};
          s.screen.draw(first, last, 12, kSolid, ShapeKind::Line);
          EXPECT_EQ(test::inkPixels(s.screen.pixels()), expected);
          Selected backwards;
          backwards.screen.draw(last, first, 12, kSolid, ShapeKind::Line);
          // Fails fatally, so the first slope that goes wrong ends the test after both directions
          // have been tried.
          ASSERT_EQ(test::inkPixels(backwards.screen.pixels()), expected);
        }
      }
    }
  }
}

TEST(GraphicsScreen, BoxOutlineDrawsTheFourSides) {
  Selected s;
  s.screen.draw({5, 4}, {1, 1}, 7, kSolid, ShapeKind::Box);
  EXPECT_EQ(test::pixelArt(s.screen.pixels(), {0, 0, 6, 5}),
            ".......\n"
            ".77777.\n"
            ".7...7.\n"
            ".7...7.\n"
            ".77777.\n"
            ".......\n");
  // Two sides of 5 and two of 2 between them, the corners counted once. The count covers the whole
  // screen, so it also rules out ink beyond the part shown above.
  EXPECT_EQ(test::countColor(s.screen.pixels(), 7), 14);
}

TEST(GraphicsScreen, BoxOutlineIsClippedSideBySide) {
  Selected s;
  s.screen.draw({-5, 470}, {3, 500}, 7, kSolid, ShapeKind::Box);
  // The top side from the left edge to x 3 and the right side down to the
  // bottom edge; the other two sides lie off the screen.
  EXPECT_TRUE(test::isFilled(s.screen.pixels(), {0, 470, 3, 470}, 7));
  EXPECT_TRUE(test::isFilled(s.screen.pixels(), {3, 470, 3, 479}, 7));
  // 4 pixels of the top side and 10 of the right side, less the corner (3, 470) that they share.
  EXPECT_EQ(test::countColor(s.screen.pixels(), 7), 13);
}

// --- Colours.

struct ColorCase {
  std::int16_t color;
  // Negative leaves the foreground as select set it.
  int foreground;
  std::uint8_t shows;
};

class Colors : public ::testing::TestWithParam<ColorCase> {};

// The area is first filled with colour 5, because on a blank screen a box in colour 0 would look
// the same as no box at all.
TEST_P(Colors, ResolveToAPaletteNumber) {
  const ColorCase& c = GetParam();
  Selected s;
  s.screen.draw({0, 0}, {9, 9}, 5, kSolid, ShapeKind::FilledBox);
  if (c.foreground >= 0) s.screen.setForeground(c.foreground);
  s.screen.draw({0, 0}, {9, 9}, c.color, kSolid, ShapeKind::FilledBox);
  EXPECT_TRUE(test::isFilled(s.screen.pixels(), {0, 0, 9, 9}, c.shows))
      << test::pixelArt(s.screen.pixels(), {0, 0, 9, 0});
}

// -1 takes the foreground. For the others the low eight bits count, and what is above 15 shows as
// 15: 258 gives 2, 256 and -256 give 0, and -2 gives 254 and so 15.
INSTANTIATE_TEST_SUITE_P(GraphicsScreen, Colors,
                         ::testing::Values(ColorCase{-1, -1, 15},  // 15 after select
                                           ColorCase{-1, 3, 3}, ColorCase{0, -1, 0},
                                           ColorCase{15, -1, 15}, ColorCase{16, 2, 15},
                                           ColorCase{255, -1, 15}, ColorCase{256, -1, 0},
                                           ColorCase{258, -1, 2}, ColorCase{-2, -1, 15},
                                           ColorCase{-256, -1, 0}));

TEST(GraphicsScreen, LineInForegroundFollowsTheLastColourSet) {
  Selected s;
  s.screen.setForeground(14);
  s.screen.draw({0, 3}, {20, 3}, kForegroundColor, kSolid, ShapeKind::Line);
  EXPECT_EQ(test::onlyRect(s.screen.pixels(), {0, 3, 20, 3}, 14), "");
}

// --- Points, the current point and failures.

TEST(GraphicsScreen, CurrentPointIsTheSecondPointUnclipped) {
  Selected s;
  EXPECT_EQ(s.screen.currentPoint(), (PixelPoint{320, 240}));
  s.screen.draw({1, 2}, {-700.5F, 900.5F}, 1, kSolid, ShapeKind::FilledBox);
  EXPECT_EQ(s.screen.currentPoint(), (PixelPoint{-700, 900}));
  s.screen.draw({1, 2}, {650, 10}, 1, kSolid, ShapeKind::Line);
  EXPECT_EQ(s.screen.currentPoint(), (PixelPoint{650, 10}));
  s.screen.clear();
  EXPECT_EQ(s.screen.currentPoint(), (PixelPoint{320, 240}));
}

struct PointCase {
  Point from;
  Point to;
  bool overflows;
};

class PointRange : public ::testing::TestWithParam<PointCase> {};

// The rounded coordinate must lie within -32768 to 32767. A point out of range must raise the
// error before a pixel is written, even if the other point is good, hence the look for ink
// afterwards.
TEST_P(PointRange, OverflowOutsideSixteenBits) {
  const PointCase& c = GetParam();
  Selected s;
  if (c.overflows) {
    try {
      s.screen.draw(c.from, c.to, 4, kSolid, ShapeKind::FilledBox);
      FAIL() << "no error";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.code(), ErrorCode::Overflow);
    }
    EXPECT_EQ(test::inkBounds(s.screen.pixels()), std::nullopt);
  } else {
    EXPECT_NO_THROW(s.screen.draw(c.from, c.to, 4, kSolid, ShapeKind::FilledBox));
  }
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Either coordinate of either point can overflow, and a NaN counts as an overflow too.
INSTANTIATE_TEST_SUITE_P(
    GraphicsScreen, PointRange,
    ::testing::Values(PointCase{{40000, 0}, {0, 0}, true}, PointCase{{0, 0}, {0, 40000}, true},
                      PointCase{{-32768, 0}, {0, 0}, false},
                      PointCase{{0, 0}, {-32768.5F, 0}, false},  // rounds to even, -32768
                      PointCase{{0, 0}, {32767.5F, 0}, true},    // rounds to 32768
                      PointCase{{0, -32769}, {0, 0}, true}, PointCase{{kNaN, 0}, {0, 0}, true},
                      PointCase{{0, 0}, {0, kNaN}, true}));

TEST(GraphicsScreen, DrawingBeforeSelectIsIllegal) {
  FakePlatform platform;
  GraphicsScreen screen(platform);
  try {
    screen.draw({0, 0}, {1, 1}, 1, kSolid, ShapeKind::FilledBox);
    FAIL() << "no error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), ErrorCode::IllegalFunctionCall);
  }
}

// The cast makes a value that names none of the shapes. Both points are in range, so the shape
// alone causes the error, and it must come before any ink.
TEST(GraphicsScreen, UnknownShapeIsIllegal) {
  Selected s;
  try {
    s.screen.draw({0, 0}, {1, 1}, 1, kSolid, static_cast<ShapeKind>(3));
    FAIL() << "no error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), ErrorCode::IllegalFunctionCall);
  }
  EXPECT_EQ(test::inkBounds(s.screen.pixels()), std::nullopt);
}

// A failed open must leave the screen unselected, so that it does not pass for one that can be
// drawn on.
TEST(GraphicsScreen, DisplayThatCannotOpenIsIllegal) {
  FakePlatform platform;
  platform.setDisplayAvailable(false);
  GraphicsScreen screen(platform);
  try {
    screen.select();
    FAIL() << "no error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), ErrorCode::IllegalFunctionCall);
  }
  EXPECT_FALSE(screen.selected());
}

// --- Select, clear and the platform.

TEST(GraphicsScreen, SelectShowsTheFramebufferAndStartsBlackAndWhite) {
  FakePlatform platform;
  GraphicsScreen screen(platform);
  screen.setForeground(4);
  screen.select();
  EXPECT_TRUE(platform.displayOpen());
  EXPECT_EQ(platform.display(), &screen.pixels());
  EXPECT_EQ(screen.foreground(), 15);
  EXPECT_EQ(test::inkBounds(screen.pixels()), std::nullopt);
}

// Selecting a selected screen changes nothing: the display is not opened a second time, and the
// foreground stays 2 instead of going back to 15.
TEST(GraphicsScreen, SelectingAgainKeepsPictureColourAndPoint) {
  Selected s;
  s.screen.draw({10, 10}, {20, 20}, 6, kSolid, ShapeKind::FilledBox);
  s.screen.setForeground(2);
  s.screen.select();
  EXPECT_EQ(test::onlyRect(s.screen.pixels(), {10, 10, 20, 20}, 6), "");
  EXPECT_EQ(s.screen.foreground(), 2);
  EXPECT_EQ(s.screen.currentPoint(), (PixelPoint{20, 20}));
  EXPECT_EQ(s.platform.displayOpens(), 1);
}

TEST(GraphicsScreen, ClearBlanksEverythingButKeepsTheForeground) {
  Selected s;
  s.screen.setForeground(3);
  s.screen.draw({-5, -5}, {700, 700}, 6, kSolid, ShapeKind::FilledBox);
  s.screen.clear();
  EXPECT_EQ(test::inkBounds(s.screen.pixels()), std::nullopt);
  EXPECT_EQ(s.screen.foreground(), 3);
}

// A clear writes only the rows drawn on since the last one: whatever drew,
// and wherever on the screen, nothing of it is left. Each case draws twice,
// far apart, with a clear between, so that the second drawing must widen
// what the first clear left.
TEST(GraphicsScreen, ClearAfterEveryKindOfDrawingLeavesNoInk) {
  struct Case {
    const char* name;
    std::function<void(GraphicsScreen&, float)> draw;  // at a height
  };
  const Case cases[] = {
      {"filled box",
       [](GraphicsScreen& g, float y) {
         g.draw({10, y}, {20, y + 3}, 4, kSolid, ShapeKind::FilledBox);
       }},
      {"box outline",
       [](GraphicsScreen& g, float y) {
         g.draw({-10, y}, {700, y + 40}, 5, kSolid, ShapeKind::Box);
       }},
      {"level line",
       [](GraphicsScreen& g, float y) {
         g.draw({0, y}, {639, y}, 6, kSolid, ShapeKind::Line);
       }},
      {"upright line",
       [](GraphicsScreen& g, float y) {
         g.draw({7, y}, {7, y + 9}, 7, kSolid, ShapeKind::Line);
       }},
      {"steep patterned line",
       [](GraphicsScreen& g, float y) {
         g.draw({0, y + 30}, {5, y}, 8, 0x5555, ShapeKind::Line);
       }},
      {"line from off the screen",
       [](GraphicsScreen& g, float y) {
         // Enters at the left edge for a height of 400, near row 371, but through the top edge for
         // a height of 20, so the rows noted as drawn must come from the clipped line and not from
         // its given ends.
         g.draw({-300, y - 200}, {50, y}, 9, kSolid, ShapeKind::Line);
       }},
      {"boxes by pixels",
       [](GraphicsScreen& g, float y) {
         const auto top = static_cast<std::int16_t>(y);
         const PixelBox boxes[] = {{{1, top}, {2, static_cast<std::int16_t>(top + 1)}, 3},
                                   {{600, static_cast<std::int16_t>(top + 5)}, {900, 900}, 2}};
         // The second box is clipped at the bottom right corner and reaches row 479. The single
         // small box after it must not narrow the rows still to be cleared.
         g.fillBoxes(boxes, 2);
         g.fillBox({30, top}, {31, top}, 1);
       }},
      {"text rows",
       [](GraphicsScreen& g, float y) {
         // Text rows are 16 pixel rows high and count from 1. Height 400 gives text row 26, whose
         // last pixel row is 25 * 16 + 15 = 415. Writing there shows that a clear covers the text
         // row down to its last line, and the index runs from the top of the screen, not of the
         // row.
         const int row = static_cast<int>(y) / 16 + 1;
         g.mutableTextRows(row, row)[static_cast<std::size_t>((row - 1) * 16 + 15) * 640 + 3] = 15;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Selected s;
    // Low, high, then between: rows remembered from one drawing would not cover the next.
    for (const float y : {400.0F, 20.0F, 300.0F}) {
      c.draw(s.screen, y);
      // Without this a drawing that left no ink would let the check after the clear pass for
      // nothing.
      ASSERT_NE(test::inkBounds(s.screen.pixels()), std::nullopt) << "nothing drawn at " << y;
      s.screen.clear();
      EXPECT_EQ(test::inkBounds(s.screen.pixels()), std::nullopt) << "after a drawing at " << y;
    }
  }
}

// The line wholly off the screen and the clear each count as a change, just as the visible box
// does.
TEST(GraphicsScreen, EveryDrawingIsPassedOnAtOnce) {
  Selected s;
  const int before = s.platform.displayChanges();
  s.screen.draw({0, 0}, {1, 1}, 1, kSolid, ShapeKind::FilledBox);
  s.screen.draw({700, 0}, {800, 1}, 1, kSolid, ShapeKind::Line);  // off the screen
  s.screen.clear();
  EXPECT_EQ(s.platform.displayChanges(), before + 3);
}

// A batch of boxes is drawn as the same boxes one by one would be, in order
// (a later box over an earlier one), and reaches the platform once.
TEST(GraphicsScreen, ABatchOfBoxesDrawsAsItsBoxesInOrder) {
  const PixelBox boxes[] = {
      {{10, 20}, {4, 22}, 3},       // corners in any order
      {{8, 21}, {12, 21}, 300},     // over the first; 300 draws in 15
      {{630, 470}, {700, 500}, 6},  // clipped at the corner
      {{-9, 5}, {-1, 6}, 7},        // wholly off the screen
      {{2, 2}, {2, 2}, kForegroundColor},
  };
  Selected one;
  one.screen.setForeground(9);
  for (const PixelBox& box : boxes) {
    one.screen.fillBox(box.from, box.to, box.color);
  }
  Selected batch;
  batch.screen.setForeground(9);
  const int before = batch.platform.displayChanges();
  batch.screen.fillBoxes(boxes, std::size(boxes));
  EXPECT_EQ(batch.platform.displayChanges(), before + 1);
  EXPECT_TRUE(batch.screen.pixels() == one.screen.pixels());
  const Framebuffer& pixels = batch.screen.pixels();
  EXPECT_TRUE(test::isFilled(pixels, {8, 21, 12, 21}, 15));
  EXPECT_EQ(test::countColor(pixels, 15), 5);
  // The first box is 7 by 3 pixels, columns 4 to 10 and rows 20 to 22; the second box then covers
  // columns 8 to 10 of its middle row.
  EXPECT_EQ(test::countColor(pixels, 3), 7 * 3 - 3);
  EXPECT_EQ(test::countColor(pixels, 6), 10 * 10);
  EXPECT_EQ(test::countColor(pixels, 7), 0);
  EXPECT_EQ(test::pixelAt(pixels, 2, 2), 9);
  // The second corner of the last box, as if the boxes had been drawn singly.
  EXPECT_EQ(batch.screen.currentPoint(), (PixelPoint{2, 2}));
  // An empty batch draws nothing and is no drawing.
  batch.screen.fillBoxes(boxes, 0);
  EXPECT_EQ(batch.platform.displayChanges(), before + 1);
  EXPECT_EQ(batch.screen.currentPoint(), (PixelPoint{2, 2}));
  batch.screen.deselect();
  EXPECT_THROW(batch.screen.fillBoxes(boxes, 1), FatalError);
}

TEST(GraphicsScreen, DeselectClosesTheDisplayAndDrawingIsIllegalAgain) {
  Selected s;
  s.screen.deselect();
  EXPECT_FALSE(s.platform.displayOpen());
  EXPECT_FALSE(s.screen.selected());
  EXPECT_THROW(s.screen.draw({0, 0}, {1, 1}, 1, kSolid, ShapeKind::Line), FatalError);
}

// --- A drawing that may be interrupted: the break key and a close request
// end it at the drawing operation that finds them waiting, and only while an
// Interruptible lives.

TEST(GraphicsScreen, WhileInterruptibleADrawingEndsAtAWaitingBreakOrClose) {
  struct Case {
    const char* name;
    Interruption waiting;
    EndKind end;
  };
  for (const Case c : {Case{"break", Interruption::Break, EndKind::BreakWhileBusy},
                       Case{"close", Interruption::Close, EndKind::Close}}) {
    // Every way of filling a box: between single points, between pixels,
    // and a batch of boxes between pixels.
    for (const char* way : {"single corners", "pixel corners", "batch"}) {
      SCOPED_TRACE(std::string(c.name) + ", " + way);
      Selected s;
      const auto fill = [&] {
        // As a string_view the comparisons below are of text; with the bare pointer they would
        // compare addresses.
        const std::string_view kind = way;
        if (kind == "pixel corners") {
          s.screen.fillBox({1, 1}, {2, 2}, 4);
        } else if (kind == "batch") {
          const PixelBox boxes[] = {{{1, 1}, {2, 2}, 4}, {{3, 1}, {4, 2}, 5}};
          s.screen.fillBoxes(boxes, 2);
        } else {
          s.screen.draw({1, 1}, {2, 2}, 4, kSolid, ShapeKind::FilledBox);
        }
      };
      s.platform.interruptAt(3, c.waiting);
      int drawn = 0;
      try {
        // Lives only inside the try block, so the ProgramEnd that leaves the block destroys it
        // before the handler runs.
        const GraphicsScreen::Interruptible interruptible(s.screen);
        // The bound ends the loop if no interruption is ever noticed. The drawing that throws does
        // not reach the increment, so drawn counts finished ones only.
        for (; drawn < 10; ++drawn) {
          fill();
        }
        ADD_FAILURE() << "no end";
      } catch (const ProgramEnd& end) {
        EXPECT_EQ(end.kind, c.end);
      }
      EXPECT_EQ(drawn, 2) << "the third drawing finds it and ends";
      // Outside the picture the keys wait for the next prompt.
      fill();
    }
  }
}

}  // namespace
}  // namespace vortell
