/*
 * Compares each given colour's fabric on hand with its need, then walks the strips in order to
 * find where the short ones run out. The walk is skipped when no colour is short.
 */
#include "sheet/FabricOnHand.h"

#include <cstddef>
#include <vector>

namespace vortell {

ColoursOnHand coloursOnHandOf(const CuttingList& list,
                              const std::array<std::optional<double>, kPaletteColors>& onHand,
                              const PerColour& need) {
  ColoursOnHand out;
  bool anyShort = false;
  for (std::size_t c = 0; c < out.size(); ++c) {
    if (onHand[c]) {
      ColourOnHand& colour = out[c].emplace();
      colour.onHand = *onHand[c];
      colour.need = need[c];
      // Having exactly the need is enough; more and runsOutAt then stay 0.
      if (colour.onHand < colour.need) {
        colour.more = colour.need - colour.onHand;
        anyShort = true;
      }
    }
  }
  if (!anyShort) {
    return out;
  }
  // The strips in the sheet's order, each colour's pieces summed as it
  // goes.
  PerColour used{};
  std::vector<CutSegment> segments;
  for (int n = 1; n <= list.stripCount(); ++n) {
    list.segmentsOf(n, segments);
    for (int k = 1; k <= list.segmentCount; ++k) {
      const std::size_t c = list.paletteColors[static_cast<std::size_t>(k)];
      std::optional<ColourOnHand>& colour = out[c];
      if (colour.has_value() && colour->more > 0 && colour->runsOutAt == 0) {
        used[c] += segments[static_cast<std::size_t>(k - 1)].length;
        const double whole = list.fabric[c].length;
        // With 200 inches of pieces, a need of 50 and 30 on hand, the fabric runs out in the strip
        // that takes the pieces past 120 inches. A total of 0 counts as a full share.
        const double share = whole > 0 ? used[c] / whole : 1;
        if (share * colour->need > colour->onHand) {
          colour->runsOutAt = n;
        }
      }
    }
  }
  // A colour short by less than the sums' last bits runs out in the last
  // strip.
  for (std::optional<ColourOnHand>& colour : out) {
    // enough() looks at runsOutAt alone, so a short colour must not keep 0 here.
    if (colour && colour->more > 0 && colour->runsOutAt == 0) {
      colour->runsOutAt = list.stripCount();
    }
  }
  return out;
}

}  // namespace vortell
