// PieceEnd is where a piece of weft ends, and what it carries past an edge,
// worked out in double precision instead of the extended type wherever that
// gives the same answers. The
// layout's rule is end = single(pen + piece) or single(pen - piece), with
// piece = (size * stripLength) / 100 and every intermediate extended; the
// pick is passed when the unrounded end lies beyond an edge.
//
// The double estimate lies within slack of the extended value. The double
// product of the two singles is exact; the estimate multiplies it by the
// double nearest 0.01 instead of dividing by 100, which moves the piece by
// at most 2^-52 of it (0.01's own rounding and the product's, 2^-53 each).
// Each of the other three roundings (the sum in double, the quotient and
// the sum in the extended type) moves a value by at most 2^-53 of it, so the
// two lie within 2^-51 (|piece| + |end|) of each other; slack is four times
// that. Where
// the whole interval [at - slack, at + slack] lies on one side of an edge,
// so does the extended value; where both ends of it round to the same
// single, so does the extended value, which lies between them (rounding
// never reverses an order). A zero single is left to the exact rule, for its
// sign; a value that is not a finite number never settles anything. Double
// products of singles never underflow or overflow, so the bound holds for
// every finite input.
#pragma once

#include <cmath>
#include <limits>
#include <optional>

#include "services/Arithmetic.h"

namespace vortell {

class PieceEnd {
 public:
  // The double estimate of a piece, size * stripLength * 0.01. It depends on
  // the strip alone, not on where the piece begins, so the layout works out
  // every piece of a strip once, at the strip's start.
  static double roughPiece(float size, float stripLength) {
    return static_cast<double>(size) * stripLength * 0.01;
  }

  // The end of a piece laid forward (pen + piece) or backward (pen - piece).
  PieceEnd(float pen, float size, float stripLength, bool forward)
      : PieceEnd(pen, roughPiece(size, stripLength), forward) {}
  // The same, with the piece's estimate from roughPiece.
  PieceEnd(float pen, double roughPiece, bool forward) {
    piece_ = roughPiece;
    at_ = forward ? pen + piece_ : pen - piece_;
    slack_ = (std::fabs(piece_) + std::fabs(at_)) * 0x1p-49;
    pen_ = pen;
    forward_ = forward;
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
  std::optional<float> stored() const { return settledSingle(at_, slack_); }

  // The stored end of a piece that ends short of edge, laid forward to it
  // or backward to it; NaN where the estimate cannot tell that the extended
  // end lies on that side (not above edge, not below it backward) or cannot
  // settle the stored end, as for above(), below() and stored(). One test
  // where most pieces take both.
  float storedShortOf(float edge) const {
    const auto single = static_cast<float>(at_);
    const bool shortOf = forward_ ? at_ + slack_ <= edge : at_ - slack_ >= edge;
    const bool settled = settlesAs(single, at_, slack_);
    // Both tests are made and joined without a branch between them.
    // NOLINTNEXTLINE(readability-implicit-bool-conversion)
    return shortOf & settled ? single : std::numeric_limits<float>::quiet_NaN();
  }

  // The stored carry of a piece that passes edge, single(piece - (edge -
  // pen)) laid forward or single(piece - (pen - edge)) backward; none where
  // the estimate cannot tell, as for stored(). The double gap to the edge
  // and the carry are rounded once more each, so the slack counts the gap
  // and the carry as well as the piece.
  std::optional<float> carryPast(float edge) const {
    const double gap = forward_ ? edge - pen_ : pen_ - edge;
    const double carry = piece_ - gap;
    return settledSingle(carry, (std::fabs(piece_) + std::fabs(gap) + std::fabs(carry)) * 0x1p-49);
  }

 private:
  double piece_ = 0;
  double at_ = 0;
  double slack_ = 0;
  double pen_ = 0;
  bool forward_ = true;
};

}  // namespace vortell
