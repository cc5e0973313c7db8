#include "sheet/Warp.h"

#include <cassert>
#include <cmath>

#include "sheet/SheetText.h"

namespace vortell {

namespace {

// Up to a whole number (ends and picks are counted whole); a figure a whole number but for the last
// bits of its arithmetic (30 x 12.1) stays where it is.
double wholeUp(double value) {
  constexpr double kSlack = 1e-9;
  return std::ceil(value - kSlack * std::fabs(value));
}

}  // namespace

std::optional<WarpFigures> warpOf(const WarpSettings& warp, double rugWidth, double rugLength) {
  if (!warp.sett) {
    return std::nullopt;
  }
  assert(rugWidth > 0 && rugLength > 0);
  assert(warp.fringe == 0 || warp.hem == 0);
  WarpFigures f;
  f.sett = *warp.sett;
  f.rugWidth = warp.sett->unit == SettUnit::PerInch ? rugWidth : rugWidth * kCentimetresPerInch;
  f.widthEnds = f.rugWidth * warp.sett->ends;
  f.bodyEnds = wholeUp(f.widthEnds);
  f.ends = f.bodyEnds + 2 * warp.edgeEnds;
  f.takenUpLength = rugLength * (1 + warp.takeUp / 100);
  f.endAllowance = warp.fringe + warp.hem;
  f.perRug = f.takenUpLength + 2 * f.endAllowance;
  f.warpLength = warp.rugs * f.perRug + warp.loomWaste;
  f.yarn = f.ends * f.warpLength;
  return f;
}

HemFigures hemOf(double hem, double picksPerInch, double rugWidth, double weftTakeUp) {
  assert(hem >= 0 && picksPerInch >= 0 && rugWidth >= 0 && weftTakeUp >= 0);
  HemFigures f;
  f.picks = wholeUp(hem * picksPerInch);
  f.weftPerPick = rugWidth * (1 + weftTakeUp / 100);
  f.weft = f.picks * f.weftPerPick;
  return f;
}

}  // namespace vortell
