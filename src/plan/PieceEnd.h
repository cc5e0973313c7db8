// PieceEnd is where a piece of weft ends, worked out in double precision
// instead of the extended type wherever that gives the same answers. The
// layout's rule is end = single(pen + piece) or single(pen - piece), with
// piece = (size * stripLength) / 100 and every intermediate extended; the
// pick is passed when the unrounded end lies beyond an edge.
//
// The double estimate lies within slack of the extended value: each of
// the four roundings (the quotient and the sum, in double and in the
// extended type) moves a value by at most 2^-53 of it, so the two lie within
// 2^-51 (|quotient| + |end|) of each other; slack is four times that. Where
// the whole interval [at - slack, at + slack] lies on one side of an edge,
// so does the extended value; where both ends of it round to the same
// single, so does the extended value, which lies between them (rounding
// never reverses an order). A zero single is left to the exact rule, for its
// sign; a value that is not a finite number never settles anything. Double
// products of singles never underflow or overflow, so the bound holds for
// every finite input.
#pragma once

#include <cmath>
#include <optional>

namespace vortell {

class PieceEnd {
 public:
  // The end of a piece laid forward (pen + piece) or backward (pen - piece).
  PieceEnd(float pen, float size, float stripLength, bool forward) {
    const double piece = static_cast<double>(size) * stripLength / 100;
    at_ = forward ? pen + piece : pen - piece;
    slack_ = (std::fabs(piece) + std::fabs(at_)) * 0x1p-49;
  }

  // Whether the extended end lies above edge (or below it); none where the
  // estimate is too near the edge to tell.
  std::optional<bool> above(float edge) const {
    if (at_ - slack_ > edge) {
      return true;
    }
    if (at_ + slack_ <= edge) {
      return false;
    }
    return std::nullopt;
  }
  std::optional<bool> below(float edge) const {
    if (at_ + slack_ < edge) {
      return true;
    }
    if (at_ - slack_ >= edge) {
      return false;
    }
    return std::nullopt;
  }

  // The stored end, single(extended end); none where the estimate lies too
  // near the middle between two singles, or the end is zero or not finite.
  std::optional<float> stored() const {
    const auto single = static_cast<float>(at_);
    if (single != 0 && std::isfinite(single) && static_cast<float>(at_ - slack_) == single &&
        static_cast<float>(at_ + slack_) == single) {
      return single;
    }
    return std::nullopt;
  }

 private:
  double at_ = 0;
  double slack_ = 0;
};

}  // namespace vortell
