// The weft picture as it appears on the screen: the finished worked
// example, the outline, the faults of impossible rugs and the outcomes of
// designs that can never be woven to the top.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "PlanFixtures.h"
#include "plan/StripPlan.h"
#include "plan/WeftPicture.h"
#include "services/FatalError.h"
#include "services/ProgramExit.h"
#include "support/ScreenReader.h"

namespace vortell {
namespace {

using test::PixelRect;
using test::PlanningScreen;

// Rug coordinates (200, 30) to (230, 78) at scale 6.25.
constexpr PixelRect kExampleRug{300, 30, 488, 330};

void expectSameSegments(const RugDesign& actual, const RugDesign& expected) {
  EXPECT_EQ(actual.segmentCount, expected.segmentCount);
  EXPECT_EQ(actual.segmentSizes, expected.segmentSizes);
  EXPECT_EQ(actual.segmentColors, expected.segmentColors);
}

TEST(WeftPicture, ExampleAFillsTheRugAndItsLastPickCoversTheTopLine) {
  PlanningScreen s;
  const RugDesign design = test::exampleWithoutIncrement();
  s.console.writeText("left over from the increment screen");
  StripPlan plan = *planStrips(design);
  EXPECT_EQ(drawWeftPicture(design, plan, s.console, s.screen), PlanOutcome::Planned);
  const Framebuffer& pixels = s.screen.pixels();

  // The weft covers the whole outline, and the 481st pick, begun at
  // 30.0007, reaches one pixel row above the top line.
  ASSERT_EQ(test::inkBounds(pixels), (PixelRect{300, 29, 488, 330}));
  EXPECT_EQ(test::countColor(pixels, 0, {300, 29, 488, 330}), 0);
  EXPECT_EQ(test::countColor(pixels, 15), 0);
  // Pick 1 (pixel rows 329 to 330) begins in colour 1 at the left edge.
  EXPECT_EQ(test::pixelAt(pixels, 300, 330), 1);
  EXPECT_EQ(test::pixelAt(pixels, 355, 330), 1);
  EXPECT_EQ(test::pixelAt(pixels, 356, 330), 4);  // 209 inches, the next piece
  // Pick 3 ends on the right edge in colour 14 and the next strip's first
  // segment paints the one-pixel column at x 488 in colour 1.
  EXPECT_EQ(test::pixelAt(pixels, 487, 329), 14);
  EXPECT_EQ(test::pixelAt(pixels, 488, 329), 1);

  EXPECT_EQ(plan.longestStripLength, 45);
  EXPECT_EQ(plan.lastStripLength, 45);
  EXPECT_EQ(s.platform.bells(), 0);
}

TEST(WeftPicture, ExampleBEndsInsideStrip256AndLeavesTheSegmentsAsEntered) {
  PlanningScreen s;
  const RugDesign design = test::exampleDesign();
  StripPlan plan = *planStrips(design);
  const StripPlan before = plan;
  drawWeftPicture(design, plan, s.console, s.screen);
  EXPECT_EQ(plan.longestStripLength, 67.9498749F);
  EXPECT_EQ(plan.lastStripLength, 67.9498749F);
  EXPECT_EQ(plan.stripCount, before.stripCount);
  expectSameSegments(design, test::exampleDesign());
  EXPECT_EQ(test::inkBounds(s.screen.pixels()), (PixelRect{300, 29, 488, 330}));
}

TEST(WeftPicture, OutlineIsDrawnInTheForegroundColourAfterTheClear) {
  // A colour that cannot become a colour number stops the picture at its
  // first box, leaving the outline alone on the cleared screen.
  PlanningScreen s;
  RugDesign design = test::exampleWithoutIncrement();
  design.segmentColors[1] = 40000;
  StripPlan plan = *planStrips(design);
  s.screen.draw({0, 0}, {639, 479}, 9, kSolidLine, ShapeKind::FilledBox);
  s.console.setColor(13);
  try {
    drawWeftPicture(design, plan, s.console, s.screen);
    ADD_FAILURE() << "the picture was finished";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), ErrorCode::Overflow);
  }
  const Framebuffer& pixels = s.screen.pixels();
  const PixelRect r = kExampleRug;
  const int perimeter = 2 * (r.right - r.left + 1) + 2 * (r.bottom - r.top + 1) - 4;
  EXPECT_EQ(test::countColor(pixels, 13), perimeter);
  EXPECT_TRUE(test::isFilled(pixels, {r.left, r.top, r.right, r.top}, 13));
  EXPECT_TRUE(test::isFilled(pixels, {r.right, r.top, r.right, r.bottom}, 13));
  EXPECT_TRUE(test::isFilled(pixels, {r.left, r.bottom, r.right, r.bottom}, 13));
  EXPECT_TRUE(test::isFilled(pixels, {r.left, r.top, r.left, r.bottom}, 13));
}

TEST(WeftPicture, RugMuchWiderThanLongIsClippedAtTheScreenBorder) {
  PlanningScreen s;
  RugDesign design = test::exampleWithoutIncrement();
  design.width = 60;  // right edge at pixel 675
  StripPlan plan = *planStrips(design);
  drawWeftPicture(design, plan, s.console, s.screen);
  EXPECT_EQ(test::inkBounds(s.screen.pixels()), (PixelRect{300, 29, 639, 330}));
}

TEST(WeftPicture, ImpossibleRugsFailWhileDrawingTheOutline) {
  struct Case {
    const char* name;
    float width;
    float length;
    ErrorCode code;
  };
  const Case cases[] = {
      // The scale 300 / (bottomEdge - 30) divides by zero.
      {"LengthZero", 30, 0, ErrorCode::DivisionByZero},
      // 110 times wider than long: the right edge maps beyond pixel 32767.
      {"FarWiderThanLong", 1100, 10, ErrorCode::Overflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlanningScreen s;
    RugDesign design = test::exampleWithoutIncrement();
    StripPlan plan = *planStrips(design);
    design.width = c.width;
    design.length = c.length;
    s.screen.draw({0, 0}, {10, 10}, 9, kSolidLine, ShapeKind::FilledBox);
    try {
      drawWeftPicture(design, plan, s.console, s.screen);
      ADD_FAILURE() << "the picture was finished";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.code(), c.code);
    }
    // Cleared, and not even the top line drawn.
    EXPECT_EQ(test::inkBounds(s.screen.pixels()), std::nullopt);
  }
}

TEST(WeftPicture, DesignsThatCanNeverBeWovenStopWithTheirOutcome) {
  struct Case {
    const char* name;
    std::function<void(RugDesign&)> change;
    PlanOutcome outcome;
  };
  const Case cases[] = {
      // Strips 45, 22.5, 0, ...: the schedule's two strips cover a
      // 30 by 1 inch rug, but strips 2 onward never lay more than 22.5.
      {"LongestStripSeriesUnbounded",
       [](RugDesign& d) {
         d.length = 1;
         d.picksPerInch = 1;
         d.increment = -50;
       },
       PlanOutcome::LongestStripUnbounded},
      // Negative picks per inch: each pick would lie below the one before.
      {"PicksGoDown", [](RugDesign& d) { d.picksPerInch = -10; }, PlanOutcome::PicksCannotRise},
      // Strips of a millionth of an inch vanish into the pen position 200;
      // 48 of them cover a rug a thousandth of an inch wide at one pick.
      {"StripsTooShortToMoveThePen",
       [](RugDesign& d) {
         d.width = 1e-3F;
         d.picksPerInch = 1e-3F;
         d.ratio = 1e-3F;
         d.increment = 0;
       },
       PlanOutcome::StripsCannotFill},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlanningScreen s;
    RugDesign design = test::exampleDesign();
    c.change(design);
    StripPlan plan = *planStrips(design);
    const StripPlan before = plan;
    EXPECT_EQ(drawWeftPicture(design, plan, s.console, s.screen), c.outcome);
    EXPECT_EQ(plan.lastStripLength, before.lastStripLength);
    EXPECT_EQ(s.platform.bells(), 0);
  }
}

}  // namespace
}  // namespace vortell
