// Leaving out the picks that the next pick paints over: the picture, and the
// screen at a drawing fault, must be exactly those of drawing every box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PlanFixtures.h"
#include "plan/RugViewport.h"
#include "plan/SegmentList.h"
#include "plan/StripPlan.h"
#include "plan/WeftLayout.h"
#include "plan/WeftPicture.h"
#include "services/Console.h"
#include "services/FatalError.h"
#include "support/DenseDesign.h"

namespace vortell {
namespace {

using test::PlanningScreen;

struct Drawn {
  Framebuffer pixels{};
  std::string fault;  // the error's code, or "" when the layout ended
  int drawings = 0;   // drawing calls that reached the screen
};

// The weft picture as the program draws it, leaving out what is painted
// over (hidden), or the same picture with every box drawn (every): the
// clear and the outline, then the layout straight into the viewport.
enum class Boxes : std::uint8_t { Every, Hidden };

Drawn draw(const RugDesign& design, Boxes boxes) {
  PlanningScreen s;
  Drawn drawn;
  try {
    const std::optional<StripPlan> planned = planStrips(design);
    if (!planned) {
      ADD_FAILURE() << "no plan";
      return drawn;
    }
    StripPlan plan = *planned;
    if (boxes == Boxes::Hidden) {
      drawWeftPicture(design, plan, s.console, s.screen);
    } else {
      SegmentList segments = segmentListOf(design);
      s.console.clear();
      const WeftGeometry rug = weftGeometry(design, plan);
      RugViewport viewport(s.screen, rug.bottomEdge);
      viewport.drawLine(kRugLeft, kRugTop, rug.rightEdge, kRugTop);
      viewport.drawLine(rug.rightEdge, kRugTop, rug.rightEdge, rug.bottomEdge);
      viewport.drawLine(rug.rightEdge, rug.bottomEdge, kRugLeft, rug.bottomEdge);
      viewport.drawLine(kRugLeft, rug.bottomEdge, kRugLeft, kRugTop);
      const float longest =
          design.increment != 0 ? findLongestStrip(design, plan).value() : plan.firstStripLength;
      fitSegments(segments, longest, design.width);
      layWeft(rug, segments, viewport);
    }
  } catch (const FatalError& error) {
    drawn.fault = std::to_string(static_cast<int>(error.code()));
  }
  drawn.pixels = s.screen.pixels();
  drawn.drawings = s.platform.displayChanges();
  return drawn;
}

using test::denseDesign;

TEST(VisiblePicks, ThePictureIsThatOfDrawingEveryBox) {
  struct Case {
    std::string name;
    RugDesign design;
    bool leavesOut;  // most picks lie within one pixel row
  };
  std::vector<Case> cases;
  cases.push_back({"example", test::exampleDesign(), false});
  cases.push_back({"example without increment", test::exampleWithoutIncrement(), false});
  cases.push_back({"dense", denseDesign(), true});
  // Picks of several pixel rows, and of a little more than one: only the
  // top row of each is painted over by the next.
  RugDesign thick = test::exampleDesign();
  thick.picksPerInch = 2;
  cases.push_back({"thick picks", thick, false});
  RugDesign overOneRow = test::exampleDesign();
  overOneRow.picksPerInch = 5.5F;
  cases.push_back({"picks over one row", overOneRow, false});
  // Pieces of one colour that turn back: a negative size between two
  // positive ones, all three in colour 2.
  RugDesign turning = test::exampleDesign();
  turning.picksPerInch = 4;
  turning.segmentSizes[1] = 60;
  turning.segmentSizes[2] = -10;
  turning.segmentSizes[3] = 50;
  turning.segmentColors[1] = 2;
  turning.segmentColors[2] = 2;
  turning.segmentColors[3] = 2;
  cases.push_back({"turning back", turning, false});
  // A negative increment: the strips shrink.
  RugDesign shrinking = test::exampleDesign();
  shrinking.increment = -0.1F;
  cases.push_back({"shrinking strips", shrinking, false});
  RugDesign wide = test::exampleDesign();  // clipped at the right border
  wide.width = 90;
  wide.length = 40;
  wide.picksPerInch = 30;
  cases.push_back({"wide", wide, true});
  // Strips far longer than the width: halving stops at 500 segments and the
  // carries run past the opposite edge, outside the outline.
  RugDesign spilling = test::exampleDesign();
  spilling.width = 2;
  spilling.length = 300;
  spilling.picksPerInch = 20;
  spilling.ratio = 2000;
  cases.push_back({"spilling", spilling, false});
  RugDesign oddColours = denseDesign();  // colours beyond 15, not whole, negative
  oddColours.segmentColors[2] = 2.5F;
  oddColours.segmentColors[5] = 300;
  oddColours.segmentColors[7] = -4;
  cases.push_back({"odd colours", oddColours, true});
  RugDesign zeroSizes = denseDesign();  // zero-length pieces: one-pixel columns
  zeroSizes.segmentSizes[1] = 0;
  zeroSizes.segmentSizes[2] = 3.5F;
  cases.push_back({"zero sizes", zeroSizes, true});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Drawn every = draw(c.design, Boxes::Every);
    const Drawn visible = draw(c.design, Boxes::Hidden);
    EXPECT_EQ(visible.fault, every.fault);
    EXPECT_TRUE(visible.pixels == every.pixels);
    if (c.leavesOut) {
      EXPECT_LT(visible.drawings * 2, every.drawings)
          << "drawn " << visible.drawings << " of " << every.drawings;
    } else {
      EXPECT_LE(visible.drawings, every.drawings);
    }
  }
}

TEST(VisiblePicks, AFaultComesWithTheScreenOfDrawingEveryBox) {
  std::vector<RugDesign> designs;
  // A carry so long that its far end lies beyond the 16-bit pixel range.
  RugDesign farCarry = denseDesign();
  farCarry.width = 1;
  farCarry.ratio = 2e7F;
  farCarry.increment = 0;
  designs.push_back(farCarry);
  // A colour that is no 16-bit whole number, met only in the sixtieth
  // segment, in the second pick, while the first waits to be left out.
  RugDesign badColour = denseDesign();
  badColour.segmentColors[60] = 1e6F;
  designs.push_back(badColour);
  // Pieces of one colour that turn back, then a colour that is no 16-bit
  // whole number, in the first pick.
  RugDesign turning = test::exampleDesign();
  turning.segmentSizes[1] = 60;
  turning.segmentSizes[2] = -10;
  turning.segmentSizes[3] = 50;
  turning.segmentColors[1] = 2;
  turning.segmentColors[2] = 2;
  turning.segmentColors[3] = 1e6F;
  designs.push_back(turning);
  for (const RugDesign& design : designs) {
    const Drawn every = draw(design, Boxes::Every);
    const Drawn visible = draw(design, Boxes::Hidden);
    ASSERT_EQ(every.fault, std::to_string(static_cast<int>(ErrorCode::Overflow)));
    EXPECT_EQ(visible.fault, every.fault);
    EXPECT_TRUE(visible.pixels == every.pixels);
    // The weft laid before the fault is on the screen.
    EXPECT_GT(std::count_if(visible.pixels.begin(), visible.pixels.end(),
                            [](std::uint8_t p) { return p != 0 && p != 15; }),
              0);
  }
}

}  // namespace
}  // namespace vortell
