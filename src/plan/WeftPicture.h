// WeftPicture draws the woven rug on the right of the graphics screen, pick
// by pick from the bottom edge upward, so that the weaver sees where the
// colour segments of successive strips fall. It clears the screen, draws the
// rug's outline in the foreground colour, finds the longest strip, halves a
// working copy of the segment list until every segment of that strip fits
// the width, and lays the weft (WeftLayout) through a RugViewport.
//
// The picture fills in the plan's longestStripLength and lastStripLength;
// the design is only read. It may end the program: "ERROR: BETWEEN #95 AND
// #96" from findLongestStrip, and for a design whose weft could never reach
// the top of the rug, after clearing the screen and a beep, one of
// "ERROR: PICKS CANNOT REACH THE TOP OF THE RUG",
// "ERROR: STRIPS CANNOT FILL A PICK" and
// "ERROR: PIECES TOO SHORT TO FILL A PICK", followed by the normal end.
// Drawing faults ("Division by zero" for a rug of length 0, "Overflow" for a
// rug far wider than long) end it through FatalError, and so does a segment
// count that is not a whole number from 1 to 500 ("Illegal function call").
#pragma once

#include <string_view>

#include "design/RugDesign.h"
#include "plan/StripPlan.h"

namespace vortell {

class Console;
class GraphicsScreen;

inline constexpr std::string_view kPicksCannotRiseMessage =
    "ERROR: PICKS CANNOT REACH THE TOP OF THE RUG";
inline constexpr std::string_view kStripsCannotFillMessage = "ERROR: STRIPS CANNOT FILL A PICK";
inline constexpr std::string_view kPiecesTooShortMessage = "ERROR: PIECES TOO SHORT TO FILL A PICK";

// plan must hold the figures of planStrips for this design.
void drawWeftPicture(const RugDesign& design, StripPlan& plan, Console& console,
                     GraphicsScreen& screen);

}  // namespace vortell
