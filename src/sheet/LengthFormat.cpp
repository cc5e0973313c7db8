#include "sheet/LengthFormat.h"

#include <utility>

namespace vortell {

namespace {

constexpr int kLongDecimals = 2;
constexpr double kInchesPerYard = 36;
constexpr double kInchesPerMetre = 100 / kCentimetresPerInch;

std::array<std::string, 2> ordered(bool metric, std::string imperial, std::string metricText) {
  if (metric) {
    return {std::move(metricText), std::move(imperial)};
  }
  return {std::move(imperial), std::move(metricText)};
}

}  // namespace

std::string LengthFormat::first(double inches, Rounding rounding) const {
  return metric() ? centimetresText(inches, rounding) : inchesText(inches, rounding);
}

std::string LengthFormat::second(double inches, Rounding rounding) const {
  return metric() ? inchesText(inches, rounding) : centimetresText(inches, rounding);
}

std::string LengthFormat::both(double inches, Rounding rounding) const {
  return first(inches, rounding) + " (" + second(inches, rounding) + ")";
}

std::string LengthFormat::entered(float inches) const {
  const std::string typed = sheetNumber(inches) + " in";
  const std::string other = centimetresText(inches);
  return metric() ? other + " (" + typed + ")" : typed + " (" + other + ")";
}

std::string LengthFormat::typed(float inches) const {
  return metric() ? centimetresText(inches) : sheetNumber(inches) + " in";
}

std::array<std::string, 2> LengthFormat::longFigures(double inches, Rounding rounding) const {
  return ordered(metric(), fixedNumber(inches / kInchesPerYard, kLongDecimals, rounding),
                 fixedNumber(inches / kInchesPerMetre, kLongDecimals, rounding));
}

std::array<std::string, 2> LengthFormat::longUnits() const { return ordered(metric(), "yd", "m"); }

std::array<std::string, 2> LengthFormat::areaFigures(double squareInches) const {
  return ordered(metric(),
                 fixedNumber(squareInches / (kInchesPerYard * kInchesPerYard), kLongDecimals),
                 fixedNumber(squareInches / (kInchesPerMetre * kInchesPerMetre), kLongDecimals));
}

std::array<std::string, 2> LengthFormat::areaUnits() const {
  return ordered(metric(), "sq yd", "sq m");
}

}  // namespace vortell
