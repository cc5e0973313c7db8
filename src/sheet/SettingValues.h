// SettingValues reads the values a sheet setting takes, as a weaver writes
// them: a length with its unit ("2 in", "5cm", "1.5 m", "3 yd"), a percent
// ("10", "10 %"), a whole number ("4") and a sett, the warp's ends per inch
// or per centimetre ("12", "12 per in", "5 per cm"). A number is plain
// decimal digits with at most one point (".5", "44.5"); there is no sign,
// no exponent and no grouping. Units are read in upper or lower case, with
// or without a blank before them. Each reader gives nullopt for a text that
// is not of its form or lies outside the range asked for, and never throws.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vortell {

// The units a length may be written in.
enum class LengthUnit : std::uint8_t { Inch, Centimetre, Metre, Yard };

// Inches in one of the unit.
double inchesPer(LengthUnit unit);

// The plain decimal number that is the whole of text (blanks around it
// allowed), or nullopt.
std::optional<double> decimalNumber(std::string_view text);

struct LengthText {
  double inches = 0;
  LengthUnit unit = LengthUnit::Inch;  // the unit it was written in
};

// A number and its unit: in (inch, inches, "), cm, m, yd (yard, yards).
// bare, when given, is the unit of a number written without one; without
// it a bare number is refused. Gives nullopt outside least to most inches.
std::optional<LengthText> lengthValue(std::string_view text, double least, double most,
                                      std::optional<LengthUnit> bare = std::nullopt);

// A percent: a number, "%" after it or not, from least to most.
std::optional<double> percentValue(std::string_view text, double least, double most);

// A whole number from least to most.
std::optional<int> wholeValue(std::string_view text, int least, int most);

enum class SettUnit : std::uint8_t { PerInch, PerCentimetre };

struct Sett {
  double ends = 0;  // per unit
  SettUnit unit = SettUnit::PerInch;
  friend bool operator==(const Sett&, const Sett&) = default;
};

// Ends per inch ("12", "12 per in", "12 epi") or per centimetre
// ("5 per cm"); the ends per inch it stands for must lie from leastPerInch
// to mostPerInch.
std::optional<Sett> settValue(std::string_view text, double leastPerInch, double mostPerInch);

}  // namespace vortell
