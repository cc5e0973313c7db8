/*
 * Writes lengths and areas in inches and yards or in centimetres and metres, with the chosen
 * system first. Each pair of methods makes the same choice by metric() in opposite order, so first
 * and second never show the same unit. Pieces are measured in whole steps, eighths of an inch or
 * millimetres, and other lengths are converted from inches when they are written.
 */
#include "sheet/LengthFormat.h"

#include <utility>

namespace vortell {

namespace {

constexpr int kLongDecimals = 2;
constexpr double kInchesPerYard = 36;
constexpr double kInchesPerMetre = 100 / kCentimetresPerInch;

// Callers pass the imperial text first whatever the choice; only the result is swapped. Figures
// and units both pass through here, which keeps their indexes matched.
std::array<std::string, 2> ordered(bool metric, std::string imperial, std::string metricText) {
  if (metric) {
    return {std::move(metricText), std::move(imperial)};
  }
  return {std::move(imperial), std::move(metricText)};
}

// nonzero tells a real piece that rounded to no steps from one of no length, which is written as a
// plain zero.
std::string inchPiece(long long steps, bool nonzero) {
  return steps == 0 && nonzero ? "under 1/8 in" : eighthsText(steps) + " in";
}

std::string centimetrePiece(long long steps, bool nonzero) {
  return steps == 0 && nonzero ? "under 0.1 cm" : centimetresOfMillimetres(steps) + " cm";
}

constexpr double kEighth = 0.125;                                 // inches
constexpr double kMillimetre = 0.1 / kCentimetresPerInch;         // inches
constexpr double kShortestToSew = 2;                              // inches
constexpr double kShortestToSewMetric = 5 / kCentimetresPerInch;  // 5 cm

}  // namespace

// Steps lie between rounded marks, so a short piece can come to 0. From 3.01 to 3.05 inches both
// marks are 24 eighths, yet in millimetres they are 76 and 77, one step apart.
long long LengthFormat::firstSteps(double start, double end) const {
  return metric() ? millimetresBetween(start, end) : eighthsBetween(start, end);
}

long long LengthFormat::secondSteps(double start, double end) const {
  return metric() ? eighthsBetween(start, end) : millimetresBetween(start, end);
}

std::string LengthFormat::firstOfSteps(long long steps, bool nonzero) const {
  return metric() ? centimetrePiece(steps, nonzero) : inchPiece(steps, nonzero);
}

std::string LengthFormat::secondOfSteps(long long steps, bool nonzero) const {
  return metric() ? inchPiece(steps, nonzero) : centimetrePiece(steps, nonzero);
}

// The exact marks decide nonzero, since the steps have already lost that difference.
std::string LengthFormat::pieceFirst(double start, double end) const {
  return firstOfSteps(firstSteps(start, end), end > start);
}

std::string LengthFormat::pieceSecond(double start, double end) const {
  return secondOfSteps(secondSteps(start, end), end > start);
}

// The inches in one step of firstSteps; the two must choose the same unit, or steps times this
// would give a wrong length.
double LengthFormat::firstStep() const { return metric() ? kMillimetre : kEighth; }

double LengthFormat::secondStep() const { return metric() ? kEighth : kMillimetre; }

// A piece of exactly the limit is long enough. 5 cm is about 1.97 inches, so a piece of 1.98 is
// too short in inches but not in metric.
bool LengthFormat::tooShort(double length) const {
  return length < (metric() ? kShortestToSewMetric : kShortestToSew);
}

// The limits of tooShort in words, to be changed together with its constants.
std::string LengthFormat::shortestToSew() const { return metric() ? "5 cm" : "2 in"; }

std::string LengthFormat::first(double inches, Rounding rounding) const {
  return metric() ? centimetresText(inches, rounding) : inchesText(inches, rounding);
}

std::string LengthFormat::second(double inches, Rounding rounding) const {
  return metric() ? inchesText(inches, rounding) : centimetresText(inches, rounding);
}

std::string LengthFormat::both(double inches, Rounding rounding) const {
  return first(inches, rounding) + " (" + second(inches, rounding) + ")";
}

// The inches are written by sheetNumber in either order, not rounded by inchesText as in both().
// The local typed hides the method of that name.
std::string LengthFormat::entered(float inches) const {
  const std::string typed = sheetNumber(inches) + " in";
  const std::string other = centimetresText(inches);
  return metric() ? other + " (" + typed + ")" : typed + " (" + other + ")";
}

std::string LengthFormat::typed(float inches) const {
  return metric() ? centimetresText(inches) : sheetNumber(inches) + " in";
}

// Both figures are rounded separately from the same inches. Rounded up, 91 inches give 2.53 yards
// and 2.32 metres; the nearest would be 2.31 metres.
std::array<std::string, 2> LengthFormat::longFigures(double inches, Rounding rounding) const {
  return ordered(metric(), fixedNumber(inches / kInchesPerYard, kLongDecimals, rounding),
                 fixedNumber(inches / kInchesPerMetre, kLongDecimals, rounding));
}

std::array<std::string, 2> LengthFormat::longUnits() const { return ordered(metric(), "yd", "m"); }

// The divisors are squared because the input is square inches: 1296 of them make 1 square yard, or
// about 0.84 square metre.
std::array<std::string, 2> LengthFormat::areaFigures(double squareInches) const {
  return ordered(metric(),
                 fixedNumber(squareInches / (kInchesPerYard * kInchesPerYard), kLongDecimals),
                 fixedNumber(squareInches / (kInchesPerMetre * kInchesPerMetre), kLongDecimals));
}

std::array<std::string, 2> LengthFormat::areaUnits() const {
  return ordered(metric(), "sq yd", "sq m");
}

}  // namespace vortell
