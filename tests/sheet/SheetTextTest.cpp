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

// A piece is the difference of its rounded marks: pieces that would each
// round to 7/8 alone add up, with their marks, to the rounded strip.
TEST(SheetText, PiecesAreTheDifferencesOfTheirRoundedMarks) {
  // Marks every 0.9 in: 0, 7/8, 1 3/4, 2 3/4 (2.7 rounds up), 3 5/8.
  const double marks[] = {0, .9, 1.8, 2.7, 3.6};
  const long long eighths[] = {7, 7, 8, 7};
  const long long millimetres[] = {23, 23, 23, 22};  // 0, 22.9, 45.7, 68.6, 91.4 mm
  long long sum = 0;
  for (std::size_t k = 0; k + 1 < std::size(marks); ++k) {
    EXPECT_EQ(eighthsBetween(marks[k], marks[k + 1]), eighths[k]) << k;
    EXPECT_EQ(millimetresBetween(marks[k], marks[k + 1]), millimetres[k]) << k;
    sum += eighthsBetween(marks[k], marks[k + 1]);
  }
  EXPECT_EQ(sum, 29);  // 3.6 in to the eighth: 3 5/8
  EXPECT_EQ(eighthsText(29), "3 5/8");
  EXPECT_EQ(eighthsText(4), "1/2");
  EXPECT_EQ(eighthsText(0), "0");
  EXPECT_EQ(centimetresOfMillimetres(914), "91.4");
}

// The CSV's figures: decimals a spreadsheet reads as numbers, never a
// fraction or an exponent.
TEST(SheetText, SpreadsheetFiguresArePlainDecimals) {
  EXPECT_EQ(decimalEighths(29), "3.625");
  EXPECT_EQ(decimalEighths(28), "3.5");
  EXPECT_EQ(decimalEighths(24), "3");
  EXPECT_EQ(decimalEighths(0), "0");
  EXPECT_EQ(decimalEighths(-3), "-0.375");
  EXPECT_EQ(plainNumber(45.09F), "45.09");
  EXPECT_EQ(plainNumber(6.095999E-02F), "0.06095999");
  EXPECT_EQ(plainNumber(-1.5E-07F), "-0.00000015");
  EXPECT_EQ(plainNumber(1.5E+09F), "1500000000");
  EXPECT_EQ(plainNumber(1.234567E+08F), "123456700");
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
