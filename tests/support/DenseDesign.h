// The dense design: a 40 by 600 inch rug at 40 picks per inch (24000
// picks), strips 1.5 rug widths long growing by 0.05 %, 60 segments of 1.5
// and 2 % in colours 1 to 15. Its schedule has 6247 strips.
#pragma once

#include "design/RugDesign.h"

namespace vortell::test {

inline RugDesign denseDesign() {
  RugDesign design;
  design.width = 40;
  design.length = 600;
  design.picksPerInch = 40;
  design.stripWidth = 1;
  design.ratio = 1.5F;
  design.segmentCount = 60;
  for (int k = 1; k <= 60; ++k) {
    design.segmentSizes[k] = k % 3 == 0 ? 2.0F : 1.5F;
    design.segmentColors[k] = static_cast<float>(k % 15 + 1);
  }
  design.increment = .05F;
  return design;
}

}  // namespace vortell::test
