#include "services/ExactDigits.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "services/BigWhole.h"
#include "services/BitCast.h"

namespace vortell {
namespace {

// A single's magnitude as whole * 2^power.
struct Binary {
  std::uint32_t whole = 0;
  int power = 0;
};

Binary binaryOf(float value) {
  const auto bits = bitCast<std::uint32_t>(value);
  const std::uint32_t field = (bits >> 23) & 0xFF;
  const std::uint32_t fraction = bits & 0x7FFFFF;
  return {field == 0 ? fraction : fraction | 0x800000,
          static_cast<int>(field == 0 ? 1 : field) - 150};
}

// Writes the digits of a number with at most 9 of them in a chunk, from
// the least significant end: reversed[n..n+9).
void nineDigits(std::uint32_t chunk, std::array<char, 120>& reversed, int& n) {
  for (int i = 0; i < 9; ++i) {
    reversed[n++] = static_cast<char>('0' + chunk % 10);
    chunk /= 10;
  }
}

// Takes the trailing zeros of the digits into the exponent.
void dropTrailingZeros(ExactDigits& d) {
  while (d.count > 0 && d.digits[d.count - 1] == '0') {
    --d.count;
    ++d.exponent;
  }
}

// The digits, most significant first, of what reversed holds least
// significant first, its leading zeros dropped.
void takeReversed(const std::array<char, 120>& reversed, int n, ExactDigits& d) {
  while (n > 0 && reversed[n - 1] == '0') {
    --n;
  }
  for (int i = 0; i < n; ++i) {
    d.digits[i] = reversed[n - 1 - i];
  }
  d.count = n;
}

#ifdef __SIZEOF_INT128__
__extension__ using Wide = unsigned __int128;

// whole * 2^power with power >= 0 fits 64 bits up to here.
constexpr int kLargestShift = 40;
// whole * 5^k (k = -power) fits 128 bits up to here: 2^24 * 5^44 < 2^128.
constexpr int kLargestFivePower = 44;
constexpr int kFivePowersIn64Bits = 27;

constexpr std::uint64_t fivePower(int k) {
  std::uint64_t p = 1;
  for (int i = 0; i < k; ++i) {
    p *= 5;
  }
  return p;
}

// Room for the digits of any number below 2^128.
constexpr int kWideDigits = 40;

// Writes the digits of value, at least atLeast of them (leading zeros),
// into out ending before end, two at a time; returns where they begin.
char* wholeDigits(std::uint64_t value, int atLeast, char* end) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char* out = end;
  while (value >= 100) {
    const auto pair = static_cast<std::size_t>(value % 100) * 2;
    value /= 100;
    *--out = kPairs[pair + 1];
    *--out = kPairs[pair];
  }
  if (value >= 10) {
    *--out = kPairs[static_cast<std::size_t>(value) * 2 + 1];
    *--out = kPairs[static_cast<std::size_t>(value) * 2];
  } else if (value != 0) {
    *--out = static_cast<char>('0' + value);
  }
  while (end - out < atLeast) {
    *--out = '0';
  }
  return out;
}

// The digits of whole * 2^power where they fit 128 bits; false otherwise.
// The factors of ten the whole number and the power share are taken out
// first: they are the value's trailing zeros.
bool quickDigits(Binary b, ExactDigits& d) {
  Wide number = 0;
  if (b.power >= 0) {
    if (b.power > kLargestShift) {
      return false;
    }
    number = Wide{b.whole} << b.power;
  } else {
    int k = -b.power;
    if (k > kLargestFivePower) {
      return false;
    }
    // whole / 2^k is whole * 5^k / 10^k; whole's own factors of two make
    // tens of as many of the fives.
    const int tens = std::min(k, std::countr_zero(b.whole));
    const std::uint32_t odd = b.whole >> tens;
    k -= tens;
    d.exponent = b.power + tens;
    number = Wide{odd} * fivePower(std::min(k, kFivePowersIn64Bits));
    if (k > kFivePowersIn64Bits) {
      number *= fivePower(k - kFivePowersIn64Bits);
    }
  }
  // At most 2^24 * 5^44 < 10^38: below 10^19 twice over, so one division
  // leaves two halves of 64 bits.
  constexpr std::uint64_t kTenPowerNineteen = 10'000'000'000'000'000'000U;
  std::uint64_t high = 0;
  auto low = static_cast<std::uint64_t>(number);
  if ((number >> 64) != 0) {
    high = static_cast<std::uint64_t>(number / kTenPowerNineteen);
    low = static_cast<std::uint64_t>(number - Wide{high} * kTenPowerNineteen);
  }
  std::array<char, kWideDigits>
      text;  // NOLINT(cppcoreguidelines-pro-type-member-init): written before read
  char* const end = text.data() + text.size();
  char* begin = wholeDigits(low, high != 0 ? 19 : 0, end);
  if (high != 0) {
    begin = wholeDigits(high, 0, begin);
  }
  d.count = static_cast<int>(end - begin);
  std::copy(begin, end, d.digits.begin());
  dropTrailingZeros(d);
  return true;
}
#else
bool quickDigits(Binary /*b*/, ExactDigits& /*d*/) { return false; }
#endif

}  // namespace

ExactDigits exactDigits(float value) {
  assert(std::isfinite(value));
  ExactDigits d;
  if (quickDigits(binaryOf(value), d)) {
    return d;
  }
  return exactDigitsByLongArithmetic(value);
}

ExactDigits exactDigitsByLongArithmetic(float value) {
  assert(std::isfinite(value));
  const Binary b = binaryOf(value);
  int power = b.power;
  ExactDigits d;
  BigWhole number(b.whole);
  if (power >= 0) {
    for (; power > 0; power -= std::min(power, 31)) {
      number.multiply(std::uint32_t{1} << std::min(power, 31));
    }
  } else {
    // whole / 2^k is whole * 5^k / 10^k.
    constexpr std::uint32_t kFivePowerThirteen = 1220703125;
    d.exponent = power;
    for (int k = -power; k > 0; k -= 13) {
      std::uint32_t factor = kFivePowerThirteen;
      if (k < 13) {
        factor = 1;
        for (int i = 0; i < k; ++i) {
          factor *= 5;
        }
      }
      number.multiply(factor);
    }
  }
  // Nine digits at a time from the least significant end, then reversed.
  constexpr std::uint32_t kBillion = 1000000000;
  std::array<char, 120> reversed{};
  int n = 0;
  while (!number.isZero()) {
    nineDigits(number.divide(kBillion), reversed, n);
  }
  takeReversed(reversed, n, d);
  dropTrailingZeros(d);
  return d;
}

}  // namespace vortell
