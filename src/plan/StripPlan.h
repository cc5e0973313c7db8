// StripPlan is the strip schedule of one run, and the rules that build it.
// A plain value, all zero until planStrips and the weft picture fill it.
#pragma once

#include <cmath>
#include <optional>

#include "design/RugDesign.h"
#include "services/Arithmetic.h"
#include "services/Estimate.h"

namespace vortell {

struct StripPlan {
  float firstStripLength = 0;    // inches
  float totalWeftLength = 0;     // inches of strip the rug consumes
  float stripCount = 0;          // whole number, 2 to 9999
  float bannerLength = 0;        // inches
  float pickThickness = 0;       // inches
  float longestStripLength = 0;  // set by the weft picture
  float lastStripLength = 0;     // set by the weft picture
};

// What each strip grows over the one before, never stored:
// (firstStripLength * increment) / 100, the same for every strip of a run;
// with its double, which settles most of the lengths growStrip gives.
class StripGrowth {
 public:
  explicit StripGrowth(Wide step) : step_(step), roughStep_(static_cast<double>(step)) {}
  Wide step() const { return step_; }
  double roughStep() const { return roughStep_; }

 private:
  Wide step_;
  double roughStep_;
};
StripGrowth stripGrowth(float firstStripLength, float increment);

// The next strip: single((firstStripLength * increment) / 100 + previous).
float growStrip(float firstStripLength, float increment, float previous);
// The same, with the growth worked out once for the run by stripGrowth.
// The growth step is never stored: it joins the previous length unrounded.
// The double sum rounds twice (the growth to double, and the sum), so most
// lengths are settled by it.
inline float growStrip(const StripGrowth& growth, float previous) {
  const double roughGrowth = growth.roughStep();
  const double rough = roughGrowth + previous;
  const Estimate sum(rough, (std::fabs(roughGrowth) + std::fabs(rough)) * kSlackForSevenRoundings);
  if (const std::optional<float> settled = sum.single()) {
    return *settled;
  }
  return store(growth.step() + previous);
}

// A plan with the first five fields filled; none when the strip count would
// pass 9999 (PlanOutcome::TooManyStrips). Arithmetic faults throw FatalError.
std::optional<StripPlan> planStrips(const RugDesign& design);

// The length of the longest strip the segments must fit into (increment not
// 0); none when the series runs past 9999 passes
// (PlanOutcome::LongestStripUnbounded).
std::optional<float> findLongestStrip(const RugDesign& design, const StripPlan& plan);

}  // namespace vortell
