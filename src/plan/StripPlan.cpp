#include "plan/StripPlan.h"

#include "services/Arithmetic.h"

namespace vortell {

namespace {

constexpr float kMaxStrips = 9999;

}  // namespace

float growStrip(float firstStripLength, float increment, float previous) {
  // The growth step is never stored: it joins the previous length unrounded.
  return store(divide(Wide(firstStripLength) * increment, 100) + previous);
}

std::optional<StripPlan> planStrips(const RugDesign& design) {
  StripPlan plan;
  plan.firstStripLength = store(Wide(design.ratio) * design.width);
  plan.totalWeftLength = store(Wide(design.width) * design.picksPerInch * design.length);

  float strip = store(Wide(design.ratio) * design.width);
  float woven = strip;
  float n = 2;
  for (;;) {
    if (n > kMaxStrips) {
      return std::nullopt;
    }
    strip = growStrip(plan.firstStripLength, design.increment, strip);
    woven = store(Wide(woven) + strip);
    if (!(woven < plan.totalWeftLength)) {
      break;
    }
    n = store(Wide(n) + 1);
  }
  plan.stripCount = n;
  plan.bannerLength = store(Wide(design.stripWidth) * plan.stripCount);
  plan.pickThickness = store(divide(1, design.picksPerInch));
  return plan;
}

std::optional<float> findLongestStrip(const RugDesign& design, const StripPlan& plan) {
  float candidate = plan.firstStripLength;
  float laid = 0;
  // The pass count is a float of the formula, stepped through store() like every
  // other value; whole numbers up to kMaxStrips are exact in it.
  // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter)
  for (float pass = 1; pass <= kMaxStrips; pass = store(Wide(pass) + 1)) {
    candidate = growStrip(plan.firstStripLength, design.increment, candidate);
    laid = store(Wide(laid) + candidate);
    const Wide limit = divide(Wide(design.width) * design.length, plan.pickThickness);
    if (limit < laid) {
      return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace vortell
