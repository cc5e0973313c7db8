// WordArithmetic holds the two whole-number operations on 64-bit words that
// SoftWide needs beyond single words: the full 128-bit product of two words,
// and the quotient and remainder of a two-word dividend by a word. Both are
// written with 32-bit halves and 64-bit operations only, for the targets
// that have no 128-bit multiply or divide in hardware (WebAssembly among
// them), where the compiler's 128-bit type calls general library routines.
#pragma once

#include <cstdint>

namespace vortell::words {

struct TwoWords {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

// x * y, exactly.
constexpr TwoWords product(std::uint64_t x, std::uint64_t y) {
  constexpr std::uint64_t kHalf = 0xFFFFFFFFU;
  const std::uint64_t x1 = x >> 32;
  const std::uint64_t x0 = x & kHalf;
  const std::uint64_t y1 = y >> 32;
  const std::uint64_t y0 = y & kHalf;
  const std::uint64_t lowLow = x0 * y0;
  const std::uint64_t highLow = x1 * y0;
  const std::uint64_t lowHigh = x0 * y1;
  const std::uint64_t highHigh = x1 * y1;
  // The middle column: no sum here passes 2^64 - 1.
  const std::uint64_t middle = (lowLow >> 32) + (highLow & kHalf) + (lowHigh & kHalf);
  return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & kHalf)};
}

struct Division {
  std::uint64_t quotient = 0;
  std::uint64_t remainder = 0;
};

// (high * 2^64 + low) / divisor and the remainder, by long division in
// 32-bit digits: each digit of the quotient is estimated from the top digit
// of the divisor and corrected at most twice (the divisor's top bit is set).
// REQUIRES: divisor >= 2^63 and high < divisor, so that the quotient fits a
// word.
constexpr Division divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
  constexpr std::uint64_t kDigit = std::uint64_t{1} << 32;
  constexpr std::uint64_t kHalf = kDigit - 1;
  const std::uint64_t d1 = divisor >> 32;
  const std::uint64_t d0 = divisor & kHalf;
  // One quotient digit of (top * 2^32 + next) / divisor, where top < divisor;
  // rest becomes the remainder.
  const auto digit = [&](std::uint64_t top, std::uint64_t next, std::uint64_t& rest) {
    std::uint64_t q = top / d1;
    std::uint64_t r = top - q * d1;
    while (q >= kDigit || q * d0 > ((r << 32) | next)) {
      --q;
      r += d1;
      if (r >= kDigit) {
        break;
      }
    }
    // The true remainder is below the divisor; the words wrap alike.
    rest = (top << 32) + next - q * divisor;
    return q;
  };
  std::uint64_t middle = 0;
  const std::uint64_t q1 = digit(high, low >> 32, middle);
  std::uint64_t remainder = 0;
  const std::uint64_t q0 = digit(middle, low & kHalf, remainder);
  return {(q1 << 32) | q0, remainder};
}

}  // namespace vortell::words
