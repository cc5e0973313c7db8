// The cutting list against the strip schedule: every strip from the
// schedule's formula, the segments and their marks, the fabric per colour,
// and the sums a weaver checks.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "plan/PlanFixtures.h"
#include "plan/StripPlan.h"
#include "services/FatalError.h"
#include "sheet/CuttingList.h"
#include "support/DenseDesign.h"

namespace vortell {
namespace {

using test::exampleDesign;

// Strip n + 1 = single((first * increment) / 100 + strip n), written out
// here with the extended type rather than through growStrip.
std::vector<float> scheduleStrips(const RugDesign& design, int count) {
  const float first = static_cast<float>(static_cast<long double>(design.ratio) * design.width);
  std::vector<float> strips{first};
  while (static_cast<int>(strips.size()) < count) {
    const long double step = static_cast<long double>(first) * design.increment / 100;
    strips.push_back(static_cast<float>(step + strips.back()));
  }
  return strips;
}

void expectRelativelyNear(double actual, double expected) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * 1e-6) << "expected " << expected;
}

// Each strip's segments end where the strip ends; the colours add up to
// the whole, and the whole is the sum of the strips.
void expectSumsAgree(const CuttingList& list, const RugDesign& design) {
  double strips = 0;
  for (int n = 1; n <= list.stripCount(); ++n) {
    const float length = list.stripLength(n);
    strips += length;
    double segments = 0;
    std::vector<CutSegment> cut;
    list.segmentsOf(n, cut);
    ASSERT_EQ(cut.size(), static_cast<std::size_t>(list.segmentCount));
    for (int k = 1; k <= list.segmentCount; ++k) {
      const CutSegment& s = cut[static_cast<std::size_t>(k - 1)];
      expectRelativelyNear(s.start, segments);
      segments += s.length;
      // One segment asked for alone is the same, bit for bit.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(list.segment(n, k).start),
                std::bit_cast<std::uint32_t>(s.start));
      EXPECT_EQ(std::bit_cast<std::uint32_t>(list.segment(n, k).length),
                std::bit_cast<std::uint32_t>(s.length));
    }
    expectRelativelyNear(segments, length);
  }
  expectRelativelyNear(list.totalLength, strips);
  double colors = 0;
  double areas = 0;
  for (const ColorFabric& f : list.fabric) {
    colors += f.length;
    areas += f.area;
    expectRelativelyNear(f.area, f.length * design.stripWidth);
  }
  expectRelativelyNear(colors, list.totalLength);
  expectRelativelyNear(areas, list.totalArea);
}

TEST(CuttingList, WorkedExampleHasTheScheduleStrips) {
  const RugDesign design = exampleDesign();
  const StripPlan plan = *planStrips(design);
  const CuttingList list = cuttingListOf(design, plan);

  ASSERT_EQ(list.stripCount(), 256);
  EXPECT_EQ(list.stripLengths, scheduleStrips(design, 256));  // bit for bit
  EXPECT_EQ(list.stripLengths.front(), 45);
  EXPECT_FLOAT_EQ(list.stripLengths.back(), 67.94987F);
  EXPECT_EQ(list.stripLengths[1], 45.09F);
  // Strip 2, 45.09 inches: 20, 30 and 50 % of it.
  EXPECT_EQ(list.segment(2, 1).start, 0);
  EXPECT_FLOAT_EQ(list.segment(2, 1).length, 9.018F);
  EXPECT_FLOAT_EQ(list.segment(2, 2).start, 9.018F);
  EXPECT_FLOAT_EQ(list.segment(2, 2).length, 13.527F);
  EXPECT_FLOAT_EQ(list.segment(2, 3).start, 22.545F);
  EXPECT_FLOAT_EQ(list.segment(2, 3).length, 22.545F);
  // Only the three colours of the design take fabric.
  for (int c = 0; c < kPaletteColors; ++c) {
    EXPECT_EQ(list.fabric[static_cast<std::size_t>(c)].length > 0, c == 1 || c == 4 || c == 14)
        << c;
  }
  expectSumsAgree(list, design);
}

// Joins and take-up: every piece carries its take-up and one join (half
// at each end), every mark the joins before it, every strip all of them;
// the woven lengths stay the plan's, and with none the list is the same.
TEST(CuttingList, JoinsAndTakeUpAreInEveryLengthToCut) {
  const RugDesign design = exampleDesign();
  const StripPlan plan = *planStrips(design);
  const CuttingList list =
      cuttingListOf(design, plan, SheetOptions{.joinAllowance = 1, .takeUp = 15});
  EXPECT_EQ(list.wovenLength(1), 45);
  EXPECT_FLOAT_EQ(list.stripLength(1), 45 * 1.15F + 3);
  EXPECT_FLOAT_EQ(list.segment(1, 1).length, 9 * 1.15F + 1);
  EXPECT_FLOAT_EQ(list.segment(1, 2).start, 9 * 1.15F + 1);
  EXPECT_FLOAT_EQ(list.segment(1, 3).start, 22.5F * 1.15F + 2);
  EXPECT_FLOAT_EQ(list.segment(1, 3).end, list.stripLength(1));
  EXPECT_FLOAT_EQ(list.longestStrip(), 67.94987F * 1.15F + 3);
  EXPECT_NEAR(list.fabric[1].length, 80.32 * 36 * 1.15 + 256, 0.5);  // blue: a join a strip
  expectSumsAgree(list, design);
  for (const RugDesign& d : {exampleDesign(), test::denseDesign()}) {
    const StripPlan p = *planStrips(d);
    const CuttingList none = cuttingListOf(d, p, SheetOptions{});
    const CuttingList plain = cuttingListOf(d, p);
    std::vector<CutSegment> a;
    std::vector<CutSegment> b;
    for (const int n : {1, none.stripCount()}) {
      none.segmentsOf(n, a);
      plain.segmentsOf(n, b);
      for (std::size_t k = 0; k < a.size(); ++k) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a[k].length),
                  std::bit_cast<std::uint32_t>(b[k].length));
      }
      EXPECT_EQ(none.stripLength(n), plain.wovenLength(n));
    }
    const CuttingList allowed =
        cuttingListOf(d, p, SheetOptions{.joinAllowance = 1.5F, .takeUp = 20});
    expectSumsAgree(allowed, d);
  }
}

TEST(CuttingList, FollowsTheScheduleForEveryIncrement) {
  struct Case {
    const char* name;
    float increment;
    float stripCount;
  };
  const Case cases[] = {
      // 320 strips of 45 inches reach exactly the 14400 inches of weft.
      {"NoIncrement", 0, 320},
      // Strips shrinking by 0.0225 inches: more of them.
      {"NegativeIncrement", -.05F, 351},
      {"Increment", .2F, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RugDesign design = exampleDesign();
    design.increment = c.increment;
    const StripPlan plan = *planStrips(design);
    ASSERT_EQ(plan.stripCount, c.stripCount);
    const CuttingList list = cuttingListOf(design, plan);
    EXPECT_EQ(list.stripLengths, scheduleStrips(design, static_cast<int>(c.stripCount)));
    expectSumsAgree(list, design);
  }
}

TEST(CuttingList, NoIncrementCutsEveryStripAlike) {
  const RugDesign design = test::exampleWithoutIncrement();
  const CuttingList list = cuttingListOf(design, *planStrips(design));
  ASSERT_EQ(list.stripCount(), 320);
  for (int n = 1; n <= 320; ++n) {
    EXPECT_EQ(list.segment(n, 2).start, 9);
    EXPECT_EQ(list.segment(n, 2).length, 13.5F);
    EXPECT_EQ(list.segment(n, 3).start, 22.5F);
  }
  EXPECT_EQ(list.fabric[1].length, 2880);  // 320 x 9
  EXPECT_EQ(list.fabric[4].length, 4320);
  EXPECT_EQ(list.fabric[14].length, 7200);
  EXPECT_EQ(list.totalLength, 14400);
  EXPECT_EQ(list.totalArea, 14400);
}

TEST(CuttingList, ColoursAreThoseThePictureDraws) {
  RugDesign design = exampleDesign();
  design.segmentColors[1] = 3.5F;  // ties to even: 4
  design.segmentColors[2] = 2.5F;  // 2
  design.segmentColors[3] = 16;    // above 15: 15
  const CuttingList list = cuttingListOf(design, *planStrips(design));
  EXPECT_EQ(list.paletteColors[1], 4);
  EXPECT_EQ(list.paletteColors[2], 2);
  EXPECT_EQ(list.paletteColors[3], 15);
  EXPECT_EQ(list.colors[1], 3.5F);
  EXPECT_GT(list.fabric[4].length, 0);
  EXPECT_EQ(list.fabric[1].length, 0);
  expectSumsAgree(list, design);

  design.segmentColors[1] = 40000;
  try {
    cuttingListOf(design, *planStrips(design));
    ADD_FAILURE() << "a colour beyond the whole-number range was accepted";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), ErrorCode::Overflow);
  }
}

TEST(CuttingList, DenseDesign) {
  const RugDesign design = test::denseDesign();
  const StripPlan plan = *planStrips(design);
  const CuttingList list = cuttingListOf(design, plan);
  ASSERT_EQ(list.stripCount(), 6247);
  EXPECT_EQ(list.stripLengths, scheduleStrips(design, 6247));
  expectSumsAgree(list, design);
  // The sheet gives one length for all of a strip's segments of a percent:
  // each is that percent's piece, bit for bit.
  std::vector<CutSegment> cut;
  for (int n = 1; n <= list.stripCount(); ++n) {
    list.segmentsOf(n, cut);
    for (int k = 4; k <= list.segmentCount; ++k) {
      const int same = k - 3;  // the same percent, three segments before
      ASSERT_EQ(list.sizes[static_cast<std::size_t>(k)],
                list.sizes[static_cast<std::size_t>(same)]);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(cut[static_cast<std::size_t>(k - 1)].length),
                std::bit_cast<std::uint32_t>(cut[static_cast<std::size_t>(same - 1)].length))
          << "strip " << n << " segment " << k;
    }
  }
}

TEST(Units, ConvertInchesToCentimetres) { EXPECT_EQ(inchesToCentimetres(100), 254); }

}  // namespace
}  // namespace vortell
