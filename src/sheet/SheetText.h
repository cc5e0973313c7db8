// SheetText writes the numbers of the weaver's sheet and its cutting list.
//
// An exact figure is the program's own number text (NumberText) without the
// sign position a non-negative number keeps on the screen, and with the
// zero before the point that the screen leaves out, so "45.09", "0.2",
// "-1.5": on paper ".9" is too easily read as 9.
//
// A figure to measure is rounded as a tape measure shows it: inches to the
// nearest eighth, as a whole number and a fraction in lowest terms ("9 1/8",
// "7/8", "12"), and centimetres to the nearest millimetre ("23.0"). Each is
// rounded from the exact figure it stands for, never from another rounded
// one, so that marks along a strip never gather the rounding of the pieces
// before them. A fixed figure (yards, areas) has a set number of decimals.
// The rounding belongs to the text, not to the plan's formulas.
#pragma once

#include <cstdint>
#include <string>

namespace vortell {

inline constexpr double kCentimetresPerInch = 2.54;

// The exact figure, with a zero before the point.
std::string sheetNumber(float value);

enum class Rounding : std::uint8_t { Nearest, Up };

// Inches to the eighth, without the unit: "9 1/8". Up rounds toward plus
// infinity (a length of fabric that must hold what it is cut for).
std::string eighths(double inches, Rounding rounding = Rounding::Nearest);
// The same with " in".
std::string inchesText(double inches, Rounding rounding = Rounding::Nearest);
// Inches as centimetres to the millimetre, without the unit: "23.0".
std::string centimetresToMillimetre(double inches, Rounding rounding = Rounding::Nearest);
// The same with " cm".
std::string centimetresText(double inches, Rounding rounding = Rounding::Nearest);
// A piece of a strip, from the mark from to the mark to (inches from the
// strip's start), as the difference of the two marks each rounded to the
// nearest step: eighths of an inch, or millimetres. The pieces of a strip
// so add up to its rounded length exactly, as its rounded marks say.
long long eighthsBetween(double from, double to);
long long millimetresBetween(double from, double to);
// Eighths as the tape measure shows them, "9 1/8"; millimetres as
// centimetres, "23.0".
std::string eighthsText(long long steps);
std::string centimetresOfMillimetres(long long millimetres);
// The same figures as a spreadsheet reads them, decimals without a
// fraction: "9.125", "45".
std::string decimalEighths(long long steps);

// An exact figure as the sheet writes it, without an exponent: "0.06095999"
// where the screen writes "6.095999E-02".
std::string plainNumber(float value);

// A figure with decimals places after the point ("401.60").
// REQUIRES: 0 <= decimals <= 6.
std::string fixedNumber(double value, int decimals, Rounding rounding = Rounding::Nearest);

}  // namespace vortell
