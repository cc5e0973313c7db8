// CuttingList is what the weaver cuts and sews: every strip of the schedule
// with its length, and in every strip the design's colour segments in order,
// each with the mark where it begins (measured from the strip's start) and
// its length; and the fabric each palette colour takes over all strips.
//
// The strips are the schedule's: strip 1 is firstStripLength, each next one
// is growStrip of the one before, as the picture lays them, and there are
// stripCount of them. A segment's length is the picture's piece,
// (size * strip length) / 100, stored as a single; its mark is the unrounded
// sum of the pieces before it, stored as a single, so the mark after the
// last segment is the strip's length. A colour's fabric is the unrounded sum
// of its pieces over all strips, stored once. Colours are the palette
// colours the picture draws the segments in.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <vector>

#include "design/RugDesign.h"
#include "plan/StripPlan.h"

namespace vortell {

inline constexpr int kPaletteColors = 16;

struct CutSegment {
  float start = 0;   // inches from the strip's start
  float length = 0;  // inches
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
  std::vector<float> stripLengths;                             // strip n at index n - 1
  std::vector<CutSegment> segments;  // segmentCount per strip, strip by strip
  std::array<ColorFabric, kPaletteColors> fabric{};
  float totalLength = 0;  // inches: all strips, unrounded sum stored once
  float totalArea = 0;    // square inches at the strip width

  int stripCount() const { return static_cast<int>(stripLengths.size()); }
  // REQUIRES: 1 <= strip <= stripCount(), 1 <= k <= segmentCount.
  const CutSegment& segment(int strip, int k) const {
    assert(strip >= 1 && strip <= stripCount() && k >= 1 && k <= segmentCount);
    return segments[static_cast<std::size_t>(strip - 1) * static_cast<std::size_t>(segmentCount) +
                    static_cast<std::size_t>(k - 1)];
  }
};

// REQUIRES: plan holds the figures of planStrips for this design. The
// segment count must be a whole number from 1 to 500 ("Illegal function
// call" otherwise); a colour beyond -32768..32767 is "Overflow", as in the
// picture.
CuttingList cuttingListOf(const RugDesign& design, const StripPlan& plan);

// Lengths in the weaver's other units, each stored as a single.
float inchesToYards(float inches);
float inchesToCentimetres(float inches);
float inchesToMetres(float inches);
float squareInchesToSquareYards(float squareInches);
float squareInchesToSquareMetres(float squareInches);

}  // namespace vortell
