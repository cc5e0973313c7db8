/*
 * Turns figures that warpOf and hemOf have already worked out into sentences. The sums themselves
 * are not redone here, apart from two small products, rugs times the length per rug and the hem
 * weft doubled, so the settings and rug sizes passed in must be the ones the figures came from, or
 * the printed sum will not match its result. Lengths arrive in inches and are converted only as
 * they are written, each from its unrounded value.
 */
#include "sheet/WarpText.h"

#include "sheet/SheetText.h"

namespace vortell {

namespace {

// A figure to the hundredth, without trailing zeros: "1.1", "360".
std::string hundredths(double value) {
  std::string text = fixedNumber(value, 2);
  // The test for a point matters for a figure too large for fixedNumber to count in steps: that
  // text may have no point, and its zeros then belong to the number.
  while (text.back() == '0' && text.find('.') != std::string::npos) {
    text.pop_back();
  }
  if (text.back() == '.') {
    text.pop_back();
  }
  return text;
}

// Yards and metres (or metres and yards), rounded up: "6.15 yd (5.63 m)".
std::string longLength(double inches, const LengthFormat& lengths) {
  const auto figures = lengths.longFigures(inches, Rounding::Up);
  const auto units = lengths.longUnits();
  return figures[0] + " " + units[0] + " (" + figures[1] + " " + units[1] + ")";
}

}  // namespace

std::string exactLength(double inches, const LengthFormat& lengths) {
  return lengths.units() == Units::Centimetres ? hundredths(inches * kCentimetresPerInch) + " cm"
                                               : hundredths(inches) + " in";
}

std::vector<std::string> warpLines(const WarpSettings& warp, const WarpFigures& f, double rugLength,
                                   const LengthFormat& lengths) {
  // f.rugWidth is held in the sett's unit, so the labels follow the sett, not the units chosen for
  // the sheet.
  const bool perInch = f.sett.unit == SettUnit::PerInch;
  std::string ends = "Ends: " + hundredths(f.rugWidth) + (perInch ? " in" : " cm") + " x " +
                     hundredths(f.sett.ends) + (perInch ? " per in" : " per cm") + " = ";
  // 30.5 in at 11 per in gives "335.5, 336 whole ends"; 4 edge ends then add ", + 2 x 4 edge ends
  // = 344 ends".
  if (f.bodyEnds != f.widthEnds) {
    ends += hundredths(f.widthEnds) + ", " + fixedNumber(f.bodyEnds, 0) + " whole ends";
  } else {
    ends += fixedNumber(f.bodyEnds, 0) + (warp.edgeEnds > 0 ? "" : " ends");
  }
  if (warp.edgeEnds > 0) {
    ends += ", + 2 x " + std::to_string(warp.edgeEnds) + " edge ends = " + fixedNumber(f.ends, 0) +
            " ends";
  }

  // endAllowance is fringe plus hem, so one name fits only because warpOf requires that at most
  // one of them is above 0.
  const std::string endName = warp.hem > 0 ? " hem" : " fringe";
  std::string perRug = exactLength(rugLength, lengths);
  if (warp.takeUp > 0) {
    perRug += " x (1 + " + hundredths(warp.takeUp) + " % warp take-up)";
  }
  if (f.endAllowance > 0) {
    perRug += " + 2 x " + exactLength(f.endAllowance, lengths) + endName;
  }
  perRug += " = " + exactLength(f.perRug, lengths);
  std::string length = "Warp length: " + std::to_string(warp.rugs) +
                       (warp.rugs == 1 ? " rug" : " rugs") + " of " + perRug;
  // With one rug the length per rug is already the product, so this step is left out.
  if (warp.rugs > 1) {
    length += ", " + std::to_string(warp.rugs) + " x " + exactLength(f.perRug, lengths) + " = " +
              exactLength(warp.rugs * f.perRug, lengths);
  }
  length += warp.loomWaste > 0 ? ", + " + exactLength(warp.loomWaste, lengths) + " loom waste"
                               : ", no loom waste given";
  length += " = " + exactLength(f.warpLength, lengths) + ", " + longLength(f.warpLength, lengths);

  const std::string yarn = "Warp yarn to buy: " + fixedNumber(f.ends, 0) + " ends x " +
                           exactLength(f.warpLength, lengths) + " = " +
                           longLength(f.yarn, lengths) + ", rounded up";
  return {ends, length, yarn};
}

std::string hemLine(double hem, const HemFigures& f, double picksPerInch, double rugWidth,
                    double weftTakeUp, const LengthFormat& lengths) {
  std::string weftPerPick = exactLength(rugWidth, lengths);
  if (weftTakeUp > 0) {
    weftPerPick += " x (1 + " + hundredths(weftTakeUp) + " % take-up)";
  }
  const bool metric = lengths.units() == Units::Centimetres;
  // Only the label is converted: 10 picks per in reads "3.94 picks per cm", while f.picks stays
  // the count from inches.
  const std::string picks = metric
                                ? hundredths(picksPerInch / kCentimetresPerInch) + " picks per cm"
                                : hundredths(picksPerInch) + " picks per in";
  return "Hem at each end, not in the strips: " + exactLength(hem, lengths) + " x " + picks +
         " = " + fixedNumber(f.picks, 0) + " picks; weft " + fixedNumber(f.picks, 0) + " x " +
         weftPerPick + " = " + exactLength(f.weft, lengths) + " at each end, " +
         exactLength(2 * f.weft, lengths) + " for both";
}

}  // namespace vortell
