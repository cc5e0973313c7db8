// The values a sheet setting takes, as weavers write them: lengths in four
// units, percents, whole numbers and setts, each refused outside its form
// or its range.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "sheet/SettingValues.h"

namespace vortell {
namespace {

// Feeds typed text to the parsers of lengths, percents, whole numbers and setts. Each takes the
// text with a least and a most value, and returns an empty optional when it refuses. The tables
// hold accepted and refused spellings together, so their loops compare presence first and look at
// the value only when there is one.
struct LengthCase {
  std::string_view text;
  std::optional<double> inches;  // nullopt: refused
};

TEST(SettingValues, LengthsInEachUnit) {
  // Both ends of the range are accepted, 0 and 120. Some rows fail on form alone: "1e2 in" would
  // be 100 and the thirteen-digit figure 1, both within range.
  const LengthCase cases[] = {
      {"2 in", 2},
      {"2in", 2},
      {"2IN", 2},
      {"  2.5   inches ", 2.5},
      {"2\"", 2},
      {"5 cm", 5 / 2.54},
      {"5CM", 5 / 2.54},
      {"1.5m", 150 / 2.54},
      {"3 yd", 108},
      {".5 yards", 18},
      {"0 in", 0},
      {"120 in", 120},
      {"2", std::nullopt},          // no unit
      {"120.01 in", std::nullopt},  // past the most
      {"-2 in", std::nullopt},
      {"2 ft", std::nullopt},
      {"2 in in", std::nullopt},
      {"2..5 in", std::nullopt},
      {"in", std::nullopt},
      {"", std::nullopt},
      {"1e2 in", std::nullopt},
      {"0000000000001 in", std::nullopt},  // a thirteenth digit
  };
  for (const LengthCase& c : cases) {
    // The limits are in inches whatever unit is typed: 1.5 m passes as about 59.06 in, though it
    // is 150 cm.
    const std::optional<LengthText> length = lengthValue(c.text, 0, 120);
    // A mismatch must end the test here, as the next check reads both optionals.
    ASSERT_EQ(length.has_value(), c.inches.has_value()) << c.text;
    if (length) {
      EXPECT_DOUBLE_EQ(length->inches, *c.inches) << c.text;
    }
  }
}

TEST(SettingValues, ABareNumberTakesTheUnitGiven) {
  EXPECT_DOUBLE_EQ(lengthValue("45", 1, 400, LengthUnit::Inch)->inches, 45);
  // A unit that is written wins over the one given, and the result remembers it.
  EXPECT_EQ(lengthValue("150 cm", 1, 400, LengthUnit::Inch)->unit, LengthUnit::Centimetre);
  // The given unit does not loosen the range: 0.5 in is under the least, 1.
  EXPECT_FALSE(lengthValue("0.5", 1, 400, LengthUnit::Inch));
}

TEST(SettingValues, PercentsWholeNumbersAndSetts) {
  EXPECT_DOUBLE_EQ(*percentValue("10", 0, 100), 10);
  EXPECT_DOUBLE_EQ(*percentValue("12.5 %", 0, 100), 12.5);
  EXPECT_DOUBLE_EQ(*percentValue("12.5%", 0, 100), 12.5);
  EXPECT_FALSE(percentValue("101 %", 0, 100));
  EXPECT_FALSE(percentValue("10 in", 0, 100));
  EXPECT_FALSE(percentValue("%", 0, 100));

  EXPECT_EQ(*wholeValue("4", 0, 500), 4);
  EXPECT_EQ(*wholeValue(" 04 ", 0, 500), 4);
  // Refused for its decimal point, though its value is whole; a leading zero, as in "04", does no
  // harm.
  EXPECT_FALSE(wholeValue("4.0", 0, 500));
  EXPECT_FALSE(wholeValue("4.5", 0, 500));
  EXPECT_FALSE(wholeValue("501", 0, 500));
  EXPECT_FALSE(wholeValue("four", 0, 500));

  // In refused rows the unit is only a filler, never compared.
  const struct {
    std::string_view text;
    std::optional<double> ends;
    SettUnit unit;
  } setts[] = {
      {"12", 12, SettUnit::PerInch},
      {"12 per in", 12, SettUnit::PerInch},
      {"12 Per Inch", 12, SettUnit::PerInch},
      {"12 epi", 12, SettUnit::PerInch},
      {"12/in", 12, SettUnit::PerInch},
      {"5 per cm", 5, SettUnit::PerCentimetre},
      {"5/cm", 5, SettUnit::PerCentimetre},
      {"200", 200, SettUnit::PerInch},
      {"0", std::nullopt, SettUnit::PerInch},
      {"201", std::nullopt, SettUnit::PerInch},
      {"79 per cm", std::nullopt, SettUnit::PerInch},  // 200.66 per inch
      {"12 per ft", std::nullopt, SettUnit::PerInch},
      {"12 in", std::nullopt, SettUnit::PerInch},
  };
  for (const auto& c : setts) {
    // The limits are in ends per inch, so a sett per centimetre is converted before it is checked:
    // 5 per cm is 12.7 and passes.
    const std::optional<Sett> sett = settValue(c.text, 0.1, 200);
    ASSERT_EQ(sett.has_value(), c.ends.has_value()) << c.text;
    if (sett) {
      // The figure stays in the unit typed: "5 per cm" gives 5, not 12.7, so it means nothing
      // without the unit beside it.
      EXPECT_DOUBLE_EQ(sett->ends, *c.ends) << c.text;
      EXPECT_EQ(sett->unit, c.unit) << c.text;
    }
  }
}

}  // namespace
}  // namespace vortell
