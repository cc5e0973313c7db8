// The strip schedule: the worked example, its edges, and the two series'
// bounds, past which there is no plan.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <ios>
#include <limits>
#include <optional>
#include <random>

#include "PlanFixtures.h"
#include "plan/StripPlan.h"
#include "services/FatalError.h"

namespace vortell {
namespace {

using test::exampleDesign;

TEST(StripPlan, WorkedExample) {
  const StripPlan plan = *planStrips(exampleDesign());
  EXPECT_EQ(plan.firstStripLength, 45);
  EXPECT_EQ(plan.totalWeftLength, 14400);
  EXPECT_EQ(plan.stripCount, 256);
  EXPECT_EQ(plan.bannerLength, 256);
  EXPECT_EQ(plan.pickThickness, 0.1F);  // the single 0.100000001490116
  EXPECT_EQ(plan.longestStripLength, 0);
  EXPECT_EQ(plan.lastStripLength, 0);
}

TEST(StripPlan, GrowStripAddsTheUnroundedStepToThePreviousLength) {
  // 0.2 is held as 0.200000003, so each strip is 0.0900000013 longer.
  float strip = 45;
  strip = growStrip(45, .2F, strip);
  EXPECT_EQ(strip, 45.09F);
  for (int n = 3; n <= 255; ++n) {
    strip = growStrip(45, .2F, strip);
  }
  EXPECT_EQ(strip, 67.8598785F);
  EXPECT_EQ(growStrip(45, .2F, strip), 67.9498749F);
  EXPECT_EQ(growStrip(45, 0, 45), 45);
  EXPECT_EQ(growStrip(45, -10, 45), 40.5F);
}

TEST(StripPlan, GrowStripStoresTheExtendedSumBitForBit) {
  // Sums on the middle between two singles, and a hair off it in the
  // extended type: the second is the middle once rounded to 64 bits, the
  // third is not, though a double sum cannot tell it from the middle.
  const Wide growths[] = {Wide(0x1p-24), Wide(0x1p-24) + 0x1p-70, Wide(0x1p-24) + 0x1p-60,
                          -(Wide(0x1p-25) + 0x1p-60), Wide(0x1p-25) - 0x1p-80};
  for (const Wide growth : growths) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(growStrip(StripGrowth(growth), 1)),
              std::bit_cast<std::uint32_t>(store(growth + 1)))
        << std::hexfloat << static_cast<double>(growth);
  }
  std::mt19937 random(20261223);
  std::uniform_real_distribution<float> firsts(0.5F, 500);
  std::uniform_real_distribution<float> increments(-20, 20);
  std::uniform_real_distribution<float> factors(0, 300);
  for (int i = 0; i < 100000; ++i) {
    const float first = firsts(random);
    const Wide growth = stripGrowth(first, increments(random)).step();
    const float previous = first * factors(random);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(growStrip(StripGrowth(growth), previous)),
              std::bit_cast<std::uint32_t>(store(growth + previous)))
        << std::hexfloat << first << " " << previous;
  }
  // The faults stay the rule's.
  EXPECT_THROW(growStrip(StripGrowth(std::numeric_limits<Wide>::quiet_NaN()), 1), FatalError);
  EXPECT_THROW(growStrip(StripGrowth(3.4e38F), 3.4e38F), FatalError);
}

struct CountCase {
  const char* name;
  std::function<void(RugDesign&)> change;
  float stripCount;
  float bannerLength;
};

class StripCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(StripCount, IsTheFirstCountFromTwoWhoseRunningSumReachesTheTotal) {
  const CountCase& c = GetParam();
  RugDesign design = exampleDesign();
  c.change(design);
  const StripPlan plan = *planStrips(design);
  EXPECT_EQ(plan.stripCount, c.stripCount);
  EXPECT_EQ(plan.bannerLength, c.bannerLength);
}

INSTANTIATE_TEST_SUITE_P(
    StripPlan, StripCount,
    ::testing::Values(
        // 320 strips of 45 reach exactly 14400: equality ends the count.
        CountCase{"NoIncrementEqualityEnds", [](RugDesign& d) { d.increment = 0; }, 320, 320},
        CountCase{"WiderStripsMakeALongerBanner", [](RugDesign& d) { d.stripWidth = 1.5F; }, 256,
                  384},
        // Strip 1 alone covers the rug, but the count is never below 2.
        CountCase{"HugeRatioStillTwo", [](RugDesign& d) { d.ratio = 1e6F; }, 2, 2},
        // One-inch strips, 9999 of them: the largest count there is.
        CountCase{"LargestCount",
                  [](RugDesign& d) {
                    d.width = 1;
                    d.length = 9999;
                    d.picksPerInch = 1;
                    d.ratio = 1;
                    d.increment = 0;
                  },
                  9999, 9999}),
    [](const auto& info) { return info.param.name; });

TEST(StripPlan, CountBeyond9999IsNoPlan) {
  struct Case {
    const char* name;
    std::function<void(RugDesign&)> change;
  };
  const Case cases[] = {
      {"RatioZero",
       [](RugDesign& d) {
         d.ratio = 0;
         d.increment = 0;
       }},
      {"OneStripTooMany",
       [](RugDesign& d) {
         d.width = 1;
         d.length = 10000;
         d.picksPerInch = 1;
         d.ratio = 1;
         d.increment = 0;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RugDesign design = exampleDesign();
    c.change(design);
    EXPECT_EQ(planStrips(design), std::nullopt);
  }
}

TEST(StripPlan, ArithmeticFaultsAreFatal) {
  struct Case {
    const char* name;
    std::function<void(RugDesign&)> change;
    ErrorCode code;
  };
  const Case cases[] = {
      // The total is then 0, so the count is 2 before 1 / 0 fails.
      {"PicksPerInchZero", [](RugDesign& d) { d.picksPerInch = 0; }, ErrorCode::DivisionByZero},
      {"FirstStripBeyondSingleRange", [](RugDesign& d) { d.ratio = 3e38F; }, ErrorCode::Overflow},
      {"TotalBeyondSingleRange",
       [](RugDesign& d) {
         d.width = 1e20F;
         d.length = 1e20F;
       },
       ErrorCode::Overflow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RugDesign design = exampleDesign();
    c.change(design);
    try {
      planStrips(design);
      ADD_FAILURE() << "planStrips returned";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.code(), c.code);
    }
  }
}

TEST(LongestStrip, WorkedExampleIsStrip256) {
  // The limit (30 x 48) / 0.1 is 14399.99979; after 255 passes the strips 2
  // to 256 have laid 14412.60.
  const RugDesign design = exampleDesign();
  const StripPlan plan = *planStrips(design);
  EXPECT_EQ(findLongestStrip(design, plan), 67.9498749F);
}

TEST(LongestStrip, SeriesPast9999PassesIsNoLength) {
  // Strips shrinking by 0.45 inches never lay the rug's weft.
  RugDesign design = exampleDesign();
  design.increment = -1;
  StripPlan plan;
  plan.firstStripLength = 45;
  plan.pickThickness = .1F;
  EXPECT_EQ(findLongestStrip(design, plan), std::nullopt);
}

}  // namespace
}  // namespace vortell
