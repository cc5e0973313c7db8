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

constexpr int kEighths = 8;
constexpr double kExactWhole = 9007199254740992.0;  // 2^53

// The mark at inches as a whole number of steps (stepsPerInch of them to
// the inch), rounded to the nearest; 0 for a figure too large to count.
long long wholeSteps(double inches, double stepsPerInch) {
  const double steps = std::nearbyint(inches * stepsPerInch);
  return std::fabs(steps) < kExactWhole ? static_cast<long long>(steps) : 0;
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
  const double steps = roundedScaled(inches, kEighths, rounding);
  if (!(std::fabs(steps) < kExactWhole)) {
    return sheetNumber(static_cast<float>(inches));
  }
  return eighthsText(static_cast<long long>(steps));
}

std::string eighthsText(long long steps) {
  const bool negative = steps < 0;
  const long long magnitude = negative ? -steps : steps;
  const long long whole = magnitude / kEighths;
  auto part = static_cast<int>(magnitude % kEighths);
  int parts = kEighths;
  while (part != 0 && part % 2 == 0) {
    part /= 2;
    parts /= 2;
  }
  std::string text = negative ? "-" : "";
  if (whole != 0 || part == 0) {
    text += std::to_string(whole);
  }
  if (part != 0) {
    if (whole != 0) {
      text += ' ';
    }
    text += std::to_string(part) + "/" + std::to_string(parts);
  }
  return text;
}

long long eighthsBetween(double from, double to) {
  return wholeSteps(to, kEighths) - wholeSteps(from, kEighths);
}

long long millimetresBetween(double from, double to) {
  constexpr double kMillimetresPerInch = kCentimetresPerInch * 10;
  return wholeSteps(to, kMillimetresPerInch) - wholeSteps(from, kMillimetresPerInch);
}

std::string centimetresOfMillimetres(long long millimetres) {
  return fixedNumber(static_cast<double>(millimetres) / 10, 1);
}

std::string decimalEighths(long long steps) {
  // An eighth is 0.125: three decimals, the zeros at the end left off,
  // and the point with them where none is left ("45", "22.5").
  std::string text = fixedNumber(static_cast<double>(steps) / kEighths, 3);
  while (text.ends_with('0')) {
    text.pop_back();
  }
  if (text.ends_with('.')) {
    text.pop_back();
  }
  return text;
}

std::string plainNumber(float value) {
  std::string text = sheetNumber(value);
  const std::size_t e = text.find_first_of("ED");
  if (e == std::string::npos) {
    return text;
  }
  // The digits d.ddd and the power of ten after the E, written out.
  const bool negative = text.front() == '-';
  std::string digits = text.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
  const std::size_t point = digits.find('.');
  const int exponent = std::stoi(text.substr(e + 1));
  int before = static_cast<int>(point == std::string::npos ? digits.size() : point);
  if (point != std::string::npos) {
    digits.erase(point, 1);
  }
  before += exponent;
  std::string out = negative ? "-" : "";
  if (before <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-before), '0') + digits;
  } else if (static_cast<std::size_t>(before) >= digits.size()) {
    out += digits + std::string(static_cast<std::size_t>(before) - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(before)) + "." +
           digits.substr(static_cast<std::size_t>(before));
  }
  return out;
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
