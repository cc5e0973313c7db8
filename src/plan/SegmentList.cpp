/*
 * Builds a working list of segments and doubles it in place until no segment is longer than the
 * width or the tables have no room. segmentListOf supplies the list that fitSegments then changes.
 * Each round tests the list as a whole and halves every segment, even those that already fit.
 */
#include "plan/SegmentList.h"

#include <cstddef>

#include "services/Arithmetic.h"
#include "services/FatalError.h"

namespace vortell {

namespace {

bool everySegmentFits(const SegmentList& list, float longestStripLength, float width) {
  for (int k = 1; k <= list.count; ++k) {
    // Sizes are percentages: 50 of a 90 inch strip is 45 inches, which still fits a width of 45.
    if (divide(Wide(list.sizes[k]) * longestStripLength, 100) > width) {
      return false;
    }
  }
  return true;
}

// Each segment k becomes segments 2k-1 and 2k. Walking from the end keeps
// every entry that is still to be read.
void halve(SegmentList& list) {
  // With two segments, entry 2 moves to 3 and 4 before entry 1 overwrites it.
  for (int k = list.count; k >= 1; --k) {
    const float half = store(divide(list.sizes[k], 2));
    const float color = list.colors[k];
    const std::size_t second = 2 * static_cast<std::size_t>(k);
    list.sizes[second - 1] = half;
    list.sizes[second] = half;
    list.colors[second - 1] = color;
    list.colors[second] = color;
  }
  list.count *= 2;
}

}  // namespace

SegmentList segmentListOf(const RugDesign& design) {
  const float count = design.segmentCount;
  if (!isSegmentCount(count)) {
    throw FatalError(ErrorCode::IllegalFunctionCall);
  }
  SegmentList list;
  list.count = static_cast<int>(count);
  for (int i = 1; i <= list.count; ++i) {
    list.sizes[i] = design.segmentSizes[i];
    list.colors[i] = design.segmentColors[i];
  }
  return list;
}

bool fitSegments(SegmentList& list, float longestStripLength, float width) {
  while (!everySegmentFits(list, longestStripLength, width)) {
    // 250 segments may still become 500, but 251 may not. Halvings already made stay in the list.
    if (list.count * 2 > kMaxSegments) {
      return false;
    }
    halve(list);
  }
  return true;
}

}  // namespace vortell
