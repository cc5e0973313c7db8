// The summary beside the picture, read back from the screen row by row.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "PlanFixtures.h"
#include "plan/Summary.h"
#include "support/ScreenReader.h"

namespace vortell {
namespace {

using test::PlanningScreen;

// The plan of the worked example after its picture.
StripPlan examplePlan() {
  StripPlan plan;
  plan.firstStripLength = 45;
  plan.totalWeftLength = 14400;
  plan.stripCount = 256;
  plan.bannerLength = 256;
  plan.pickThickness = .1F;
  plan.longestStripLength = 67.94987F;
  plan.lastStripLength = 67.94987F;
  return plan;
}

using Rows = std::map<int, std::string>;

// Every row of the screen reads as expected (unlisted rows empty), in
// colour 14.
void expectScreen(const Framebuffer& pixels, const Rows& rows) {
  for (int row = 1; row <= kTextRows; ++row) {
    const auto it = rows.find(row);
    const std::string expected = it == rows.end() ? "" : it->second;
    EXPECT_EQ(test::rowTrimmed(pixels, row), expected) << "row " << row;
    if (!expected.empty()) {
      EXPECT_EQ(test::rowColor(pixels, row), 14) << "row " << row;
    }
  }
}

// The rows that do not depend on the increment, for a 3-segment design.
Rows fixedRows(const std::string& strips, const std::string& width) {
  return {
      {5, " Rug is 48 by 30 inches"},
      {6, "     with 10 picks/inch"},
      {8, " Strip length is 1.5 times"},
      {9, "          rug width"},
      {17, "  3 color segments in each strip"},
      {18, " Lengths (as percentages):"},
      {19, "           20  30  50"},
      {20, "  Colors:   1  4  14"},
      {22, " Fabric requirements: " + strips + " strips"},
      {23, "   If each strip is 1 inches wide, banner"},
      {24, "   should be:  Length = " + strips + "   Width = " + width},
  };
}

TEST(Summary, WorkedExample) {
  PlanningScreen s;
  s.console.setColor(15);
  printSummary(test::exampleDesign(), examplePlan(), s.console);
  Rows rows = fixedRows("256", "67.94");
  rows[11] = " Vortell = .2";
  rows[13] = " Rag strips increase from";
  rows[14] = "  45 inches to 67.94 inches";
  expectScreen(s.screen.pixels(), rows);
  // The last row ends its line.
  EXPECT_EQ(s.console.row(), 25);
  EXPECT_EQ(s.console.column(), 1);
}

TEST(Summary, NoVortellWithoutAPositiveIncrement) {
  struct Case {
    const char* name;
    float increment;
    float firstStripLength;
    float lastStripLength;
    std::string width;
  };
  const Case cases[] = {
      {"Zero", 0, 45, 45, "45"},
      // The strips shrink, yet the rows of a growing strip stay empty; the
      // banner is as wide as the longest strip, the first, not the last.
      {"Negative", -.2F, 45, 22.4999F, "45"},
      {"NegativeCutDown", -.2F, 45.1F, 22.4999F, "45.09"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlanningScreen s;
    RugDesign design = test::exampleDesign();
    design.increment = c.increment;
    StripPlan plan = examplePlan();
    plan.firstStripLength = c.firstStripLength;
    plan.stripCount = 320;
    plan.bannerLength = 320;
    plan.lastStripLength = c.lastStripLength;
    printSummary(design, plan, s.console);
    Rows rows = fixedRows("320", c.width);
    rows[11] = " No Vortell requested";
    expectScreen(s.screen.pixels(), rows);
  }
}

TEST(Summary, HundredthsDownCutsTheSingleWithoutRounding) {
  struct Case {
    float value;
    float shown;
  };
  const Case cases[] = {
      {67.94987F, 67.94F},
      {67.999F, 67.99F},
      {45.1F, 45.09F},   // held as 45.0999985
      {45.09F, 45.09F},  // held as 45.0900002
      {45, 45},
      {-1.234F, -1.24F},  // toward minus infinity
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hundredthsDown(c.value), c.shown) << c.value;
  }
}

}  // namespace
}  // namespace vortell
