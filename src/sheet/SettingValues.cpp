/*
 * Reads a setting's value in two steps: a scan takes the plain decimal number at the front, and
 * what is left, folded to lower case and single blanks, is matched as a unit word. The public
 * readers share these steps and differ in the words they accept and the range they check. Lengths
 * and setts are converted to inches or ends per inch before that check, so the limits hold in one
 * unit whatever the weaver wrote.
 */
#include "sheet/SettingValues.h"

#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <string>

#include "sheet/SettingsFile.h"
#include "sheet/SheetText.h"

namespace vortell {

namespace {

// The number at the start of text and where it ends; nullopt when text
// does not begin with one. Digits past the twelfth are refused: no figure
// of a sheet needs them, and they would only carry a mistake.
struct LeadingNumber {
  double value = 0;
  std::size_t end = 0;
};
std::optional<LeadingNumber> leadingNumber(std::string_view text) {
  constexpr std::size_t kMostDigits = 12;
  double whole = 0;
  double fraction = 0;
  double scale = 1;
  std::size_t digits = 0;
  bool point = false;
  std::size_t at = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    // A second point ends the scan: "1.2.3" gives 1.2 with ".3" left over, which no reader accepts
    // as a word.
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      // Zeros in front and digits after the point count too, so a 1 behind twelve zeros is
      // refused.
      if (++digits > kMostDigits) {
        return std::nullopt;
      }
      if (point) {
        // For "44.5" whole is already 44; scale drops to 0.1 and fraction becomes 0.5.
        scale /= 10;
        fraction += (c - '0') * scale;
      } else {
        whole = whole * 10 + (c - '0');
      }
    } else {
      break;
    }
  }
  // An empty text or a lone "." reaches this with no digit read.
  if (digits == 0) {
    return std::nullopt;
  }
  return LeadingNumber{whole + fraction, at};
}

// The number at the start of text and the folded rest after it.
struct NumberAndWord {
  double value = 0;
  std::string word;
};
std::optional<NumberAndWord> numberAndWord(std::string_view text) {
  text = withoutBlanks(text);
  const std::optional<LeadingNumber> number = leadingNumber(text);
  if (!number) {
    return std::nullopt;
  }
  // Folding drops the blank before the unit, so "5cm" and "5 CM" both give 5 and "cm".
  return NumberAndWord{number->value, foldedName(text.substr(number->end))};
}

struct UnitName {
  std::string_view name;
  LengthUnit unit;
};
constexpr std::array<UnitName, 9> kUnitNames{{
    {"in", LengthUnit::Inch},
    {"inch", LengthUnit::Inch},
    {"inches", LengthUnit::Inch},
    {"\"", LengthUnit::Inch},
    {"cm", LengthUnit::Centimetre},
    {"m", LengthUnit::Metre},
    {"yd", LengthUnit::Yard},
    {"yard", LengthUnit::Yard},
    {"yards", LengthUnit::Yard},
}};

bool within(double value, double least, double most) { return value >= least && value <= most; }

}  // namespace

double inchesPer(LengthUnit unit) {
  switch (unit) {
    case LengthUnit::Inch:
      return 1;
    case LengthUnit::Centimetre:
      return 1 / kCentimetresPerInch;
    case LengthUnit::Metre:
      return 100 / kCentimetresPerInch;
    case LengthUnit::Yard:
      return 36;
  }
  return 1;
}

std::optional<double> decimalNumber(std::string_view text) {
  const std::optional<NumberAndWord> number = numberAndWord(text);
  if (!number || !number->word.empty()) {
    return std::nullopt;
  }
  return number->value;
}

std::optional<LengthText> lengthValue(std::string_view text, double least, double most,
                                      std::optional<LengthUnit> bare) {
  assert(least <= most);
  const std::optional<NumberAndWord> number = numberAndWord(text);
  if (!number) {
    return std::nullopt;
  }
  // An empty word matches no name in the table, so the loop leaves bare in place; without bare,
  // unit stays empty and the text is refused.
  std::optional<LengthUnit> unit;
  if (number->word.empty()) {
    unit = bare;
  }
  for (const UnitName& name : kUnitNames) {
    if (name.name == number->word) {
      unit = name.unit;
    }
  }
  if (!unit) {
    return std::nullopt;
  }
  // "1.5 m" becomes 1.5 * 100 / 2.54, about 59.06 inches, and it is this figure that least and
  // most bound.
  const double inches = number->value * inchesPer(*unit);
  if (!within(inches, least, most)) {
    return std::nullopt;
  }
  return LengthText{inches, *unit};
}

std::optional<double> percentValue(std::string_view text, double least, double most) {
  const std::optional<NumberAndWord> number = numberAndWord(text);
  if (!number || (!number->word.empty() && number->word != "%") ||
      !within(number->value, least, most)) {
    return std::nullopt;
  }
  return number->value;
}

std::optional<int> wholeValue(std::string_view text, int least, int most) {
  const std::optional<double> number = decimalNumber(text);
  // The search for a point refuses "4.0" and "4.", whose values are whole. The range check also
  // keeps the cast below within int, which a number of twelve digits can exceed.
  if (!number || std::floor(*number) != *number || !within(*number, least, most) ||
      withoutBlanks(text).find('.') != std::string_view::npos) {
    return std::nullopt;
  }
  return static_cast<int>(*number);
}

std::optional<Sett> settValue(std::string_view text, double leastPerInch, double mostPerInch) {
  const std::optional<NumberAndWord> number = numberAndWord(text);
  if (!number) {
    return std::nullopt;
  }
  Sett sett{number->value, SettUnit::PerInch};
  const std::string& word = number->word;
  if (word == "per cm" || word == "/cm" || word == "epcm") {
    sett.unit = SettUnit::PerCentimetre;
  } else if (!word.empty() && word != "per in" && word != "per inch" && word != "/in" &&
             word != "epi") {
    return std::nullopt;
  }
  // "5 per cm" is checked as 5 * 2.54 = 12.7 ends per inch, but the sett returned keeps the 5 and
  // its unit as written.
  const double perInch =
      sett.unit == SettUnit::PerInch ? sett.ends : sett.ends * kCentimetresPerInch;
  if (!within(perInch, leastPerInch, mostPerInch)) {
    return std::nullopt;
  }
  return sett;
}

}  // namespace vortell
