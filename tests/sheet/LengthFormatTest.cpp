// The sheet's lengths in the weaver's units: the chosen one first, the
// other in brackets, for lengths to measure, typed figures, long lengths
// and areas.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "sheet/LengthFormat.h"

namespace vortell {
namespace {

TEST(LengthFormat, TheChosenUnitsComeFirst) {
  struct Case {
    Units units;
    std::string both;
    std::string entered;
    std::string typed;
    std::array<std::string, 2> longFigures;
    std::array<std::string, 2> longUnits;
    std::array<std::string, 2> areaFigures;
  };
  const Case cases[] = {
      {Units::Inches,
       "45 1/8 in (114.6 cm)",
       "45.1 in (114.6 cm)",
       "45.1 in",
       {"1.25", "1.15"},
       {"yd", "m"},
       {"1.57", "1.31"}},
      {Units::Centimetres,
       "114.6 cm (45 1/8 in)",
       "114.6 cm (45.1 in)",
       "114.6 cm",
       {"1.15", "1.25"},
       {"m", "yd"},
       {"1.31", "1.57"}},
  };
  for (const Case& c : cases) {
    const LengthFormat lengths(c.units);
    EXPECT_EQ(lengths.both(45.1), c.both);
    EXPECT_EQ(lengths.entered(45.1F), c.entered);
    EXPECT_EQ(lengths.typed(45.1F), c.typed);
    EXPECT_EQ(lengths.longFigures(45.1), c.longFigures);
    EXPECT_EQ(lengths.longUnits(), c.longUnits);
    EXPECT_EQ(lengths.areaFigures(45.1 * 45.1), c.areaFigures);
  }
}

TEST(LengthFormat, RoundingUpIsKeptInBothUnits) {
  const LengthFormat lengths(Units::Centimetres);
  EXPECT_EQ(lengths.both(45.01, Rounding::Up), "114.4 cm (45 1/8 in)");
  EXPECT_EQ(lengths.longFigures(36.01, Rounding::Up), (std::array<std::string, 2>{"0.92", "1.01"}));
}

// A piece that rounds to no step says it is under one, never "0"; a piece
// too short to sew is under 2 in, or 5 cm in centimetres.
TEST(LengthFormat, PiecesUnderAStepAndTooShortToSew) {
  const LengthFormat inches(Units::Inches);
  const LengthFormat centimetres(Units::Centimetres);
  EXPECT_EQ(inches.pieceFirst(10.01, 10.04), "under 1/8 in");
  EXPECT_EQ(inches.pieceSecond(10, 10.01), "under 0.1 cm");
  EXPECT_EQ(centimetres.pieceFirst(10, 10.01), "under 0.1 cm");
  EXPECT_EQ(inches.pieceFirst(10, 10), "0 in");  // nothing at all
  EXPECT_EQ(inches.pieceFirst(0, 1.9), "1 7/8 in");
  EXPECT_EQ(centimetres.pieceFirst(0, 1.9), "4.8 cm");
  EXPECT_TRUE(inches.tooShort(1.99));
  EXPECT_FALSE(inches.tooShort(2));
  EXPECT_TRUE(centimetres.tooShort(4.99 / 2.54));
  EXPECT_FALSE(centimetres.tooShort(5.01 / 2.54));
}

}  // namespace
}  // namespace vortell
