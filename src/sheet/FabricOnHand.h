// FabricOnHand tells, for each colour whose fabric on hand the weaver gave,
// whether it is enough for the rug and, where it is not, the strip at which
// it runs out when the strips are cut in the sheet's order and how much
// more of it to buy.
//
// A colour needs what the sheet says to buy of it. Cutting in the sheet's
// order, strip n has taken the colour's fabric that strips 1 to n take:
// their pieces' area at the strip width over the fabric's width. The fabric
// runs out at the first strip that takes more than is on hand.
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

// The fabric of the width (inches) to buy for the colour: the area of its
// pieces at the strip width over the width, as the sheet's table gives it.
// REQUIRES: width > 0.
double fabricToBuy(const CuttingList& list, int colour, double width);

// onHand gives a colour's fabric on hand (inches) where the weaver gave it;
// need and width are each colour's fabric to buy and its fabric's width
// (inches); stripWidth is the design's.
// REQUIRES: every width used is positive; stripWidth >= 0.
ColoursOnHand coloursOnHandOf(const CuttingList& list,
                              const std::array<std::optional<double>, kPaletteColors>& onHand,
                              const PerColour& need, const PerColour& width, double stripWidth);

}  // namespace vortell
