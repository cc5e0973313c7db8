// Designs and a screen set-up shared by the planning tests.
#pragma once

#include "design/RugDesign.h"
#include "services/Console.h"
#include "services/GraphicsScreen.h"
#include "support/ExampleDesign.h"
#include "support/FakePlatform.h"

namespace vortell::test {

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
