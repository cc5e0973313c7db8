// DesignFolder makes the folder of a design named on the command line (a
// file manager's "Open With") the working folder, so that the program plans
// it as if started there: the name is a file called vortell.txt, or a
// folder that holds the design.
#pragma once

#include <string>

namespace vortell {

// Enters the folder of the design at path; returns what is wrong, in plain
// words that begin with the name ("rugs/a.txt: ..."), or nothing once the
// working folder is the design's.
std::string enterDesignFolder(const std::string& path);

}  // namespace vortell
