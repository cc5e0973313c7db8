// DesignCheck tells whether the program would plan with a design file, by
// the very load a run starts with: the file read through the same limits,
// every line and number, the segment count and the sizes totalling 100. A
// page that keeps the design on the weaver's behalf asks it before it lets
// an opened file replace the design it keeps.
#pragma once

#include <string>

#include "design/ParameterFile.h"

namespace vortell {

// Empty when file loads; otherwise the message the program would end the
// run with, exactly as the weaver would see it ("Input past end of file",
// "Segments do not total 100:  correct input file (vortell.txt)", ...).
std::string designRefusal(ParameterFile& file);

}  // namespace vortell
