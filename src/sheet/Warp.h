// Warp works out the warp a weaver winds for the rugs: how many ends, how
// long, and how much yarn, from the sett and the loom's allowances, each
// figure kept with the figures it adds up from so that the sheet can show
// the sum. The rug's width and length are the design's, in inches.
//
//   ends         = rug width x sett, rounded up to a whole end,
//                  + 2 x edge ends
//   warp length  = rugs x (rug length x (1 + warp take-up / 100)
//                          + 2 x the fringe or hem at each end)
//                  + loom waste
//   warp yarn    = ends x warp length
//
// A sett per centimetre counts the rug's width in centimetres.
#pragma once

#include <optional>

#include "sheet/SettingValues.h"

namespace vortell {

struct WarpSettings {
  std::optional<Sett> sett;  // no warp without it
  int edgeEnds = 0;          // extra ends at each edge
  int rugs = 1;              // rugs woven on the one warp
  double takeUp = 0;         // percent of the rug's length
  double fringe = 0;         // inches at each end of a rug
  double hem = 0;            // inches at each end of a rug
  double loomWaste = 0;      // inches
  friend bool operator==(const WarpSettings&, const WarpSettings&) = default;
};

struct WarpFigures {
  Sett sett;                 // the warp's
  double rugWidth = 0;       // in the sett's unit: inches or centimetres
  double widthEnds = 0;      // rugWidth x sett, before rounding
  double bodyEnds = 0;       // widthEnds rounded up to a whole end
  double ends = 0;           // bodyEnds + 2 x edge ends
  double takenUpLength = 0;  // inches: rug length x (1 + take-up / 100)
  double endAllowance = 0;   // inches: the fringe or the hem at each end
  double perRug = 0;         // inches: takenUpLength + 2 x endAllowance
  double warpLength = 0;     // inches: rugs x perRug + loom waste
  double yarn = 0;           // inches: ends x warpLength
};

// nullopt without a sett.
// REQUIRES: rugWidth > 0, rugLength > 0; at most one of fringe and hem is
// more than 0.
std::optional<WarpFigures> warpOf(const WarpSettings& warp, double rugWidth, double rugLength);

struct HemFigures {
  double picks = 0;        // at each end: hem x picks per inch, rounded up
  double weftPerPick = 0;  // inches: rug width x (1 + weft take-up / 100)
  double weft = 0;         // inches at each end: picks x weftPerPick
};

// The picks and the weft of a hem of that length (inches) at each end.
// REQUIRES: hem >= 0, picksPerInch >= 0, rugWidth >= 0, weftTakeUp >= 0.
HemFigures hemOf(double hem, double picksPerInch, double rugWidth, double weftTakeUp);

}  // namespace vortell
