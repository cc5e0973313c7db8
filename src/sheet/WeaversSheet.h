// WeaversSheet is the plan on paper, for the cutting table: a first page
// with the design, the fabric requirements as the summary states them, the
// fabric per colour and the plan's picture, then the cutting list over as
// many pages as it needs, every strip with its length and its segments in
// sewing order (colour, length, and the mark where the colour begins). A
// design of more than a dozen segments has them listed once instead (colour
// and percent), and each strip its length, the length of its pieces of each
// percent and a mark every ten segments. Every page names the design and
// carries its page number. Lengths to cut and marks in inches to the eighth
// and in centimetres to the millimetre; yardage in yards and metres, and the
// length of fabric of the given width to buy for each colour. Every text is
// measured with the writer's font and placed or shortened so that none
// runs into another.
#pragma once

#include <string>

#include "design/RugDesign.h"
#include "documents/PageWriter.h"
#include "plan/StripPlan.h"
#include "platform/Platform.h"
#include "sheet/SheetOptions.h"

namespace vortell {

// The document's bytes, drawn by writers from makeWriter (one to measure
// with, one to draw).
// REQUIRES: plan has been through the weft picture for this design, and
// picture is the screen on which that picture stands;
// options.fabricWidth is positive.
std::string weaversSheet(const RugDesign& design, const StripPlan& plan, const Framebuffer& picture,
                         const SheetOptions& options, const PageWriterMaker& makeWriter);

}  // namespace vortell
