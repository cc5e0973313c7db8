// WarpText writes the sheet's lines about the warp and the hem, each figure
// with the sum it comes from, in the weaver's units, so that a weaver can
// check it by hand: "Ends: 30 in x 12 per in = 360, + 2 x 4 edge ends = 368".
// Figures in a sum are exact to the hundredth; the yarn to buy is rounded
// up.
#pragma once

#include <string>
#include <vector>

#include "sheet/LengthFormat.h"
#include "sheet/Warp.h"

namespace vortell {

// A length to the hundredth in the first units, without trailing zeros:
// "221.4 in", "562.36 cm".
std::string exactLength(double inches, const LengthFormat& lengths);

// The warp's lines: the ends, the warp length, the yarn to buy.
std::vector<std::string> warpLines(const WarpSettings& warp, const WarpFigures& figures,
                                   double rugLength, const LengthFormat& lengths);

// Page 1's line of the hem at each end of the rug: its picks and the weft
// they take.
std::string hemLine(double hem, const HemFigures& figures, double picksPerInch, double rugWidth,
                    double weftTakeUp, const LengthFormat& lengths);

}  // namespace vortell
