// The sheet's figures: exact ones with their leading zero, lengths as a
// tape measure shows them, fixed ones, each way of rounding.
#include <gtest/gtest.h>

#include <string>

#include "sheet/SheetText.h"

namespace vortell {
namespace {

TEST(SheetText, ExactFiguresHaveTheirLeadingZero) {
  EXPECT_EQ(sheetNumber(45.09F), "45.09");
  EXPECT_EQ(sheetNumber(.2F), "0.2");
  EXPECT_EQ(sheetNumber(-.05F), "-0.05");
  EXPECT_EQ(sheetNumber(.9008999F), "0.9008999");
  EXPECT_EQ(sheetNumber(-1.5F), "-1.5");
  EXPECT_EQ(sheetNumber(0), "0");
}

TEST(SheetText, LengthsToTheEighthAndTheMillimetre) {
  struct Case {
    double inches;
    Rounding rounding;
    std::string eighths;
    std::string centimetres;
  };
  const Case cases[] = {
      {9.072001, Rounding::Nearest, "9 1/8", "23.0"},  // 9.072 is nearer 9 1/8 than 9
      {60.14999, Rounding::Nearest, "60 1/8", "152.8"},
      {.9008999, Rounding::Nearest, "7/8", "2.3"},
      {.05, Rounding::Nearest, "0", "0.1"},
      {0, Rounding::Nearest, "0", "0.0"},
      {12, Rounding::Nearest, "12", "30.5"},
      {12.5, Rounding::Nearest, "12 1/2", "31.8"},
      {12.25, Rounding::Nearest, "12 1/4", "31.1"},
      {12.9999, Rounding::Nearest, "13", "33.0"},
      {67.94987, Rounding::Nearest, "68", "172.6"},
      {-1.125, Rounding::Nearest, "-1 1/8", "-2.9"},
      // Up never gives less than the figure, and keeps a whole step.
      {67.01, Rounding::Up, "67 1/8", "170.3"},
      {256, Rounding::Up, "256", "650.3"},
      {67.94987, Rounding::Up, "68", "172.6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inches);
    EXPECT_EQ(eighths(c.inches, c.rounding), c.eighths);
    EXPECT_EQ(inchesText(c.inches, c.rounding), c.eighths + " in");
    EXPECT_EQ(centimetresToMillimetre(c.inches, c.rounding), c.centimetres);
    EXPECT_EQ(centimetresText(c.inches, c.rounding), c.centimetres + " cm");
  }
}

TEST(SheetText, FixedFigures) {
  EXPECT_EQ(fixedNumber(401.6, 2), "401.60");
  EXPECT_EQ(fixedNumber(1.8254, 2, Rounding::Up), "1.83");
  EXPECT_EQ(fixedNumber(1.82, 2, Rounding::Up), "1.82");
  EXPECT_EQ(fixedNumber(7228.801, 0), "7229");
  EXPECT_EQ(fixedNumber(-0.001, 2), "0.00");  // never "-0.00"
}

}  // namespace
}  // namespace vortell
