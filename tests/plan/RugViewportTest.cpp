// Rug coordinates onto screen pixels, and the colour numbers of the boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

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

namespace vortell {
namespace {

// The pixel of every value near a pixel's edge, and of values that map
// exactly onto an edge (a tie, rounded to even), is the exact mapping's,
// for rugs of several scales.
TEST(RugViewport, PixelsAreThoseOfTheExactMappingNearEveryEdge) {
  const float bottomEdges[] = {78, 630, 33, 31.25F, 330, 1030, 30.0001F, 12345.678F};
  for (const float bottomEdge : bottomEdges) {
    test::PlanningScreen s;
    RugViewport viewport(s.screen, bottomEdge);
    const double scale = 300 / (static_cast<double>(bottomEdge) - 30);
    int checked = 0;
    // Around the rug value of each pixel edge c - 0.5, 64 singles either side.
    for (int c = -200; c <= 900; ++c) {
      for (const bool across : {true, false}) {
        const float origin = across ? 200 : 30;
        const float corner = across ? 300 : 30;
        const auto guess =
            static_cast<float>(origin + (static_cast<double>(c) - 0.5 - corner) / scale);
        float value = guess;
        for (int i = 0; i < 64; ++i) {
          value = std::nextafter(value, -1e30F);
        }
        for (int i = 0; i < 129; ++i, value = std::nextafter(value, 1e30F)) {
          const Point exact = viewport.map(across ? value : 200, across ? 30 : value);
          const float mapped = across ? exact.x : exact.y;
          if (!(mapped > -32768 && mapped < 32767)) {
            continue;
          }
          const std::int16_t expected = toWhole(mapped);
          const std::int16_t pixel =
              across ? viewport.pixelColumn(value) : viewport.pixelRow(value);
          ASSERT_EQ(pixel, expected) << "bottom edge " << bottomEdge << (across ? " x " : " y ")
                                     << value << " maps to " << mapped;
          ++checked;
        }
      }
    }
    EXPECT_GT(checked, 1000) << bottomEdge;
  }
  // Exact ties: x 230 maps to 487.5 and y 77.92 to 329.5 at scale 6.25.
  test::PlanningScreen s;
  RugViewport viewport(s.screen, 78);
  EXPECT_EQ(viewport.map(230, 30).x, 487.5F);
  EXPECT_EQ(viewport.pixelColumn(230), 488);
  EXPECT_EQ(viewport.pixelColumn(229.84F), toWhole(viewport.map(229.84F, 30).x));
}

}  // namespace
}  // namespace vortell
