// An estimate may answer only where every value within its slack gives the
// same answer: at a limit, at the middle between two singles and at the
// middle between two whole numbers it must leave the answer to the rule.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "services/Estimate.h"

namespace vortell {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Estimate, TellsASideOnlyWhereTheWholeIntervalLiesOnIt) {
  struct Case {
    double value;
    double slack;
    double limit;
    std::optional<bool> above;
    std::optional<bool> below;
  };
  for (const Case& c : {
           Case{10, 1, 8, true, false},
           Case{10, 1, 9, std::nullopt, false},   // value - slack reaches the limit
           Case{10, 1, 11, false, std::nullopt},  // value + slack reaches it
           Case{10, 1, 12, false, true},
           Case{10, 0, 10, false, false},  // exact: equal is neither above nor below
           Case{10, 1, 10, std::nullopt, std::nullopt},
           Case{kNan, 0, 10, std::nullopt, std::nullopt},
           Case{10, kNan, 10, std::nullopt, std::nullopt},
       }) {
    const Estimate estimate(c.value, c.slack);
    EXPECT_EQ(estimate.above(c.limit), c.above) << c.value << " " << c.slack << " " << c.limit;
    EXPECT_EQ(estimate.below(c.limit), c.below) << c.value << " " << c.slack << " " << c.limit;
  }
}

TEST(Estimate, AgainstAnEstimatedLimitTheSlacksAdd) {
  EXPECT_EQ(Estimate(10, 1).above(Estimate(7.5, 1)), std::optional<bool>(true));
  EXPECT_EQ(Estimate(10, 1).above(Estimate(8.5, 1)), std::nullopt);
  EXPECT_EQ(Estimate(10, 1).above(Estimate(12, 1)), std::optional<bool>(false));
  EXPECT_EQ(Estimate(10, 1).above(Estimate(11.5, 1)), std::nullopt);
}

TEST(Estimate, SettlesTheSingleOnlyWhereBothEndsRoundToIt) {
  const double one = 1;
  const double ulp = 0x1p-23;  // of a single at 1
  struct Case {
    double value;
    double slack;
    std::optional<float> single;
  };
  for (const Case& c : {
           Case{one, 0x1p-30, 1.0F},
           Case{one + ulp / 2, 0, 1.0F},  // a tie, to even
           Case{one + ulp / 2, 0x1p-40, std::nullopt},
           Case{one + ulp / 2 - 0x1p-30, 0x1p-40, 1.0F},
           Case{one + ulp / 2 + 0x1p-30, 0x1p-40, 1.0F + 0x1p-23F},
           Case{0, 0, std::nullopt},      // zero's sign is the rule's
           Case{1e-50, 0, std::nullopt},  // rounds to zero
           Case{1e39, 0, std::nullopt},   // beyond the single range
           Case{kInf, 0, std::nullopt},
           Case{kNan, 0, std::nullopt},
           Case{-3.5, 0x1p-30, -3.5F},
       }) {
    const Estimate estimate(c.value, c.slack);
    EXPECT_EQ(estimate.single(), c.single) << std::hexfloat << c.value << " " << c.slack;
    EXPECT_EQ(estimate.settlesAs(static_cast<float>(c.value)), c.single.has_value())
        << std::hexfloat << c.value << " " << c.slack;
  }
}

TEST(Estimate, SettlesTheWholeNumberOnlyAwayFromTheMiddle) {
  struct Case {
    double value;
    double slack;
    double whole;  // the whole number nearest the value
    bool settles;
  };
  for (const Case& c : {
           Case{299.3, 0.01, 299, true},
           Case{299.7, 0.01, 300, true},
           Case{-299.7, 0.01, -300, true},
           Case{299.5, 0, 300, false},  // the middle itself
           Case{299.495, 0.01, 299, false},
           Case{299.485, 0.01, 299, true},
           Case{0.2, 0, 0, true},
           Case{kNan, 0, kNan, false},
       }) {
    EXPECT_EQ(Estimate(c.value, c.slack).settlesAsWhole(c.whole), c.settles)
        << c.value << " " << c.slack;
  }
}

}  // namespace
}  // namespace vortell
