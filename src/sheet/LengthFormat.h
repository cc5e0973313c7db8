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
  // A piece of a strip from mark start to mark end, as the difference of
  // the rounded marks (eighthsBetween, millimetresBetween), in the first
  // units and in the other: "1 5/8 in"; "under 1/8 in" (or "under 0.1 cm")
  // for a piece that rounds to nothing, never "0".
  std::string pieceFirst(double start, double end) const;
  std::string pieceSecond(double start, double end) const;
  // The same in steps (eighths or millimetres), and the steps as text;
  // nonzero says whether the exact piece is longer than nothing.
  long long firstSteps(double start, double end) const;
  long long secondSteps(double start, double end) const;
  std::string firstOfSteps(long long steps, bool nonzero) const;
  std::string secondOfSteps(long long steps, bool nonzero) const;
  // The step pieces are rounded to in the first units and in the other,
  // in inches: an eighth, or a millimetre.
  double firstStep() const;
  double secondStep() const;
  // Whether a piece of that exact length is too short to sew on its own:
  // under 2 in, or under 5 cm where centimetres come first.
  bool tooShort(double length) const;
  // "2 in" or "5 cm": the shortest piece that can be sewn.
  std::string shortestToSew() const;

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
