// WeaversSheet is the plan on paper, for the cutting table: a first page
// with the design, the fabric requirements as the summary states them, the
// fabric per colour and the plan's picture, then the cutting list over as
// many pages as it needs, every strip with its length and its segments in
// sewing order (colour, length, and the mark where the colour begins). A
// design of more than a dozen segments has them listed once instead (colour
// and percent), and each strip its length, the length of its pieces of each
// percent and a mark every ten segments. Every page names the design (its figures and
// its file) and carries the date it was made and its page number. Lengths to cut and marks in
// inches to the eighth and in centimetres to the millimetre; yardage in yards and metres, and the
// length of fabric of the given width to buy for each colour. Every text is
// measured with the writer's font and placed or shortened so that none
// runs into another.
#pragma once

#include <ctime>
#include <string>

#include "design/RugDesign.h"
#include "documents/PageWriter.h"
#include "plan/StripPlan.h"
#include "platform/Platform.h"
#include "sheet/SheetOptions.h"

namespace vortell {

// Where a sheet comes from, for the head of its pages: the design file's
// name as the weaver knows it ("rugs/vortell.txt"), and the time it was
// made, which the document's information also gives as its creation date.
struct SheetOrigin {
  std::string designFile;
  std::time_t made = 0;
};

// The name of the design file at path for a page's head: the folder it is
// in and its own name, "rugs/vortell.txt", or its own name alone where the
// folder has no name.
std::string designFileLabel(const std::string& path);

// The document's bytes, drawn by writers from makeWriter (one to measure
// with, one to draw).
// REQUIRES: plan has been through the weft picture for this design, and
// picture is the screen on which that picture stands;
// options.fabricWidth is positive.
std::string weaversSheet(const RugDesign& design, const StripPlan& plan, const Framebuffer& picture,
                         const SheetOptions& options, const PageWriterMaker& makeWriter,
                         const SheetOrigin& origin);

}  // namespace vortell
