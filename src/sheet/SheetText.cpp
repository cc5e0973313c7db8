#include "sheet/SheetText.h"

#include <cassert>
#include <cmath>
#include <string_view>

#include "services/NumberText.h"

namespace vortell {

namespace {

// value * scale rounded to a whole number the chosen way.
double roundedScaled(double value, double scale, Rounding rounding) {
  const double scaled = value * scale;
  // A figure that is already a whole number of steps (up to the last bits
  // of its conversion) stays where it is when rounded up.
  constexpr double kSlack = 1e-9;
  return rounding == Rounding::Up ? std::ceil(scaled - kSlack * std::fabs(scaled))
                                  : std::nearbyint(scaled);
}

}  // namespace

std::string sheetNumber(float value) {
  const NumberString text = NumberText::format(value);
  std::string_view view = text.view();
  if (!view.empty() && view.front() == ' ') {
    view.remove_prefix(1);
  }
  std::string out;
  if (view.starts_with("-")) {
    out.push_back('-');
    view.remove_prefix(1);
  }
  if (view.starts_with(".")) {
    out.push_back('0');
  }
  out.append(view);
  return out;
}

std::string eighths(double inches, Rounding rounding) {
  constexpr int kParts = 8;
  const double steps = roundedScaled(inches, kParts, rounding);
  if (!std::isfinite(steps)) {
    return sheetNumber(static_cast<float>(inches));
  }
  const bool negative = steps < 0;
  const double whole = std::floor(std::fabs(steps) / kParts);
  auto part = static_cast<int>(std::fabs(steps) - whole * kParts);
  int parts = kParts;
  while (part != 0 && part % 2 == 0) {
    part /= 2;
    parts /= 2;
  }
  std::string text = negative ? "-" : "";
  if (whole != 0 || part == 0) {
    text += fixedNumber(whole, 0);
  }
  if (part != 0) {
    if (whole != 0) {
      text += ' ';
    }
    text += std::to_string(part) + "/" + std::to_string(parts);
  }
  return text;
}

std::string inchesText(double inches, Rounding rounding) {
  return eighths(inches, rounding) + " in";
}

std::string centimetresToMillimetre(double inches, Rounding rounding) {
  return fixedNumber(inches * kCentimetresPerInch, 1, rounding);
}

std::string centimetresText(double inches, Rounding rounding) {
  return centimetresToMillimetre(inches, rounding) + " cm";
}

std::string fixedNumber(double value, int decimals, Rounding rounding) {
  assert(decimals >= 0 && decimals <= 6);
  double scale = 1;
  for (int i = 0; i < decimals; ++i) {
    scale *= 10;
  }
  const double steps = roundedScaled(value, scale, rounding);
  constexpr double kExactWhole = 9007199254740992.0;  // 2^53
  if (!(std::fabs(steps) < kExactWhole)) {
    return sheetNumber(static_cast<float>(value));
  }
  // The whole number of steps with the point put in: no library
  // conversion, and no "-0.0".
  const auto whole = static_cast<long long>(steps);
  std::string digits = std::to_string(whole < 0 ? -whole : whole);
  if (decimals > 0) {
    if (digits.size() <= static_cast<std::size_t>(decimals)) {
      digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - static_cast<std::size_t>(decimals), 1, '.');
  }
  if (whole < 0) {
    digits.insert(digits.begin(), '-');
  }
  return digits;
}

}  // namespace vortell
