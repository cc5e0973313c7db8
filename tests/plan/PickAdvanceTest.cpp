// The double sum of a pick's advance must give the extended comparison's
// answer whenever it gives one, however many strips the pick takes, and the
// extended sum worked out afterwards must be the one summed strip by strip.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "plan/PickAdvance.h"
#include "plan/StripPlan.h"

namespace vortell {
namespace {

struct Pick {
  float firstLength;
  float increment;
  int strips;
  float sizeTotal;
};

// Lays the strips of a pick into advance and returns the extended sum as
// the layout formed it, strip by strip.
Wide layStrips(const Pick& pick, const StripGrowth& growth, Wide perInch, PickAdvance& advance) {
  float length = pick.firstLength;
  Wide sum = 0;
  for (int k = 0; k < pick.strips; ++k) {
    if (k > 0) {
      length = growStrip(growth, length);
    }
    advance.add(length);
    sum += length * perInch;
  }
  return sum;
}

// Checks every answer against the extended comparison, for limits at the
// sum and a few units of its last place either side, and far off; the
// limit's double stands within the slack the layout allows.
void expectAgreement(PickAdvance& advance, Wide sum) {
  const Wide step = fabs(sum) * 0x1p-60;
  for (const Wide limit :
       {sum, sum + step, sum - step, sum + 64 * step, sum - 64 * step, sum * 2, sum / 2, Wide(0)}) {
    const auto roughLimit = static_cast<double>(limit);
    if (const std::optional<bool> above =
            advance.above(Estimate(roughLimit, std::fabs(roughLimit) * 0x1p-49))) {
      EXPECT_EQ(*above, sum > limit) << static_cast<double>(sum) << " " << roughLimit;
    }
  }
  EXPECT_TRUE(advance.exact() == sum) << static_cast<double>(sum);
}

TEST(PickAdvance, AnswersAsTheExtendedSumDoes) {
  std::mt19937 random(20261223);
  std::uniform_real_distribution<float> lengths(-100, 400);
  std::uniform_real_distribution<float> increments(-5, 5);
  std::uniform_real_distribution<float> totals(-200, 200);
  std::uniform_int_distribution<int> counts(1, 40);
  for (int i = 0; i < 20000; ++i) {
    const Pick pick{lengths(random), increments(random), counts(random), totals(random)};
    const StripGrowth growth = stripGrowth(pick.firstLength, pick.increment);
    const Wide perInch = divide(Wide(pick.sizeTotal), 100);
    PickAdvance advance(perInch, growth);
    const Wide sum = layStrips(pick, growth, perInch, advance);
    expectAgreement(advance, sum);
  }
}

TEST(PickAdvance, LongPicksAndPicksAfterARestart) {
  // Thousands of strips of a thousandth of an inch, each a little longer.
  const Pick longPick{1e-3F, 1e-4F, 20000, 100};
  const StripGrowth growth = stripGrowth(longPick.firstLength, longPick.increment);
  const Wide perInch = divide(Wide(longPick.sizeTotal), 100);
  PickAdvance advance(perInch, growth);
  Wide sum = layStrips(longPick, growth, perInch, advance);
  expectAgreement(advance, sum);
  // The extended sum, once worked out, goes on strip by strip.
  float length = longPick.firstLength;
  for (int k = 1; k < longPick.strips; ++k) {
    length = growStrip(growth, length);
  }
  for (int k = 0; k < 50; ++k) {
    length = growStrip(growth, length);
    advance.add(length);
    sum += length * perInch;
  }
  expectAgreement(advance, sum);
  // A new pick begins from nothing.
  advance.restart();
  EXPECT_TRUE(advance.exact() == 0);
  EXPECT_EQ(advance.above(Estimate(-1, 0)), std::optional<bool>(true));
  const Pick next{length, longPick.increment, 3, longPick.sizeTotal};
  expectAgreement(advance, layStrips(next, growth, perInch, advance));
}

TEST(PickAdvance, NotANumberOrInfinityIsLeftToTheExtendedSum) {
  const StripGrowth growth = stripGrowth(45, 0);
  PickAdvance advance(1, growth);
  advance.add(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FALSE(advance.above(Estimate(10, 0)));
  EXPECT_TRUE(isnan(advance.exact()));
  advance.restart();
  advance.add(45);
  EXPECT_FALSE(advance.above(Estimate(std::numeric_limits<double>::infinity(), 0)));
}

}  // namespace
}  // namespace vortell
