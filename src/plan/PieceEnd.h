// PieceEnd is where a piece of weft ends, and what it carries past an edge,
// worked out in double precision instead of the extended type wherever that
// gives the same answers. The layout's rule is end = single(pen + piece) or single(pen - piece),
// with piece = (size * stripLength) / 100 and every intermediate extended; the pick is passed when
// the unrounded end lies beyond an edge.
//
// The estimate of the end, an Estimate, rounds three times in double (0.01
// to double, the product by it, the sum with the pen: the product of the two
// singles is exact) and counts the piece and the end: a slack of
// kSlackForSevenRoundings of |piece| + |end|, with room to spare. The carry
// past an edge rounds twice more, the gap to the edge and the carry, and
// counts them as well.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "services/Arithmetic.h"
#include "services/Estimate.h"

namespace vortell {

// The way a piece is laid: forward, left to right, its end pen + piece; or
// backward, right to left, pen - piece.
enum class Direction : std::uint8_t { Forward, Backward };

class PieceEnd {
 public:
  // The double estimate of a piece, size * stripLength * 0.01. It depends on
  // the strip alone, not on where the piece begins, so the layout works out
  // every piece of a strip once, at the strip's start.
  static double roughPiece(float size, float stripLength) {
    return static_cast<double>(size) * stripLength * 0.01;
  }

  // The end of a piece laid from pen in the given direction.
  PieceEnd(float pen, float size, float stripLength, Direction direction)
      : PieceEnd(pen, roughPiece(size, stripLength), direction) {}
  // The same, with the piece's estimate from roughPiece.
  PieceEnd(float pen, double roughPiece, Direction direction)
      : piece_(roughPiece),
        end_(endOf(pen, roughPiece, direction)),
        pen_(pen),
        direction_(direction) {}

  // Whether the extended end lies above edge (or below it); none where the
  // estimate is too near the edge to tell.
  std::optional<bool> above(float edge) const { return end_.above(edge); }
  std::optional<bool> below(float edge) const { return end_.below(edge); }
  // The end itself, for the one-sided tests of the layout's slow path.
  const Estimate& end() const { return end_; }

  // The stored end, single(extended end); none where the estimate lies too
  // near the middle between two singles, or the end is zero or not finite.
  std::optional<float> stored() const { return end_.single(); }

  // The stored end of a piece that ends short of edge, laid forward to it
  // or backward to it; NaN where the estimate cannot tell that the extended
  // end lies on that side (not above edge, not below it backward) or cannot
  // settle the stored end, as for above(), below() and stored(). One test
  // where most pieces take both.
  float storedShortOf(float edge) const {
    const auto single = static_cast<float>(end_.value());
    const bool shortOf =
        direction_ == Direction::Forward ? end_.surelyNotAbove(edge) : end_.surelyNotBelow(edge);
    const bool settled = end_.settlesAs(single);
    // Both tests are made and joined without a branch between them.
    // NOLINTNEXTLINE(readability-implicit-bool-conversion)
    return (shortOf & settled) ? single : std::numeric_limits<float>::quiet_NaN();
  }

  // The stored carry of a piece that passes edge, single(piece - (edge -
  // pen)) laid forward or single(piece - (pen - edge)) backward; none where
  // the estimate cannot tell, as for stored().
  std::optional<float> carryPast(float edge) const {
    const double gap = direction_ == Direction::Forward ? edge - pen_ : pen_ - edge;
    const double carry = piece_ - gap;
    const double size = std::fabs(piece_) + std::fabs(gap) + std::fabs(carry);
    return Estimate(carry, size * kSlackForSevenRoundings).single();
  }

 private:
  static Estimate endOf(float pen, double piece, Direction direction) {
    const double end = direction == Direction::Forward ? pen + piece : pen - piece;
    return {end, (std::fabs(piece) + std::fabs(end)) * kSlackForSevenRoundings};
  }

  double piece_;
  Estimate end_;
  double pen_;
  Direction direction_;
};

}  // namespace vortell
