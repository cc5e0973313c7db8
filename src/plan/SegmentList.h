// SegmentList is the working copy of a design's colour segments that the
// weft picture lays, entries 1 to count of the two tables (entry 0 unused),
// with the same capacity of 500 segments as the design. The picture halves
// this copy, never the design itself, so the design leaves the picture
// exactly as it was entered.
#pragma once

#include "design/RugDesign.h"

namespace vortell {

struct SegmentList {
  int count = 0;
  SegmentTable sizes{};   // percent of the strip length
  SegmentTable colors{};  // colour numbers, rounded when drawn
};

// A copy of the design's segments. The design's segmentCount must be a whole
// number from 1 to 500 (the file reader and the editor accept no other);
// anything else is "Illegal function call".
SegmentList segmentListOf(const RugDesign& design);

// Halving: while some segment of a strip of longestStripLength would be
// longer than width (equal is accepted), every segment becomes two adjacent
// segments of half its size and the same colour. Stops, leaving the list as
// it is, when another halving would take it past 500 segments; the pieces
// that still do not fit are then drawn in full and clipped at the screen
// border. Returns whether every segment fits.
bool fitSegments(SegmentList& list, float longestStripLength, float width);

}  // namespace vortell
