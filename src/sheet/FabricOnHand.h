// FabricOnHand tells, for each colour whose fabric on hand the weaver gave,
// whether it is enough for the rug and, where it is not, the strip at which
// it runs out when the strips are cut in the sheet's order and how much
// more of it to buy.
//
// A colour needs what the sheet says to buy of it. Cutting in the sheet's
// order, strips 1 to n take their share of it, in proportion to the length
// of the colour's pieces in them; the fabric runs out at the first strip
// whose share takes it past what is on hand. (The pieces are laid on the
// fabric longest first, not in the sheet's order, so the share is what a
// strip takes on average.)
#pragma once

#include <array>
#include <optional>

#include "sheet/CuttingList.h"

namespace vortell {

struct ColourOnHand {
  double onHand = 0;  // inches of the colour's fabric
  double need = 0;    // inches: the sheet's fabric to buy
  int runsOutAt = 0;  // the strip that takes more than is on hand; 0 when enough
  double more = 0;    // inches to buy beyond onHand; 0 when enough

  bool enough() const { return runsOutAt == 0; }
};

using PerColour = std::array<double, kPaletteColors>;
using ColoursOnHand = std::array<std::optional<ColourOnHand>, kPaletteColors>;

// onHand gives a colour's fabric on hand (inches) where the weaver gave it;
// need is each colour's fabric to buy (inches).
ColoursOnHand coloursOnHandOf(const CuttingList& list,
                              const std::array<std::optional<double>, kPaletteColors>& onHand,
                              const PerColour& need);

}  // namespace vortell
