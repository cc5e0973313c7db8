// DesignPlanning plans the design in a file as a run plans it, with no
// window: the file read by the run's own load, the strip schedule, and the
// picture drawn on a screen that is shown nowhere, so that every way the
// run could end over the design (a fault reading it, a refusal, a plan that
// cannot be made) is met here too, and said in plain words (see
// CommandMessages). The command line writes its files from the plan; the
// web page keeps an opened file only when it plans.
#pragma once

#include <functional>
#include <string>

#include "design/ParameterFile.h"
#include "design/RugDesign.h"
#include "plan/StripPlan.h"
#include "platform/Platform.h"

namespace vortell {

// What a planned design hands on; every part lives while the use runs.
struct PlannedDesign {
  const RugDesign& design;
  const StripPlan& plan;
  const Framebuffer& picture;
  const ParameterFile& file;  // still holding the design file it loaded
};

// Plans the design in designFile and gives it to use. Returns what went
// wrong instead, explained ("the file ends before its 18th line; a design
// has 18 (Input past end of file)"), or empty when use ran. A FatalError or
// a lack of memory in use counts as one of the plan's; other exceptions
// travel on. finished hears the record from which the load finished a save
// that was cut short, if it did.
std::string planDesignFile(
    const std::string& designFile, const std::function<void(const PlannedDesign&)>& use,
    const std::function<void(const std::string& record)>& finished = [](const std::string&) {});

}  // namespace vortell
