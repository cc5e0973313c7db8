#include "plan/Summary.h"

#include <cmath>

#include "services/Arithmetic.h"
#include "services/Console.h"

namespace vortell {

namespace {

constexpr int kSummaryColor = 14;

// Entries 1 to segmentCount of a table, each as a printed number; a count
// that is not whole stops at the last whole index below it.
void writeNumbers(Console& console, const SegmentTable& table, float count) {
  for (int i = 1; i <= kMaxSegments && static_cast<float>(i) <= count; ++i) {
    console.writeNumber(table[i]);
  }
}

}  // namespace

float hundredthsDown(float x) { return store(divide(floor(Wide(x) * 100), 100)); }

void printSummary(const RugDesign& design, const StripPlan& plan, Console& console) {
  console.setColor(kSummaryColor);

  console.moveTo(8, 2);
  console.writeText("Strip length is");
  console.writeNumber(design.ratio);
  console.writeText("times ", true);
  console.moveTo(9, 2);
  console.writeText("         rug width", true);

  const bool growing = design.increment > 0;
  console.moveTo(11, 2);
  if (growing) {
    console.writeText("Vortell =");
    console.writeNumber(design.increment, true);
  } else {
    console.writeText("No Vortell requested", true);
  }
  if (growing) {
    console.moveTo(13, 2);
    console.writeText("Rag strips increase from ", true);
    console.moveTo(14, 2);
    console.writeNumber(hundredthsDown(plan.firstStripLength));
    console.writeText("inches to");
    console.writeNumber(hundredthsDown(plan.lastStripLength));
    console.writeText("inches", true);
  }

  console.moveTo(5, 2);
  console.writeText("Rug is");
  console.writeNumber(design.length);
  console.writeText("by");
  console.writeNumber(design.width);
  console.writeText("inches", true);
  console.moveTo(6, 2);
  console.writeText("    with");
  console.writeNumber(design.picksPerInch);
  console.writeText("picks/inch", true);

  console.moveTo(17, 2);
  console.writeNumber(design.segmentCount);
  console.writeText("color segments in each strip", true);
  console.moveTo(18, 2);
  console.writeText("Lengths (as percentages):  ", true);
  console.writeText("          ");
  writeNumbers(console, design.segmentSizes, design.segmentCount);
  console.moveTo(20, 2);
  console.writeText(" Colors:  ");
  writeNumbers(console, design.segmentColors, design.segmentCount);

  console.moveTo(22, 2);
  console.writeText("Fabric requirements:");
  console.writeNumber(plan.stripCount);
  console.writeText("strips", true);
  console.moveTo(23, 4);
  console.writeText("If each strip is");
  console.writeNumber(design.stripWidth);
  console.writeText("inches wide, banner", true);
  console.moveTo(24, 4);
  console.writeText("should be:  Length =");
  console.writeNumber(plan.bannerLength);
  console.writeText("  Width =");
  // The banner holds every strip cut: it is as wide as the longest, the
  // last one laid when strips grow or stay alike, the first when they shrink.
  const float widest = design.increment < 0 ? plan.firstStripLength : plan.lastStripLength;
  console.writeNumber(hundredthsDown(widest), true);
}

}  // namespace vortell
