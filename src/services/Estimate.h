// Estimate is a value worked out in double precision in place of one the
// program's rules define in the extended type, with its slack: a proved
// bound on the distance between the two. Wherever every value within the
// slack gives the same answer (lies on one side of a limit, rounds to the
// same single or the same whole number), the extended value gives it too,
// and the extended rule need not be worked out. Where the interval reaches
// the limit, the estimate settles nothing and the caller applies the rule.
//
// The proof, written once for every use. The rule and the estimate each
// compute a value from the same singles by a few operations, the rule
// rounding each result to the extended type's 64 bits, the estimate to
// double's 53 (or not at all, where the double result is exact, as a
// product of two singles is). Each rounding to nearest moves a result by at
// most 2^-53 of its size in double and 2^-64 in the extended type. With at
// most d roundings to double and a few to the extended type, the two values
// lie within (d + 1) * 2^-53 times S of each other, S the sum of the sizes
// of the results that were rounded and of the value itself. The slack is a
// power of two times S, at least twice that bound: 2^-50 for up to three
// roundings to double, 2^-49 for up to seven. The spare half covers the
// roundings of the slack and of value - slack and value + slack themselves,
// each under 2^-52 of S. Double products and sums of singles, and of a few
// constants, neither overflow nor lose bits below the double range, so the
// bound holds for every finite input. A use whose rule stores a single on
// the way says its own slack.
//
// From the bound:
// - where value - slack > limit, the extended value lies above limit; where
//   value + slack <= limit, it does not (and the same for below);
// - where both ends of [value - slack, value + slack] round to the same
//   single, so does the extended value, which lies between them: rounding
//   never reverses an order. A zero single is left to the rule, for its
//   sign, and so is a value beyond the single range, for the rule's fault;
// - where the nearest whole number lies nearer than half a unit less the
//   slack, the extended value rounds to it too.
// A value that is not a number settles nothing: every comparison with it is
// false.
#pragma once

#include <cassert>
#include <cmath>
#include <limits>
#include <optional>

namespace vortell {

// The slacks, as fractions of S: for up to three roundings to double, and
// for up to seven.
inline constexpr double kSlackForThreeRoundings = 0x1p-50;
inline constexpr double kSlackForSevenRoundings = 0x1p-49;

class Estimate {
 public:
  // REQUIRES: slack >= 0, and the extended value lies within slack of value.
  constexpr Estimate(double value, double slack) : value_(value), slack_(slack) {
    assert(!(slack < 0));
  }

  double value() const { return value_; }
  double slack() const { return slack_; }

  // Whether the extended value surely lies above limit (or below it), surely
  // does not, or cannot be told from the estimate.
  std::optional<bool> above(double limit) const {
    if (surelyAbove(limit)) {
      return true;
    }
    if (surelyNotAbove(limit)) {
      return false;
    }
    return std::nullopt;
  }
  std::optional<bool> below(double limit) const {
    if (surelyBelow(limit)) {
      return true;
    }
    if (surelyNotBelow(limit)) {
      return false;
    }
    return std::nullopt;
  }
  // The same against a limit that is an estimate itself: the two slacks add.
  std::optional<bool> above(const Estimate& limit) const {
    return Estimate(value_, slack_ + limit.slack_).above(limit.value_);
  }

  // The one-sided tests, for a caller that needs only one answer.
  bool surelyAbove(double limit) const { return value_ - slack_ > limit; }
  bool surelyNotAbove(double limit) const { return value_ + slack_ <= limit; }
  bool surelyBelow(double limit) const { return value_ + slack_ < limit; }
  bool surelyNotBelow(double limit) const { return value_ - slack_ >= limit; }

  // Whether the extended value is stored as single, for single the double
  // value rounded to single: the test alone, where a caller joins it with
  // another without a branch.
  bool settlesAs(float single) const {
    return single != 0 && std::fabs(single) <= std::numeric_limits<float>::max() &&
           static_cast<float>(value_ - slack_) == single &&
           static_cast<float>(value_ + slack_) == single;
  }
  // The single the extended value is stored as; none where the estimate
  // cannot tell, or the single would be zero or beyond the single range.
  std::optional<float> single() const {
    const auto single = static_cast<float>(value_);
    if (settlesAs(single)) {
      return single;
    }
    return std::nullopt;
  }

  // Whether the extended value lies nearer whole than half a unit, for
  // whole the whole number nearest the double value: so it rounds to whole
  // too. The test alone, as settlesAs is for a single.
  bool settlesAsWhole(double whole) const { return std::fabs(value_ - whole) < 0.5 - slack_; }

 private:
  double value_;
  double slack_;
};

}  // namespace vortell
