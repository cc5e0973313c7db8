/*
 * Counts each colour's pieces by rounded length, strip by strip, and has them laid across or along
 * the fabric to get the inches to buy. The same walk counts the pieces too short to sew and the
 * different entries each strip needs on the sheet. Totals over all colours are summed at the end.
 */
#include "sheet/FabricToBuy.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <vector>

namespace vortell {

namespace {

// A whole number of times part goes into whole, allowing for the last bits
// of a conversion ("44 in" is 352 eighths, not 351).
long long timesIn(double whole, double part) {
  // The slack is relative: a quotient of 351.9999999999 is lifted to 352, while 351.9 still gives
  // 351.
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
  // At least one step, as packAcross requires, even for a fabric narrower than a step.
  plan.stripSteps = std::max<long long>(1, timesIn(options.fabricWidth, plan.step));
  // The width's sign is dropped, and a width of 0 gives no lanes instead of a division by zero.
  const double width = std::fabs(static_cast<double>(stripWidth));
  plan.lanes = width > 0 ? timesIn(options.fabricWidth, width) : 0;

  for (int k = 1; k <= list.segmentCount; ++k) {
    // Must come before the counting: a colour used by several segments is emplaced again each
    // time, which would discard its pieces and leave the pointers in last dangling.
    plan.colours[list.paletteColors[static_cast<std::size_t>(k)]].emplace();
  }
  std::vector<CutSegment> segments;
  // A segment's piece is often as long as in the strip before: its count
  // is kept at hand (a map's entries stay where they are).
  std::vector<std::pair<long long, long long*>> last(static_cast<std::size_t>(list.segmentCount),
                                                     {-1, nullptr});
  // Segment k + 1's percent, as the first segment of that percent.
  std::vector<int> percentOf;
  for (int k = 1; k <= list.segmentCount; ++k) {
    int first = 1;
    // Stops at k at the latest, where the size is compared with itself. Sizes 20, 30, 20 give 1,
    // 2, 1.
    while (list.sizes[static_cast<std::size_t>(first)] != list.sizes[static_cast<std::size_t>(k)]) {
      ++first;
    }
    percentOf.push_back(first);
  }
  std::vector<std::pair<int, long long>> entries;
  plan.pieceEntries.reserve(static_cast<std::size_t>(list.stripCount()));
  for (int n = 1; n <= list.stripCount(); ++n) {
    list.segmentsOf(n, segments);
    entries.clear();
    for (std::size_t k = 0; k < segments.size(); ++k) {
      const CutSegment& s = segments[k];
      const long long steps = lengths.firstSteps(s.start, s.end);
      // The map is searched only when the length changes. A new length starts at a count of 0, and
      // segments of the same colour and length share one count.
      if (last[k].second == nullptr || last[k].first != steps) {
        last[k] = {steps, &plan.colours[list.paletteColors[k + 1]]->pieces[steps]};
      }
      ++*last[k].second;
      // Judged by the exact length, not by the rounded steps.
      plan.tooShort += lengths.tooShort(s.length) ? 1 : 0;
      const std::pair<int, long long> entry{percentOf[k], steps};
      // Equal percent and equal steps make one entry. With sizes 20, 30, 20 cut to 16, 24 and 16
      // steps the strip has two entries; were the last piece 17 steps, it would have three.
      if (std::find(entries.begin(), entries.end(), entry) == entries.end()) {
        entries.push_back(entry);
      }
    }
    plan.pieceEntries.push_back(static_cast<int>(entries.size()));
  }
  for (std::optional<ColourFabric>& colour : plan.colours) {
    if (!colour) {
      continue;
    }
    double laid = 0;
    for (const auto& [steps, count] : colour->pieces) {
      // A piece of no step counts as one, as the packing lays it.
      laid += static_cast<double>(std::max<long long>(steps, 1) * count) * plan.step;
    }
    // 100 inches of pieces 2 inches wide, on fabric 44 inches wide, come to about 4.55 inches.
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
