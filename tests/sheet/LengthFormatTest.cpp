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

}  // namespace
}  // namespace vortell
