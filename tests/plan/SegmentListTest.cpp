// Segment fitting: halving the working list until the longest strip's
// segments fit the rug's width, and its 500-segment capacity.
#include <gtest/gtest.h>

#include <vector>

#include "PlanFixtures.h"
#include "plan/SegmentList.h"
#include "services/FatalError.h"

namespace vortell {
namespace {

// Slot 0 is skipped because segments are numbered from 1; the result is a plain vector that
// compares directly with an expected list.
std::vector<float> entries(const SegmentTable& table, int count) {
  return {table.begin() + 1, table.begin() + 1 + count};
}

// Equal shares of 100 percent, with colours that differ between neighbours, so a half that took
// the next segment's colour would show.
SegmentList uniformList(int count) {
  SegmentList list;
  list.count = count;
  for (int k = 1; k <= count; ++k) {
    list.sizes[k] = 100.0F / static_cast<float>(count);
    list.colors[k] = static_cast<float>(k % 16);
  }
  return list;
}

TEST(SegmentFitting, WorkedExampleHalvesOnceIntoSixSegments) {
  // 50 % of 67.94987 is 33.97 inches, more than the width 30; 25 % fits.
  SegmentList list = segmentListOf(test::exampleDesign());
  EXPECT_TRUE(fitSegments(list, 67.94987F, 30));
  ASSERT_EQ(list.count, 6);
  EXPECT_EQ(entries(list.sizes, 6), (std::vector<float>{10, 10, 15, 15, 25, 25}));
  EXPECT_EQ(entries(list.colors, 6), (std::vector<float>{1, 1, 4, 4, 14, 14}));
}

TEST(SegmentFitting, LeavesAFittingListAlone) {
  struct Case {
    const char* name;
    float longest;
    float width;
  };
  const Case cases[] = {
      {"WorkedExampleWithoutIncrement", 45, 30},  // 22.5 inches at most
      {"LongestSegmentExactlyTheWidth", 45, 22.5F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SegmentList list = segmentListOf(test::exampleDesign());
    // The largest share is 50 percent, so a 45-inch strip gives 22.5 inches: under 30 in the first
    // case and equal to the width in the second, which must still count as fitting.
    EXPECT_TRUE(fitSegments(list, c.longest, c.width));
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(entries(list.sizes, 3), (std::vector<float>{20, 30, 50}));
  }
}

TEST(SegmentFitting, StopsBeforePassing500Segments) {
  struct Case {
    const char* name;
    int count;
    float width;
    int countAfter;
  };
  // Doubling stops while the next count would pass 500: 3 grows to 384 since 768 is too many, and
  // 1 to 256 since 512 is.
  const Case cases[] = {
      {"HalvesUpTo500", 125, 0.01F, 500},  // 125, 250, 500, and no further
      {"ThreeHundredCannotDouble", 300, 0.01F, 300},
      {"WidthZeroCanNeverFit", 3, 0, 384},
      {"NegativeWidthCanNeverFit", 1, -5, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SegmentList list = uniformList(c.count);
    // fitSegments changes the list in place, so the originals are kept for comparison.
    const SegmentList before = list;
    EXPECT_FALSE(fitSegments(list, 1000, c.width));
    ASSERT_EQ(list.count, c.countAfter);
    // Every segment became adjacent halves in its own colour.
    const int factor = c.countAfter / c.count;
    for (int k = 1; k <= list.count; ++k) {
      // With 125 grown to 500 the factor is 4, so entries 1 to 4 come from segment 1 and entry 5
      // from segment 2. The factor is a power of two, so the divided sizes can be compared
      // exactly.
      const int from = (k - 1) / factor + 1;
      EXPECT_EQ(list.sizes[k], before.sizes[from] / static_cast<float>(factor)) << k;
      EXPECT_EQ(list.colors[k], before.colors[from]) << k;
    }
  }
}

TEST(SegmentFitting, CopiesOnlyWholeCountsFromOneTo500) {
  RugDesign design = test::exampleDesign();
  EXPECT_EQ(segmentListOf(design).count, 3);
  design.segmentCount = 500;
  EXPECT_EQ(segmentListOf(design).count, 500);
  // Zero and 501 lie just outside the range, while 2.5 is inside it but not whole.
  for (const float count : {0.0F, -1.0F, 2.5F, 501.0F}) {
    design.segmentCount = count;
    try {
      segmentListOf(design);
      ADD_FAILURE() << count << " accepted";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.code(), ErrorCode::IllegalFunctionCall) << count;
    }
  }
}

}  // namespace
}  // namespace vortell
