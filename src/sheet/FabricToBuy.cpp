#include "sheet/FabricToBuy.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vortell {

namespace {

// A whole number of times part goes into whole, allowing for the last bits
// of a conversion ("44 in" is 352 eighths, not 351).
long long timesIn(double whole, double part) {
  constexpr double kSlack = 1e-9;
  return static_cast<long long>(std::floor(whole / part * (1 + kSlack)));
}

}  // namespace

FabricPlan fabricToBuy(const CuttingList& list, float stripWidth, const SheetOptions& options,
                       const LengthFormat& lengths) {
  assert(options.fabricWidth > 0);
  FabricPlan plan;
  plan.tearing = options.tearing;
  plan.step = lengths.firstStep();
  plan.stripSteps = std::max<long long>(1, timesIn(options.fabricWidth, plan.step));
  const double width = std::fabs(static_cast<double>(stripWidth));
  plan.lanes = width > 0 ? timesIn(options.fabricWidth, width) : 0;

  for (int k = 1; k <= list.segmentCount; ++k) {
    plan.colours[list.paletteColors[static_cast<std::size_t>(k)]].emplace();
  }
  std::vector<CutSegment> segments;
  for (int n = 1; n <= list.stripCount(); ++n) {
    list.segmentsOf(n, segments);
    for (int k = 1; k <= list.segmentCount; ++k) {
      const CutSegment& s = segments[static_cast<std::size_t>(k - 1)];
      ++plan.colours[list.paletteColors[static_cast<std::size_t>(k)]]
            ->pieces[lengths.firstSteps(s.start, s.end)];
    }
  }
  for (std::optional<ColourFabric>& colour : plan.colours) {
    if (!colour) {
      continue;
    }
    double laid = 0;
    for (const auto& [steps, count] : colour->pieces) {
      laid += static_cast<double>(std::max<long long>(steps, 1) * count) * plan.step;
    }
    colour->byArea = laid * width / options.fabricWidth;
    if (options.tearing == Tearing::Across) {
      colour->layout = packAcross(colour->pieces, plan.stripSteps);
      colour->buy = static_cast<double>(colour->layout.tornStrips) * width;
    } else if (plan.lanes > 0) {
      colour->layout = packAlong(colour->pieces, plan.lanes);
      colour->buy = static_cast<double>(colour->layout.length) * plan.step;
    }
    plan.buy += colour->buy;
    plan.byArea += colour->byArea;
  }
  return plan;
}

}  // namespace vortell
