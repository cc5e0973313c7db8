// LengthFormat writes the lengths of the sheet in the weaver's units: the
// chosen unit first and the other after it in brackets, "9 1/8 in (23.2
// cm)" or "23.2 cm (9 1/8 in)". Lengths to measure go to the eighth inch or
// the millimetre (SheetText); long lengths (yards, metres) and areas to the
// hundredth. Every length it is given is in inches.
#pragma once

#include <array>
#include <string>

#include "sheet/SheetOptions.h"
#include "sheet/SheetText.h"

namespace vortell {

class LengthFormat {
 public:
  explicit LengthFormat(Units units) : units_(units) {}

  Units units() const { return units_; }

  // A length to measure in the first units, with the unit: "9 1/8 in".
  std::string first(double inches, Rounding rounding = Rounding::Nearest) const;
  // The same in the other units: "23.2 cm".
  std::string second(double inches, Rounding rounding = Rounding::Nearest) const;
  // Both: "9 1/8 in (23.2 cm)".
  std::string both(double inches, Rounding rounding = Rounding::Nearest) const;
  // A typed figure as it was typed, in inches, with its other units:
  // "30 in (76.2 cm)", or "76.2 cm (30 in)".
  std::string entered(float inches) const;
  // A typed figure in the first units alone: "30 in", or "76.2 cm".
  std::string typed(float inches) const;

  // A long length in yards and metres, first units first, without the
  // units: {"1.25", "1.14"}; and the names of those units, {"yd", "m"}.
  std::array<std::string, 2> longFigures(double inches,
                                         Rounding rounding = Rounding::Nearest) const;
  std::array<std::string, 2> longUnits() const;
  // An area in square yards and square metres, first units first.
  std::array<std::string, 2> areaFigures(double squareInches) const;
  std::array<std::string, 2> areaUnits() const;

 private:
  bool metric() const { return units_ == Units::Centimetres; }
  Units units_;
};

}  // namespace vortell
