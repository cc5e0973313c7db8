// The plan of one design as a run makes it, timed inside the program: the
// strip schedule, the weft picture and the summary beside it, on a screen of
// its own with no display, over and over. The same source builds for the
// desktop and, with emscripten, with the web page's own options (run in
// node), so the two targets are measured doing the same work in the same way.
// Prints the median and the fastest time of one plan, in milliseconds.
//   example_plan_timing DESIGN_FILE [PLANS]      (example: examples/vortell.txt)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "design/ParameterFile.h"
#include "design/RugDesign.h"
#include "plan/PlanOutcome.h"
#include "plan/StripPlan.h"
#include "plan/Summary.h"
#include "plan/WeftPicture.h"
#include "platform/OffscreenPlatform.h"
#include "services/Console.h"
#include "services/GraphicsScreen.h"

namespace vortell {
namespace {

// The colour a run's picture begins in.
constexpr int kPlanColor = 15;

struct Screen {
  OffscreenPlatform platform;
  GraphicsScreen screen{platform};
  Console console{screen, platform};
  Screen() { screen.select(); }
};

// One plan as the run loop makes it; false when the design cannot be planned.
bool planOnce(const RugDesign& design, Screen& s) {
  std::optional<StripPlan> plan = planStrips(design);
  if (!plan) {
    return false;
  }
  s.console.setColor(kPlanColor);
  if (drawWeftPicture(design, *plan, s.console, s.screen) != PlanOutcome::Planned) {
    return false;
  }
  printSummary(design, *plan, s.console);
  return true;
}

int run(const char* designFile, int plans) {
  std::ifstream in(designFile, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.eof() && in.fail()) {
    std::fprintf(stderr, "cannot read %s\n", designFile);
    return 1;
  }
  RugDesign design;
  ParameterFile::read(bytes, design);
  Screen s;
  // The first plans warm the caches and, in the browser's engine, let the
  // optimising compiler take the code.
  for (int i = 0; i < std::max(plans / 10, 1); ++i) {
    if (!planOnce(design, s)) {
      std::fprintf(stderr, "%s cannot be planned\n", designFile);
      return 1;
    }
  }
  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(plans));
  for (int i = 0; i < plans; ++i) {
    const auto begin = std::chrono::steady_clock::now();
    planOnce(design, s);
    const auto end = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(end - begin).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("one plan of %s: median %.4f ms, fastest %.4f ms (%d plans)\n", designFile,
              ms[ms.size() / 2], ms.front(), plans);
  return 0;
}

}  // namespace
}  // namespace vortell

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: example_plan_timing DESIGN_FILE [PLANS]\n");
    return 2;
  }
  const int plans = argc > 2 ? std::max(std::atoi(argv[2]), 1) : 2000;
  try {
    return vortell::run(argv[1], plans);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (...) {
    std::fprintf(stderr, "the design stopped the plan\n");
    return 1;
  }
}
