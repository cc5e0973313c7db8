// Checked arithmetic for every formula of the program. Intermediate results
// are held as Wide (the x87 extended format: 64-bit significand, rounding to
// nearest even); a value is rounded to single precision only where a formula
// stores it, through store(). Each check throws FatalError at the place of
// the caller.
//
// Wide is the processor's long double where that is the x87 format (x86-64
// with the 80-bit long double) and SoftWide, the same format computed with
// integer operations, everywhere else or when VORTELL_SOFT_WIDE is defined.
// Formulas use fabs, floor and isnan on Wide unqualified, so that either
// type takes the same functions.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "services/Estimate.h"
#include "services/FatalError.h"
#include "services/SoftWide.h"
#include "services/SourcePlace.h"

#if defined(__x86_64__) && __LDBL_MANT_DIG__ == 64 && !defined(VORTELL_SOFT_WIDE)
#define VORTELL_HARDWARE_WIDE 1
#endif

namespace vortell {

#ifdef VORTELL_HARDWARE_WIDE
using Wide = long double;
inline Wide fabs(Wide value) { return std::fabs(value); }
inline Wide floor(Wide value) { return std::floor(value); }
inline bool isnan(Wide value) { return std::isnan(value); }
#else
using Wide = SoftWide;
#endif
static_assert(std::numeric_limits<Wide>::digits == 64,
              "formulas need the extended type with a 64-bit significand");

// Rounds an extended value to the nearest single (ties to even).
// "Overflow" when it lies beyond the single range or is not a number.
inline float store(Wide value, SourcePlace place = SourcePlace::current()) {
  if (isnan(value)) {
    throw FatalError(ErrorCode::Overflow, place);
  }
  const auto single = static_cast<float>(value);
  if (std::isinf(single)) {
    throw FatalError(ErrorCode::Overflow, place);
  }
  return single;
}

// store(Wide(a) + b) and store(Wide(a) - b) for two singles, worked out in
// single precision. The extended result keeps 64 bits, more than twice a
// single's 24 and two more, so rounding the exact sum first to it and then
// to single gives the sum rounded once to single, which is what the single
// operation gives (ties to even, zeros of the same sign). A sum beyond the
// single range or not a number is the same "Overflow".
inline float storeSum(float a, float b, SourcePlace place = SourcePlace::current()) {
  const float sum = a + b;
  if (!std::isfinite(sum)) {
    throw FatalError(ErrorCode::Overflow, place);
  }
  return sum;
}
inline float storeDifference(float a, float b, SourcePlace place = SourcePlace::current()) {
  const float difference = a - b;
  if (!std::isfinite(difference)) {
    throw FatalError(ErrorCode::Overflow, place);
  }
  return difference;
}

// Whether Wide(a) - b < c for three singles. The double difference is the
// exact one rounded once, the extended one likewise: one rounding to
// double. Nearer c, and for a not-a-number,
// the extended difference decides.
inline bool differenceBelow(float a, float b, float c) {
  const double difference = static_cast<double>(a) - static_cast<double>(b);
  const Estimate estimate(difference, std::fabs(difference) * kSlackForThreeRoundings);
  if (estimate.surelyBelow(c)) {
    return true;
  }
  if (estimate.surelyNotBelow(c)) {
    return false;
  }
  return Wide(a) - b < c;
}

// a / b. "Division by zero" for a nonzero a over zero; zero over zero is
// "Overflow".
inline Wide divide(Wide a, Wide b, SourcePlace place = SourcePlace::current()) {
  if (b == 0) {
    throw FatalError(a == 0 || isnan(a) ? ErrorCode::Overflow : ErrorCode::DivisionByZero, place);
  }
  return a / b;
}

// The nearest whole number (ties to even), which must lie in -32768..32767.
inline std::int16_t toWhole(float value, SourcePlace place = SourcePlace::current()) {
  // Near the 16-bit range a single plus 1.5 * 2^23 has no bits below the
  // units, so adding it and taking it away again rounds to the nearest whole
  // number, ties to even, as nearbyint does, without a call of the library.
  constexpr float kRounder = 0x1.8p23F;
  if (std::fabs(value) < 0x1p16F) {
    const float rounded = (value + kRounder) - kRounder;
    if (rounded >= -32768.0F && rounded <= 32767.0F) {
      return static_cast<std::int16_t>(rounded);
    }
  }
  throw FatalError(ErrorCode::Overflow, place);
}

}  // namespace vortell
