// WeftPicture draws the woven rug on the right of the graphics screen, pick
// by pick from the bottom edge upward, so that the weaver sees where the
// colour segments of successive strips fall. It clears the screen, draws the
// rug's outline in the foreground colour, finds the longest strip, halves a
// working copy of the segment list until every segment of that strip fits
// the width, and lays the weft (WeftLayout) through a RugViewport.
//
// The picture fills in the plan's longestStripLength and lastStripLength;
// the design is only read. It stops, with what it has drawn left on the
// screen, when findLongestStrip finds no longest strip and when the weft
// could never reach the top of the rug, and says so in its outcome.
// Drawing faults ("Division by zero" for a rug of length 0, "Overflow" for a
// rug far wider than long) end it through FatalError, and so does a segment
// count that is not a whole number from 1 to 500 ("Illegal function call").
#pragma once

#include "design/RugDesign.h"
#include "plan/PlanOutcome.h"
#include "plan/StripPlan.h"

namespace vortell {

class Console;
class GraphicsScreen;

// REQUIRES: plan holds the figures of planStrips for this design.
// Returns Planned, LongestStripUnbounded, PicksCannotRise, StripsCannotFill
// or PiecesTooShort.
PlanOutcome drawWeftPicture(const RugDesign& design, StripPlan& plan, Console& console,
                            GraphicsScreen& screen);

}  // namespace vortell
