// WeftLayout lays the weft of the rug pick by pick, in rug coordinates
// (inches, top-left corner at (200, 30), y growing downward), and hands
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
#include <cmath>
#include <cstdint>
#include <optional>

#include "plan/PickAdvance.h"
#include "plan/PieceEnd.h"
#include "plan/SegmentList.h"
#include "plan/StripPlan.h"
#include "services/Arithmetic.h"

namespace vortell {

inline constexpr float kRugLeft = 200;
inline constexpr float kRugTop = 30;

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

// sink.fillBox(x1, y1, x2, y2, color) receives each piece, x2 < x1 in a
// right-to-left pick, y2 < y1 always. maxPiecesInPick is the bound of
// PiecesTooShort.
// REQUIRES: list holds 1 to 500 segments.
template <class BoxSink>
LayoutResult layWeft(const WeftGeometry& rug, const SegmentList& list, BoxSink& sink,
                     std::int64_t maxPiecesInPick = kMaxPiecesInPick) {
  const float rightEdge = rug.rightEdge;
  const float thickness = rug.pickThickness;

  // What each strip advances the weft, per inch of strip, and what its
  // pieces add up to counted without sign; with sizes totalling 100 the
  // first is 1.
  Wide sizeTotal = 0;
  Wide sizeMagnitude = 0;
  for (int k = 1; k <= list.count; ++k) {
    sizeTotal += list.sizes[k];
    sizeMagnitude += fabs(Wide(list.sizes[k]));
  }
  const Wide advancePerInch = divide(sizeTotal, 100);
  const Wide spreadPerInch = divide(sizeMagnitude, 100);
  const StripGrowth growth = stripGrowth(rug.firstStripLength, rug.increment);
  const Wide widthMagnitude = fabs(Wide(rug.width));

  LayoutResult result;
  float stripLength = rug.firstStripLength;
  int segmentIndex = 0;
  float penX = kRugLeft;
  float pickBottom = rug.bottomEdge;
  float pickTop = storeDifference(pickBottom, thickness);
  bool leftToRight = true;
  result.strips = 1;
  result.picks = 1;

  // Progress of the weft: where the current strip began, whether it has
  // reached an edge since, and the advance of the strips begun in this pick.
  float stripStartPen = penX;
  bool edgeReached = false;
  PickAdvance pickAdvance(advancePerInch, growth);
  pickAdvance.add(stripLength);
  std::int64_t piecesInPick = 0;

  // The double estimate of every piece of the current strip, worked out at
  // the strip's start: the same for each piece wherever it begins.
  std::array<double, kMaxSegments + 1> roughPieces{};
  const auto estimatePieces = [&]() {
    for (int k = 1; k <= list.count; ++k) {
      roughPieces[k] = PieceEnd::roughPiece(list.sizes[k], stripLength);
    }
  };
  estimatePieces();

  // A strip's advance, length * advancePerInch, has the sign of the double
  // product: neither is ever rounded to zero, for the sizes are singles.
  const auto roughAdvancePerInch = static_cast<double>(advancePerInch);
  const auto stripCannotAdvance = [&](float length) {
    return length * roughAdvancePerInch <= 0 && growth.step() * advancePerInch <= 0;
  };
  // Whether the strips begun in this pick carry the weft more than eight
  // times across it. The double limit lies within 2^-51 of its size of the
  // extended one; a slack of 2^-49 of it, with the advance's own bound,
  // settles all but a near tie.
  const auto roughSpread = static_cast<double>(spreadPerInch);
  const auto carriesTooFar = [&]() {
    const double roughLimit = 8 * (std::fabs(rug.width) + std::fabs(stripLength * roughSpread));
    if (const std::optional<bool> settled = pickAdvance.above(roughLimit, roughLimit * 0x1p-49)) {
      return *settled;
    }
    return pickAdvance.exact() > 8 * (widthMagnitude + fabs(stripLength * spreadPerInch));
  };
  const auto stop = [&](LayoutEnd end) {
    result.end = end;
    result.lastStripLength = stripLength;
    return result;
  };

  if (Wide(pickBottom) - thickness >= kRugTop && !(pickTop < pickBottom)) {
    return stop(LayoutEnd::PicksCannotRise);
  }
  if (stripCannotAdvance(stripLength)) {
    return stop(LayoutEnd::StripsCannotFill);
  }

  // A new pick above the one just filled; false when it would not be above.
  const auto nextPick = [&]() {
    if (!(pickTop < pickBottom)) {
      return false;
    }
    pickBottom = pickTop;
    pickTop = storeDifference(pickBottom, thickness);
    ++result.picks;
    edgeReached = true;
    pickAdvance.restart();
    piecesInPick = 0;
    return true;
  };

  // The pieces that follow one another in the strip and end inside the
  // pick, each settled by the estimate: the common path. It stops at the
  // strip's end, at the piece that would take the pick past
  // maxPiecesInPick, and at the first piece it cannot settle, which the
  // rule below lays.
  const auto layInside = [&]<bool kForward>() {
    const float edge = kForward ? rightEdge : kRugLeft;
    const std::int64_t room = maxPiecesInPick - piecesInPick;
    const int last =
        room < list.count - segmentIndex ? segmentIndex + static_cast<int>(room) : list.count;
    const float bottom = pickBottom;
    const float top = pickTop;
    int k = segmentIndex;
    float pen = penX;
    while (k < last) {
      const float end = PieceEnd(pen, roughPieces[k + 1], kForward).storedShortOf(edge);
      if (std::isnan(end)) {
        break;
      }
      ++k;
      sink.fillBox(pen, bottom, end, top, list.colors[k]);
      pen = end;
    }
    piecesInPick += k - segmentIndex;
    segmentIndex = k;
    penX = pen;
  };

  for (;;) {
    if (leftToRight) {
      layInside.template operator()<true>();
    } else {
      layInside.template operator()<false>();
    }
    if (segmentIndex == list.count) {
      const float previousLength = stripLength;
      stripLength = growStrip(growth, stripLength);
      estimatePieces();
      segmentIndex = 1;
      ++result.strips;
      pickAdvance.add(stripLength);
      const bool repeatsStrip =
          !edgeReached && penX == stripStartPen && stripLength == previousLength;
      if (repeatsStrip || stripCannotAdvance(stripLength) || carriesTooFar()) {
        return stop(LayoutEnd::StripsCannotFill);
      }
      stripStartPen = penX;
      edgeReached = false;
    } else {
      ++segmentIndex;
    }
    if (++piecesInPick > maxPiecesInPick) {
      return stop(LayoutEnd::PiecesTooShort);
    }

    const float size = list.sizes[segmentIndex];
    const float color = list.colors[segmentIndex];
    // The piece and where it ends, as the rule has them; most ends are
    // settled by the double estimate, which gives the same answers.
    const auto piece = [&]() { return divide(Wide(size) * stripLength, 100); };
    const PieceEnd quick(penX, roughPieces[segmentIndex], leftToRight);

    if (leftToRight) {
      const std::optional<bool> passes = quick.above(rightEdge);
      if (passes ? *passes : piece() + penX > rightEdge) {
        sink.fillBox(penX, pickBottom, rightEdge, pickTop, color);
        const std::optional<float> settledCarry = quick.carryPast(rightEdge);
        const float carry =
            settledCarry ? *settledCarry : store(piece() - (Wide(rightEdge) - penX));
        if (differenceBelow(pickBottom, thickness, kRugTop)) {
          break;
        }
        if (!nextPick()) {
          return stop(LayoutEnd::PicksCannotRise);
        }
        penX = rightEdge;
        const float end = storeDifference(penX, carry);
        sink.fillBox(penX, pickBottom, end, pickTop, color);
        penX = end;
        leftToRight = false;
      } else {
        const std::optional<float> stored = quick.stored();
        const float end = stored ? *stored : store(piece() + penX);
        sink.fillBox(penX, pickBottom, end, pickTop, color);
        penX = end;
      }
    } else {
      const std::optional<bool> passes = quick.below(kRugLeft);
      if (passes ? *passes : Wide(penX) - piece() < kRugLeft) {
        sink.fillBox(penX, pickBottom, kRugLeft, pickTop, color);
        const std::optional<float> settledCarry = quick.carryPast(kRugLeft);
        const float carry = settledCarry ? *settledCarry : store(piece() - (Wide(penX) - kRugLeft));
        if (differenceBelow(pickBottom, thickness, kRugTop)) {
          break;
        }
        if (!nextPick()) {
          return stop(LayoutEnd::PicksCannotRise);
        }
        penX = kRugLeft;
        const float end = storeSum(penX, carry);
        sink.fillBox(penX, pickBottom, end, pickTop, color);
        penX = end;
        leftToRight = true;
      } else {
        const std::optional<float> stored = quick.stored();
        const float end = stored ? *stored : store(Wide(penX) - piece());
        sink.fillBox(penX, pickBottom, end, pickTop, color);
        penX = end;
      }
    }
  }
  return stop(LayoutEnd::Top);
}

}  // namespace vortell
