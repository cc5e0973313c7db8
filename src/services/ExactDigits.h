// The exact decimal value of a single: every finite single is a whole
// number times a power of two, so its decimal expansion ends, and the
// number text rounds from it. Most singles a design holds (lengths, sizes,
// ratios) have an exact value of at most 38 digits, which 128-bit
// arithmetic gives in a few steps; the rest take BigWhole's long
// arithmetic. Both ways give the same digits, to the last.
#pragma once

#include <array>

namespace vortell {

// A magnitude as the integer digits[0..count) times ten to the power
// exponent, neither the first digit nor the last '0'; no digits for zero.
struct ExactDigits {
  std::array<char, 120> digits{};  // 2^24 * 5^149 has 112 digits
  int count = 0;
  int exponent = 0;
};

// The exact digits of a finite single's magnitude.
// REQUIRES: value is finite.
ExactDigits exactDigits(float value);

// The same by long arithmetic alone, whatever the value (the reference
// for the quick way).
// REQUIRES: value is finite.
ExactDigits exactDigitsByLongArithmetic(float value);

}  // namespace vortell
