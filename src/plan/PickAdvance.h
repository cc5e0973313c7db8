// PickAdvance is what the strips begun in one pick advance the weft: the sum,
// in the order they begin, of each strip's length * advancePerInch, every
// product and sum extended, as the layout's guard against strips that carry
// the weft too far compares it. The sum is kept in double precision with a
// bound on its distance from the extended one; the extended sum is worked
// out, from the pick's first strip and the growth of each one after it, only
// where a comparison lies within that bound, and then kept for the rest of
// the pick.
//
// The double sum is an Estimate whose slack grows with each strip: each
// product rounds twice in double (advancePerInch to double, and the
// product) and each sum once, so each strip adds kSlackForThreeRoundings of
// the product's size and the sum's.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include "plan/StripPlan.h"
#include "services/Arithmetic.h"
#include "services/Estimate.h"

namespace vortell {

class PickAdvance {
 public:
  // REQUIRES: growth outlives this object.
  PickAdvance(Wide advancePerInch, const StripGrowth& growth)
      : advancePerInch_(advancePerInch),
        roughPerInch_(static_cast<double>(advancePerInch)),
        growth_(growth) {}

  // A new pick: no strip begun in it yet.
  void restart() {
    strips_ = 0;
    rough_ = 0;
    bound_ = 0;
    exactKept_ = false;
  }

  // A strip of the given length begun in this pick. REQUIRES: it is grown
  // by growStrip from the one begun before it in this pick, if any.
  void add(float length) {
    if (strips_++ == 0) {
      firstLength_ = length;
    }
    const double advance = length * roughPerInch_;
    rough_ += advance;
    bound_ += (std::fabs(advance) + std::fabs(rough_)) * kSlackForThreeRoundings;
    if (exactKept_) {
      exact_ += length * advancePerInch_;
    }
  }

  // Whether the extended sum lies above the extended limit, which lies
  // within the slack of limit; none where they lie too near, or a value is
  // not finite.
  std::optional<bool> above(const Estimate& limit) const {
    if (!std::isfinite(rough_) || !std::isfinite(bound_ + limit.slack()) ||
        !std::isfinite(limit.value())) {
      return std::nullopt;
    }
    return Estimate(rough_, bound_).above(limit);
  }

  // The extended sum.
  Wide exact() {
    if (!exactKept_) {
      exact_ = 0;
      float length = firstLength_;
      for (std::int64_t k = 0; k < strips_; ++k) {
        if (k > 0) {
          length = growStrip(growth_, length);
        }
        exact_ += length * advancePerInch_;
      }
      exactKept_ = true;
    }
    return exact_;
  }

 private:
  Wide advancePerInch_;
  double roughPerInch_;
  const StripGrowth& growth_;
  std::int64_t strips_ = 0;
  float firstLength_ = 0;
  double rough_ = 0;
  double bound_ = 0;
  bool exactKept_ = false;
  Wide exact_ = 0;
};

}  // namespace vortell
