#include "sheet/FabricOnHand.h"

#include <cassert>
#include <cstddef>
#include <vector>

namespace vortell {

double fabricToBuy(const CuttingList& list, int colour, double width) {
  assert(width > 0);
  return list.fabric[static_cast<std::size_t>(colour)].area / width;
}

ColoursOnHand coloursOnHandOf(const CuttingList& list,
                              const std::array<std::optional<double>, kPaletteColors>& onHand,
                              const PerColour& need, const PerColour& width, double stripWidth) {
  ColoursOnHand out;
  bool anyShort = false;
  for (std::size_t c = 0; c < out.size(); ++c) {
    if (onHand[c]) {
      ColourOnHand& colour = out[c].emplace();
      colour.onHand = *onHand[c];
      colour.need = need[c];
      if (colour.onHand < colour.need) {
        colour.more = colour.need - colour.onHand;
        anyShort = true;
      }
    }
  }
  if (!anyShort) {
    return out;
  }
  // The strips in the sheet's order, each colour's use summed as it goes.
  PerColour used{};
  std::vector<CutSegment> segments;
  for (int n = 1; n <= list.stripCount(); ++n) {
    list.segmentsOf(n, segments);
    for (int k = 1; k <= list.segmentCount; ++k) {
      const std::size_t c = list.paletteColors[static_cast<std::size_t>(k)];
      if (out[c] && out[c]->more > 0 && out[c]->runsOutAt == 0) {
        assert(width[c] > 0);
        used[c] += segments[static_cast<std::size_t>(k - 1)].length * stripWidth / width[c];
        if (used[c] > out[c]->onHand) {
          out[c]->runsOutAt = n;
        }
      }
    }
  }
  // A colour short by less than the sums' last bits runs out in the last
  // strip.
  for (std::optional<ColourOnHand>& colour : out) {
    if (colour && colour->more > 0 && colour->runsOutAt == 0) {
      colour->runsOutAt = list.stripCount();
    }
  }
  return out;
}

}  // namespace vortell
