// Designs and a screen set-up shared by the planning tests.
#pragma once

#include "design/RugDesign.h"
#include "services/Console.h"
#include "services/GraphicsScreen.h"
#include "support/FakePlatform.h"

namespace vortell::test {

// The worked example: a 30 by 48 inch rug at 10 picks per inch, strips of
// 1.5 rug widths cut 1 inch wide, segments 20, 30, 50 % in colours 1, 4, 14,
// increment 0.2 %.
inline RugDesign exampleDesign() {
  RugDesign design;
  design.width = 30;
  design.length = 48;
  design.picksPerInch = 10;
  design.stripWidth = 1;
  design.ratio = 1.5F;
  design.segmentCount = 3;
  design.segmentSizes[1] = 20;
  design.segmentSizes[2] = 30;
  design.segmentSizes[3] = 50;
  design.segmentColors[1] = 1;
  design.segmentColors[2] = 4;
  design.segmentColors[3] = 14;
  design.increment = .2F;
  return design;
}

// The same rug with no increment: every strip is 45 inches.
inline RugDesign exampleWithoutIncrement() {
  RugDesign design = exampleDesign();
  design.increment = 0;
  return design;
}

// A selected graphics screen with its console, on a fake platform.
struct PlanningScreen {
  FakePlatform platform;
  GraphicsScreen screen{platform};
  Console console{screen, platform};
  PlanningScreen() { screen.select(); }
};

}  // namespace vortell::test
