#include "plan/StripPlan.h"

#include "services/Arithmetic.h"

namespace vortell {

namespace {

constexpr float kMaxStrips = 9999;

}  // namespace

StripGrowth stripGrowth(float firstStripLength, float increment) {
  return StripGrowth(divide(Wide(firstStripLength) * increment, 100));
}

float growStrip(float firstStripLength, float increment, float previous) {
  return growStrip(stripGrowth(firstStripLength, increment), previous);
}

std::optional<StripPlan> planStrips(const RugDesign& design) {
  StripPlan plan;
  plan.firstStripLength = store(Wide(design.ratio) * design.width);
  plan.totalWeftLength = store(Wide(design.width) * design.picksPerInch * design.length);

  float strip = store(Wide(design.ratio) * design.width);
  const StripGrowth growth = stripGrowth(plan.firstStripLength, design.increment);
  float woven = strip;
  float n = 2;
  for (;;) {
    if (n > kMaxStrips) {
      return std::nullopt;
    }
    strip = growStrip(growth, strip);
    woven = storeSum(woven, strip);
    if (!(woven < plan.totalWeftLength)) {
      break;
    }
    n = storeSum(n, 1);
  }
  plan.stripCount = n;
  plan.bannerLength = store(Wide(design.stripWidth) * plan.stripCount);
  plan.pickThickness = store(divide(1, design.picksPerInch));
  return plan;
}

std::optional<float> findLongestStrip(const RugDesign& design, const StripPlan& plan) {
  float candidate = plan.firstStripLength;
  float laid = 0;
  const StripGrowth growth = stripGrowth(plan.firstStripLength, design.increment);
  // The weft the rug takes, in inches of strip; the same on every pass, and
  // worked out on the first, where its fault (if any) comes.
  Wide limit = 0;
  // The pass count is a float of the formula, stepped by a stored sum like
  // every other value; whole numbers up to kMaxStrips are exact in it.
  // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
  for (float pass = 1; pass <= kMaxStrips; pass = storeSum(pass, 1)) {
    candidate = growStrip(growth, candidate);
    laid = storeSum(laid, candidate);
    if (pass == 1) {
      limit = divide(Wide(design.width) * design.length, plan.pickThickness);
    }
    if (limit < laid) {
      return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace vortell
