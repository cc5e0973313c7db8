// CuttingList is what the weaver cuts and sews: every strip of the schedule
// with its length, and in every strip the design's colour segments in order,
// each with the mark where it begins (measured from the strip's start) and
// its length; and the fabric each palette colour takes over all strips.
//
// The strips are the schedule's: strip 1 is firstStripLength, each next one
// is growStrip of the one before, as the picture lays them, and there are
// stripCount of them. A segment's length is the picture's piece,
// (size * strip length) / 100, stored as a single; its mark is the unrounded
// sum of the pieces before it, stored as a single, and the mark after the
// last segment is the strip's length. A piece's rounded length is the
// difference of its rounded marks (SheetText), so that the rounded pieces
// of a strip add up to its rounded length. A colour's fabric is the unrounded sum
// of its pieces over all strips, stored once. Colours are the palette
// colours the picture draws the segments in.
//
// Only the strips' lengths are kept: a strip's segments are worked out when
// they are asked for, so that a list of thousands of strips of hundreds of
// segments each takes no more memory than its strips.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "design/RugDesign.h"
#include "plan/StripPlan.h"
#include "sheet/SheetOptions.h"

namespace vortell {

inline constexpr int kPaletteColors = 16;

struct CutSegment {
  float start = 0;   // inches from the strip's start
  float length = 0;  // inches
  float end = 0;     // the mark after it: the next one's start, or the strip's length
};

struct ColorFabric {
  float length = 0;  // inches of strip over the whole rug
  float area = 0;    // square inches, at the strip width
};

struct CuttingList {
  int segmentCount = 0;
  SegmentTable sizes{};                                        // percent, entries 1 to segmentCount
  SegmentTable colors{};                                       // as entered
  std::array<std::uint8_t, kMaxSegments + 1> paletteColors{};  // as drawn
  std::vector<float> stripLengths;                             // woven, strip n at index n - 1
  std::array<ColorFabric, kPaletteColors> fabric{};
  float totalLength = 0;  // inches: all strips, unrounded sum stored once
  float totalArea = 0;    // square inches at the strip width
  // What cutting adds to the woven lengths: the weft's take-up in the
  // weave, in percent of every piece, and the length one join takes, half
  // of it at each end of every piece.
  float takeUp = 0;
  float joinAllowance = 0;
  // The strips the rug's weft reaches: those after them are spare, cut
  // because the schedule counts at least two strips, though the strips
  // before them hold all the weft the rug takes (a rug its first strip
  // weaves whole).
  int wovenStrips = 0;

  int stripCount() const { return static_cast<int>(stripLengths.size()); }
  // The strip as woven, in the rug. REQUIRES: 1 <= strip <= stripCount().
  float wovenLength(int strip) const { return stripLengths[static_cast<std::size_t>(strip - 1)]; }
  // The strip as cut: woven, with its pieces' take-up and joins.
  // REQUIRES: 1 <= strip <= stripCount().
  float stripLength(int strip) const;
  // Whether cutting adds anything to the woven lengths.
  bool allowed() const;
  // A woven length as cut: with its take-up and joins joins.
  float cut(float woven, int joins) const;
  // The strip's segments in sewing order, entry k - 1 for segment k.
  // REQUIRES: 1 <= strip <= stripCount().
  void segmentsOf(int strip, std::vector<CutSegment>& segments) const;
  // One segment of a strip (its mark sums the segments before it).
  // REQUIRES: 1 <= strip <= stripCount(), 1 <= k <= segmentCount.
  CutSegment segment(int strip, int k) const;
  // The longest strip cut: the last when strips grow, the first when they
  // shrink. REQUIRES: stripCount() >= 1.
  float longestStrip() const;
  // The length of the shortest piece any strip has, near enough to tell
  // whether some piece is under a step or too short to sew.
  // REQUIRES: stripCount() >= 1.
  double shortestPiece() const;
};

// REQUIRES: plan holds the figures of planStrips for this design. The
// segment count must be a whole number from 1 to 500 ("Illegal function
// call" otherwise); a colour beyond -32768..32767 is "Overflow", as in the
// picture.
CuttingList cuttingListOf(const RugDesign& design, const StripPlan& plan,
                          const SheetOptions& options = {});

// Inches as centimetres, stored as a single.
float inchesToCentimetres(float inches);

}  // namespace vortell
