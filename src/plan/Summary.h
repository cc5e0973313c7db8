// Summary prints the design and the fabric it needs on the left of the
// screen, beside the finished weft picture: the rug's size and density, the
// first strip's ratio, the increment and the range of strip lengths, the
// segment list as entered, and the number of strips with the banner to cut
// them from. Everything is printed in text colour 14 at fixed rows and
// columns; the design and the plan are only read.
#pragma once

#include "design/RugDesign.h"
#include "plan/StripPlan.h"

namespace vortell {

class Console;

// single(floor(x * 100) / 100): x cut down to hundredths, with every step
// but the last unrounded. 67.94987 gives 67.94.
float hundredthsDown(float x);

// plan must have been through the weft picture (lastStripLength).
void printSummary(const RugDesign& design, const StripPlan& plan, Console& console);

}  // namespace vortell
