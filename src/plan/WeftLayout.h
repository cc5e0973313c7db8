// WeftLayout lays the weft of the rug pick by pick, in rug coordinates
// (inches, top-left corner at (kRugLeft, kRugTop) = (200, 30), y growing
// downward), and hands
// every piece of weft to a sink as a filled box. It draws nothing itself:
// the weft picture passes a RugViewport, tests pass a recorder.
//
// The weft starts at the bottom-left corner, left to right, with segment 1
// of strip 1. Each segment's piece is laid in the current pick; a piece that
// passes an edge is cut there and its remainder (the carry) goes into the
// next pick, one pick thickness higher, in the other direction. Each strip
// is the one before grown by growStrip. The layout ends when a segment
// passes an edge and the pick just filled reaches above the top edge.
//
// Every box corner is a single, as the picture stores it; the fit tests and
// the top test compare the unrounded sums and differences.
//
// A design whose weft could never reach the top ends the layout early,
// before anything more is drawn:
// - PicksCannotRise: a new pick would not lie above the one before (picks
//   per inch below 0, or a pick too thin to move the pick position at all);
// - StripsCannotFill: the strips lay no weft and never will (every segment
//   0, or a strip length of 0 or below that does not grow); or a strip
//   begins exactly where and as the one before began, with no edge reached
//   between (pieces too short to move the pen position); or the strips begun
//   in one pick would carry the weft more than eight times across it;
// - PiecesTooShort: one pick takes more than kMaxPiecesInPick pieces.
#pragma once

#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <optional>

#include "plan/PickAdvance.h"
#include "plan/PieceEnd.h"
#include "plan/RugFrame.h"
#include "plan/SegmentList.h"
#include "plan/StripPlan.h"
#include "services/Arithmetic.h"
#include "services/Estimate.h"

namespace vortell {

struct WeftGeometry {
  float rightEdge = 0;   // 200 + width
  float bottomEdge = 0;  // length + 30
  float width = 0;
  float pickThickness = 0;
  float firstStripLength = 0;
  float increment = 0;
};

// The rug's geometry as the picture lays it: the right edge 200 + width and
// the bottom edge length + 30, each stored as a single.
inline WeftGeometry weftGeometry(const RugDesign& design, const StripPlan& plan) {
  WeftGeometry rug;
  rug.rightEdge = store(kRugLeft + Wide(design.width));
  rug.bottomEdge = store(Wide(design.length) + kRugTop);
  rug.width = design.width;
  rug.pickThickness = plan.pickThickness;
  rug.firstStripLength = plan.firstStripLength;
  rug.increment = design.increment;
  return rug;
}

enum class LayoutEnd : std::uint8_t { Top, PicksCannotRise, StripsCannotFill, PiecesTooShort };

// A pick that takes more pieces than this shows the weaver no progress: a
// rug at most 32767 pixels wide (wider, its outline overflows) fills at less
// than a two-thousandth of a pixel per piece, and laying that many pieces
// takes several seconds even where each is a box one pixel wide. An ordinary
// pick takes a few dozen pieces; a pick of the shortest strips with 500
// segments some tens of thousands.
inline constexpr std::int64_t kMaxPiecesInPick = std::int64_t{1} << 26;

struct LayoutResult {
  LayoutEnd end = LayoutEnd::Top;
  float lastStripLength = 0;  // the strip being laid when the layout ended
  std::int64_t strips = 0;    // strips begun
  std::int64_t picks = 0;     // picks begun
};

// WeftLayout lays the weft of one rug into a sink, in the steps a weaver
// names: begin the first pick, lay the pieces that end inside the pick, lay
// a piece that may pass an edge, carry it over the edge into a new pick,
// begin the next strip, and test whether the pick just filled reaches above
// the top. sink.fillBox(x1, y1, x2, y2, color) receives each piece, x2 < x1
// in a right-to-left pick, y2 < y1 always. maxPiecesInPick is the bound of
// PiecesTooShort.
// REQUIRES: list holds 1 to 500 segments; rug, list and sink outlive the
// layout. Lay once.
//
// Every step is inlined into lay(), and lay() into layWeft: the layout's
// state then lives in registers, where no box handed to the sink can touch
// it, rather than in an object the sink's stores might alias.
template <class BoxSink>
class WeftLayout {
 public:
  WeftLayout(const WeftGeometry& rug, const SegmentList& list, BoxSink& sink,
             std::int64_t maxPiecesInPick)
      : rug_(rug),
        list_(list),
        sink_(sink),
        maxPiecesInPick_(maxPiecesInPick),
        advancePerInch_(advancePerInch(list)),
        growth_(stripGrowth(rug.firstStripLength, rug.increment)),
        pickAdvance_(advancePerInch_, growth_),
        roughAdvancePerInch_(static_cast<double>(advancePerInch_)),
        spreadPerInch_(spreadPerInch(list)),
        roughSpread_(static_cast<double>(spreadPerInch_)),
        widthMagnitude_(fabs(Wide(rug.width))),
        stripLength_(rug.firstStripLength),
        pickBottom_(rug.bottomEdge),
        pickTop_(storeDifference(pickBottom_, rug.pickThickness)) {
    assert(list.count >= 1 && list.count <= kMaxSegments);
    result_.strips = 1;
    result_.picks = 1;
    pickAdvance_.add(stripLength_);
    estimatePieces();
  }
  WeftLayout(const WeftLayout&) = delete;
  WeftLayout& operator=(const WeftLayout&) = delete;

  [[gnu::always_inline]] LayoutResult lay() {
    if (Wide(pickBottom_) - rug_.pickThickness >= kRugTop && !(pickTop_ < pickBottom_)) {
      endAs(LayoutEnd::PicksCannotRise);
      return finished();
    }
    if (stripCannotAdvance(stripLength_)) {
      endAs(LayoutEnd::StripsCannotFill);
      return finished();
    }
    for (;;) {
      if (direction_ == Direction::Forward) {
        layPiecesInside<Direction::Forward>();
      } else {
        layPiecesInside<Direction::Backward>();
      }
      if (!takeNextSegment() || !layPiece()) {
        return finished();
      }
    }
  }

 private:
  // What each strip advances the weft per inch of strip, and what its pieces
  // add up to per inch counted without sign; with sizes totalling 100 the
  // first is 1.
  static Wide advancePerInch(const SegmentList& list) {
    Wide total = 0;
    for (int k = 1; k <= list.count; ++k) {
      total += list.sizes[k];
    }
    return divide(total, 100);
  }
  static Wide spreadPerInch(const SegmentList& list) {
    Wide magnitude = 0;
    for (int k = 1; k <= list.count; ++k) {
      magnitude += fabs(Wide(list.sizes[k]));
    }
    return divide(magnitude, 100);
  }

  // The double estimate of every piece of the current strip, worked out at
  // the strip's start: the same for each piece wherever it begins.
  [[gnu::always_inline]] void estimatePieces() {
    for (int k = 1; k <= list_.count; ++k) {
      roughPieces_[k] = PieceEnd::roughPiece(list_.sizes[k], stripLength_);
    }
  }

  // A strip's advance, length * advancePerInch, has the sign of the double
  // product: neither is ever rounded to zero, for the sizes are singles.
  [[gnu::always_inline]] bool stripCannotAdvance(float length) const {
    return length * roughAdvancePerInch_ <= 0 && growth_.step() * advancePerInch_ <= 0;
  }

  // Whether the strips begun in this pick carry the weft more than eight
  // times across it. The double limit rounds three times (the spread to
  // double, the product and the sum) and counts the whole limit, with room
  // to spare.
  [[gnu::always_inline]] bool carriesTooFar() {
    const double roughLimit = 8 * (std::fabs(rug_.width) + std::fabs(stripLength_ * roughSpread_));
    const Estimate limit(roughLimit, roughLimit * kSlackForSevenRoundings);
    if (const std::optional<bool> settled = pickAdvance_.above(limit)) {
      return *settled;
    }
    return pickAdvance_.exact() > 8 * (widthMagnitude_ + fabs(stripLength_ * spreadPerInch_));
  }

  // The layout ends as end; false, for the step that ends it to return.
  [[gnu::always_inline]] bool endAs(LayoutEnd end) {
    result_.end = end;
    return false;
  }
  [[gnu::always_inline]] LayoutResult finished() {
    result_.lastStripLength = stripLength_;
    return result_;
  }

  float edgeAhead() const { return direction_ == Direction::Forward ? rug_.rightEdge : kRugLeft; }

  // The pieces that follow one another in the strip and end inside the
  // pick, each settled by the estimate: the common path. It stops at the
  // strip's end, at the piece that would take the pick past
  // maxPiecesInPick, and at the first piece it cannot settle, which
  // layPiece lays.
  template <Direction kDirection>
  [[gnu::always_inline]] void layPiecesInside() {
    const float edge = kDirection == Direction::Forward ? rug_.rightEdge : kRugLeft;
    const std::int64_t room = maxPiecesInPick_ - piecesInPick_;
    const int count = list_.count;
    const int last = room < count - segmentIndex_ ? segmentIndex_ + static_cast<int>(room) : count;
    const float bottom = pickBottom_;
    const float top = pickTop_;
    const double* const roughPieces = roughPieces_.data();
    const float* const colors = list_.colors.data();
    int k = segmentIndex_;
    float pen = penX_;
    while (k < last) {
      const float end = PieceEnd(pen, roughPieces[k + 1], kDirection).storedShortOf(edge);
      if (std::isnan(end)) {
        break;
      }
      ++k;
      sink_.fillBox(pen, bottom, end, top, colors[k]);
      pen = end;
    }
    piecesInPick_ += k - segmentIndex_;
    segmentIndex_ = k;
    penX_ = pen;
  }

  // The segment whose piece comes next: the next of the strip, or the first
  // of the next strip. Ends the layout where the strips cannot fill the rug
  // or the pick would take too many pieces (false).
  [[gnu::always_inline]] bool takeNextSegment() {
    if (segmentIndex_ == list_.count) {
      if (!beginNextStrip()) {
        return endAs(LayoutEnd::StripsCannotFill);
      }
    } else {
      ++segmentIndex_;
    }
    if (++piecesInPick_ > maxPiecesInPick_) {
      return endAs(LayoutEnd::PiecesTooShort);
    }
    return true;
  }

  // The next strip, grown from the one before; false where it repeats the
  // one before, cannot advance the weft, or carries it too far.
  [[gnu::always_inline]] bool beginNextStrip() {
    const float previousLength = stripLength_;
    stripLength_ = growStrip(growth_, stripLength_);
    estimatePieces();
    segmentIndex_ = 1;
    ++result_.strips;
    pickAdvance_.add(stripLength_);
    const bool repeatsStrip =
        !edgeReached_ && penX_ == stripStartPen_ && stripLength_ == previousLength;
    if (repeatsStrip || stripCannotAdvance(stripLength_) || carriesTooFar()) {
      return false;
    }
    stripStartPen_ = penX_;
    edgeReached_ = false;
    return true;
  }

  // The piece of the current segment and where it ends, as the rule has
  // them; the piece's estimate settles most ends, with the same answers.
  Wide exactPiece() const { return divide(Wide(list_.sizes[segmentIndex_]) * stripLength_, 100); }
  Wide exactEnd() const {
    return direction_ == Direction::Forward ? exactPiece() + penX_ : Wide(penX_) - exactPiece();
  }
  // What the piece carries past edge: the piece less the gap to the edge.
  Wide exactCarry(float edge) const {
    return exactPiece() -
           (direction_ == Direction::Forward ? Wide(edge) - penX_ : Wide(penX_) - edge);
  }

  // Whether the current piece passes edge, the edge ahead.
  [[gnu::always_inline]] bool passesEdge(const PieceEnd& quick, float edge) const {
    const Estimate& end = quick.end();
    if (direction_ == Direction::Forward) {
      if (end.surelyAbove(edge)) {
        return true;
      }
      return !end.surelyNotAbove(edge) && exactEnd() > edge;
    }
    if (end.surelyBelow(edge)) {
      return true;
    }
    return !end.surelyNotBelow(edge) && exactEnd() < edge;
  }

  // The piece of the current segment, wherever it ends: inside the pick, or
  // past its edge and carried over. Ends the layout (false) at the top, or where the
  // next pick would not rise.
  [[gnu::always_inline]] bool layPiece() {
    assert(segmentIndex_ >= 1 && segmentIndex_ <= list_.count);
    const float color = list_.colors[segmentIndex_];
    const PieceEnd quick(penX_, roughPieces_[segmentIndex_], direction_);
    const float edge = edgeAhead();
    if (passesEdge(quick, edge)) {
      sink_.fillBox(penX_, pickBottom_, edge, pickTop_, color);
      return carryOverEdge(quick, edge, color);
    }
    const std::optional<float> stored = quick.stored();
    const float end = stored ? *stored : store(exactEnd());
    sink_.fillBox(penX_, pickBottom_, end, pickTop_, color);
    penX_ = end;
    return true;
  }

  // What is left of a piece that passed edge goes into a new pick, laid
  // from the edge the other way; unless the pick just filled reaches above
  // the top, which ends the layout.
  [[gnu::always_inline]] bool carryOverEdge(const PieceEnd& quick, float edge, float color) {
    const std::optional<float> settledCarry = quick.carryPast(edge);
    const float carry = settledCarry ? *settledCarry : store(exactCarry(edge));
    if (reachesTop()) {
      return endAs(LayoutEnd::Top);
    }
    if (!startPick()) {
      return endAs(LayoutEnd::PicksCannotRise);
    }
    penX_ = edge;
    const float end =
        direction_ == Direction::Forward ? storeDifference(penX_, carry) : storeSum(penX_, carry);
    sink_.fillBox(penX_, pickBottom_, end, pickTop_, color);
    penX_ = end;
    direction_ = direction_ == Direction::Forward ? Direction::Backward : Direction::Forward;
    return true;
  }

  // The top test: whether the pick just filled reaches above the top edge,
  // its bottom less a pick thickness, unrounded, above it.
  bool reachesTop() const { return differenceBelow(pickBottom_, rug_.pickThickness, kRugTop); }

  // A new pick above the one just filled; false when it would not be above.
  [[gnu::always_inline]] bool startPick() {
    if (!(pickTop_ < pickBottom_)) {
      return false;
    }
    pickBottom_ = pickTop_;
    pickTop_ = storeDifference(pickBottom_, rug_.pickThickness);
    ++result_.picks;
    edgeReached_ = true;
    pickAdvance_.restart();
    piecesInPick_ = 0;
    return true;
  }

  const WeftGeometry& rug_;
  const SegmentList& list_;
  BoxSink& sink_;
  const std::int64_t maxPiecesInPick_;
  const Wide advancePerInch_;
  const StripGrowth growth_;
  PickAdvance pickAdvance_;  // of the strips begun in this pick
  const double roughAdvancePerInch_;
  const Wide spreadPerInch_;
  const double roughSpread_;
  const Wide widthMagnitude_;

  LayoutResult result_;
  float stripLength_;
  int segmentIndex_ = 0;
  float penX_ = kRugLeft;
  float pickBottom_;
  float pickTop_;
  Direction direction_ = Direction::Forward;
  // Where the current strip began, and whether the weft has reached an edge
  // since.
  float stripStartPen_ = kRugLeft;
  bool edgeReached_ = false;
  std::int64_t piecesInPick_ = 0;
  std::array<double, kMaxSegments + 1> roughPieces_{};
};

// Lays the weft of one rug into sink (see WeftLayout).
// REQUIRES: list holds 1 to 500 segments.
template <class BoxSink>
LayoutResult layWeft(const WeftGeometry& rug, const SegmentList& list, BoxSink& sink,
                     std::int64_t maxPiecesInPick = kMaxPiecesInPick) {
  return WeftLayout<BoxSink>(rug, list, sink, maxPiecesInPick).lay();
}

}  // namespace vortell
