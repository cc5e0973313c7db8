// Checked arithmetic for every formula of the program. Intermediate results
// are held as Wide (the 80-bit extended type, 64-bit significand); a value is
// rounded to single precision only where a formula stores it, through store().
// Each check throws FatalError at the place of the caller.
#pragma once

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "services/FatalError.h"
#include "services/SourcePlace.h"

namespace vortell {

using Wide = long double;
static_assert(std::numeric_limits<Wide>::digits >= 64,
              "formulas need an extended type with a 64-bit significand");

// Rounds an extended value to the nearest single (ties to even).
// "Overflow" when it lies beyond the single range or is not a number.
inline float store(Wide value, SourcePlace place = SourcePlace::current()) {
  if (std::isnan(value)) {
    throw FatalError(ErrorCode::Overflow, place);
  }
  const auto single = static_cast<float>(value);
  if (std::isinf(single)) {
    throw FatalError(ErrorCode::Overflow, place);
  }
  return single;
}

// a / b. "Division by zero" for a nonzero a over zero; zero over zero is
// "Overflow".
inline Wide divide(Wide a, Wide b, SourcePlace place = SourcePlace::current()) {
  if (b == 0) {
    throw FatalError(a == 0 || std::isnan(a) ? ErrorCode::Overflow : ErrorCode::DivisionByZero,
                     place);
  }
  return a / b;
}

// The nearest whole number (ties to even), which must lie in -32768..32767.
inline std::int16_t toWhole(float value, SourcePlace place = SourcePlace::current()) {
  const float rounded = std::nearbyint(value);
  if (!(rounded >= -32768.0F && rounded <= 32767.0F)) {
    throw FatalError(ErrorCode::Overflow, place);
  }
  return static_cast<std::int16_t>(rounded);
}

}  // namespace vortell
