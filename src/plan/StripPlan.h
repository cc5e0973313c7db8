// StripPlan is the strip schedule of one run, and the rules that build it.
// A plain value, all zero until planStrips and the weft picture fill it.
#pragma once

#include "design/RugDesign.h"

namespace vortell {

class Console;

struct StripPlan {
  float firstStripLength = 0;    // inches
  float totalWeftLength = 0;     // inches of strip the rug consumes
  float stripCount = 0;          // whole number, 2 to 9999
  float bannerLength = 0;        // inches
  float pickThickness = 0;       // inches
  float longestStripLength = 0;  // set by the weft picture
  float lastStripLength = 0;     // set by the weft picture
};

// The next strip: single((firstStripLength * increment) / 100 + previous).
float growStrip(float firstStripLength, float increment, float previous);

// Fills the first five fields. When the count would pass 9999 it beeps,
// prints "error before #22" at the cursor and ends the program normally.
StripPlan planStrips(const RugDesign& design, Console& console);

// The length of the longest strip the segments must fit into (increment not
// 0). When the series runs past 9999 passes it clears the screen, beeps,
// prints "ERROR: BETWEEN #95 AND #96" and ends the program normally.
float findLongestStrip(const RugDesign& design, const StripPlan& plan, Console& console);

}  // namespace vortell
