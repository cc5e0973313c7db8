// Rug coordinates onto screen pixels, and the colour numbers of the boxes.
#include <gtest/gtest.h>

#include "PlanFixtures.h"
#include "plan/RugViewport.h"
#include "services/FatalError.h"
#include "support/ScreenReader.h"

namespace vortell {
namespace {

using test::PixelRect;
using test::PlanningScreen;

TEST(RugViewport, TopLeftCornerLandsOn300By30AndTheLengthSpans300Pixels) {
  struct Case {
    float bottomEdge;
    float x, y;
    float screenX, screenY;
  };
  const Case cases[] = {
      {78, 200, 30, 300, 30},      // the corner, whatever the rug
      {78, 230, 78, 487.5F, 330},  // scale 6.25: 30 by 48 inches
      {78, 200, 77.9F, 300, 329.375F},
      {330, 260, 130, 360, 130},  // scale 1
      {33, 199, 29, 200, -70},    // outside the rug, scale 100
      // 0.1 - 200 is stored as -199.899994 before it is scaled; unrounded
      // throughout it would give -949.375.
      {78, .1F, 30, -949.37494F, 30},
  };
  for (const Case& c : cases) {
    PlanningScreen s;
    const RugViewport viewport(s.screen, c.bottomEdge);
    const Point p = viewport.map(c.x, c.y);
    EXPECT_EQ(p.x, c.screenX) << c.x;
    EXPECT_EQ(p.y, c.screenY) << c.y;
  }
}

TEST(RugViewport, BoxColoursRoundToTheNearestWholeNumberTiesToEven) {
  struct Case {
    float color;
    std::uint8_t drawn;
  };
  const Case cases[] = {{3.5F, 4}, {2.5F, 2}, {13.4F, 13}, {14.6F, 15}};
  for (const Case& c : cases) {
    PlanningScreen s;
    RugViewport viewport(s.screen, 78);
    viewport.fillBox(210, 78, 210, 77.9F, c.color);
    // Equal x values paint a one-pixel column: x 362.5 rounds to 362.
    EXPECT_EQ(test::onlyRect(s.screen.pixels(), {362, 329, 362, 330}, c.drawn), "") << c.color;
  }
}

TEST(RugViewport, LinesTakeTheForegroundColour) {
  PlanningScreen s;
  s.console.setColor(11);
  RugViewport viewport(s.screen, 78);
  viewport.drawLine(200, 30, 230, 30);
  EXPECT_EQ(test::onlyRect(s.screen.pixels(), {300, 30, 488, 30}, 11), "");
}

TEST(RugViewport, BottomEdgeAt30DividesByZero) {
  PlanningScreen s;
  RugViewport viewport(s.screen, 30);
  try {
    viewport.fillBox(200, 30, 210, 30, 1);
    ADD_FAILURE() << "drawn";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), ErrorCode::DivisionByZero);
  }
}

}  // namespace
}  // namespace vortell
