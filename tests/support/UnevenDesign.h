// A design of the example's rug with count colour segments of uneven sizes
// that total 100 exactly: sizes of one to three times a power of two, and
// the rest in the last segment, so that rounding differs from piece to
// piece along a strip.
#pragma once

#include "design/RugDesign.h"
#include "support/ExampleDesign.h"

namespace vortell::test {

inline RugDesign unevenDesign(int count) {
  RugDesign design = exampleDesign();
  design.segmentCount = static_cast<float>(count);
  float unit = 16;
  while (count > 1 && 3 * unit * static_cast<float>(count - 1) > 90) {
    unit /= 2;
  }
  float total = 0;
  for (int k = 1; k < count; ++k) {
    design.segmentSizes[k] = unit * static_cast<float>(k % 3 + 1);
    design.segmentColors[k] = static_cast<float>(k % 16);
    total += design.segmentSizes[k];
  }
  design.segmentSizes[count] = 100 - total;
  design.segmentColors[count] = 14;
  return design;
}

}  // namespace vortell::test
