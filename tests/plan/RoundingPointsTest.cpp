// Where each formula rounds a value to single and where it keeps the value
// unrounded decides the last bits that later results depend on. Every case
// here is one in which moving a single rounding (rounding an intermediate
// that the formula keeps, or keeping one that it stores) changes the
// result; all comparisons are bit for bit.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <iomanip>
#include <optional>
#include <vector>

#include "PlanFixtures.h"
#include "plan/RugViewport.h"
#include "plan/SegmentList.h"
#include "plan/StripPlan.h"
#include "plan/WeftLayout.h"

namespace vortell {
namespace {

using test::PlanningScreen;

// Comparing the bit patterns makes the test exact: a float == would call 0 and -0 equal, and a NaN
// unequal to itself.
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// A macro, so that a failure reports the line of the test that used it. On failure the actual
// value is evaluated again for the message, so pass it an expression without side effects. Nine
// significant digits are enough to tell any two singles apart.
#define EXPECT_SAME_SINGLE(actual, expected) \
  EXPECT_EQ(bits(actual), bits(expected))    \
      << std::hexfloat << (actual) << " " << std::defaultfloat << std::setprecision(9) << (actual)

// The tables fill this by position, so reordering the fields would silently change every case.
struct Rug {
  float width, length, picksPerInch, ratio, increment;
};

// Only the five figures of the rug change; segment sizes, colours and the rest stay those of the
// example design.
RugDesign designOf(const Rug& rug) {
  RugDesign design = test::exampleDesign();
  design.width = rug.width;
  design.length = rug.length;
  design.picksPerInch = rug.picksPerInch;
  design.ratio = rug.ratio;
  design.increment = rug.increment;
  return design;
}

TEST(RoundingPoints, GrowStripAddsTheUnroundedStep) {
  // Rounding the step (or first * increment) to single moves the last bit.
  struct Case {
    float first, increment, previous, grown;
  };
  // In the first case the step is about 7.8580667 and the sum lies just above the middle of two
  // singles 2^-17 apart, so it rounds up to 90.7980728. With the step rounded to single first, the
  // sum would fall exactly on that middle and go to the even neighbour, 90.7980652.
  const Case cases[] = {
      {158.11F, 4.97F, 82.94F, 90.7980728F},
      {136.92F, 1.85F, 1914.36F, 1916.89294F},
  };
  for (const Case& c : cases) {
    EXPECT_SAME_SINGLE(growStrip(c.first, c.increment, c.previous), c.grown);
  }
}

TEST(RoundingPoints, StripSchedule) {
  struct Case {
    const char* point;
    Rug rug;
    float totalWeftLength, stripCount;
  };
  // In the first case 71.7 * 23 rounded to single before the product with 82 would give 135226.203
  // instead of 135226.188. In the second every strip is 1.4 * 48.05 = 67.27 inches, and 396 of
  // them come to the total weft but for the last bits, so rounding alone decides the count.
  const Case cases[] = {
      // width * picksPerInch * length is rounded once, at the end.
      {"total weft", {71.7F, 82, 23, 2.82F, 2.22F}, 135226.188F, 205},
      // The woven length is stored after every strip; summed unrounded the
      // series would stop one strip later.
      {"woven sum", {48.05F, 79.2F, 7, 1.4F, 0}, 26638.918F, 397},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    const StripPlan plan = *planStrips(designOf(c.rug));
    EXPECT_SAME_SINGLE(plan.totalWeftLength, c.totalWeftLength);
    EXPECT_SAME_SINGLE(plan.stripCount, c.stripCount);
  }
}

TEST(RoundingPoints, LongestStrip) {
  struct Case {
    const char* point;
    Rug rug;
    float longest;
  };
  // Errors in the last place pile up here: in the first case the first strip is 2.3 * 34.1 = 78.43
  // inches, and about 272 growths of 0.2274 inches lead to the expected length.
  const Case cases[] = {
      // The laid length is stored after every strip.
      {"laid sum", {34.1F, 33.3F, 26.1F, 2.3F, .29F}, 140.295715F},
      // width * length / pickThickness is compared unrounded...
      {"limit", {36.02F, 112.4F, 11, 1.01F, 2.4F}, 280.855133F},
      // ...and width * length is not rounded on the way.
      {"rug area", {26.23F, 69.7F, 21, 2.57F, 2.71F}, 381.628113F},
      // Each strip grows by the unrounded step.
      {"growth step", {38, 75.5F, 6, 1.93F, 2.89F}, 281.053528F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    const RugDesign design = designOf(c.rug);
    const StripPlan plan = *planStrips(design);
    const std::optional<float> longest = findLongestStrip(design, plan);
    ASSERT_TRUE(longest.has_value());
    EXPECT_SAME_SINGLE(*longest, c.longest);
  }
}

// The corners keep the order in which they were drawn, so x2 is below x1 for a piece laid from
// right to left.
struct Box {
  float x1, y1, x2, y2;
};

// The drawing target handed to layWeft. It keeps the boxes in the order they are drawn, which is
// what boxIndex counts on, and drops the colour because these cases check geometry only.
struct Recorder {
  std::vector<Box> boxes;
  void fillBox(float x1, float y1, float x2, float y2, float /*color*/) {
    boxes.push_back({x1, y1, x2, y2});
  }
};

// The array behind sizes lives only as long as the table it is written in, so a case must not be
// copied out to outlive that table.
struct LayoutCase {
  const char* point;
  float width, length, picksPerInch, firstStripLength, increment;
  std::initializer_list<float> sizes;
  std::size_t boxIndex;  // counted from 0
  Box box;
  std::int64_t picks;
};

TEST(RoundingPoints, WeftLayout) {
  // The corners are in hexadecimal so that no decimal conversion can blur them. In the first case
  // the strip is as long as the rug is wide and the sizes add up to 100, so the sixth piece ends
  // at the right edge but for its last bits. Box 6 is then a box of no width at 200 + 36.65, in
  // the second pick: y runs from 58.45 to 58.05, one thickness of 1 / 2.5.
  const LayoutCase cases[] = {
      {"left-to-right fit test on the unrounded sum",
       36.65F,
       28.85F,
       2.5F,
       36.65F,
       .66F,
       {7.52F, 13.1F, 16.52F, 9.87F, 9.91F, 43.08F},
       6,
       {0x1.d94cccp+7F, 0x1.d39998p+5F, 0x1.d94cccp+7F, 0x1.d06664p+5F},
       73},
      {"right-edge carry: rightEdge - penX unrounded",
       37.87F,
       12.5F,
       23.5F,
       56.35F,
       1.56F,
       {100},
       125,
       {0x1.dbbd7p+7F, 0x1.3e8da6p+5F, -0x1.4a6584p+11F, 0x1.3e368p+5F},
       294},
      {"right-edge carry: the piece unrounded",
       15.65F,
       2.6F,
       27,
       125.55F,
       .62F,
       {6.92F, 7.33F, 18.88F, 6.04F, 60.83F},
       38,
       {0x1.af4cccp+7F, 0x1.fe573cp+4F, 0x1.88474p+2F, 0x1.fdbf88p+4F},
       71},
      {"top test after a right-edge cut on the unrounded pick top",
       57.06F,
       8.45F,
       27.1F,
       8.47F,
       2.16F,
       {8.51F, 21.85F, 69.64F},
       1232,
       {0x1.ad354p+7F, 0x1.e09724p+4F, 0x1.010f5cp+8F, 0x1.ep+4F},
       229},
      {"top test after a left-edge cut on the unrounded pick top",
       55.92F,
       2.24F,
       12.5F,
       11.75F,
       1.63F,
       {11.52F, 3.28F, 17.77F, 67.43F},
       350,
       {0x1.a7728ep+7F, 0x1.e147aep+4F, 0x1.9p+7F, 0x1.ep+4F},
       28},
      {"right-to-left fit test on the unrounded difference",
       40.73F,
       26.66F,
       29,
       81.46F,
       2.94F,
       {19.76F, 12.39F, 19.53F, 5.68F, 42.64F},
       6,
       {0x1.9p+7F, 0x1.c4ba72p+5F, 0x1.9p+7F, 0x1.c473d4p+5F},
       774},
      {"left-edge carry: penX - 200 unrounded",
       15.65F,
       2.6F,
       27,
       125.55F,
       .62F,
       {6.92F, 7.33F, 18.88F, 6.04F, 60.83F},
       112,
       {0x1.9p+7F, 0x1.e86a38p+4F, 0x1.7f497ap+9F, 0x1.e7d284p+4F},
       71},
      {"the piece size * strip / 100 unrounded",
       15.65F,
       2.6F,
       27,
       125.55F,
       .62F,
       {6.92F, 7.33F, 18.88F, 6.04F, 60.83F},
       38,
       {0x1.af4cccp+7F, 0x1.fe573cp+4F, 0x1.88474p+2F, 0x1.fdbf88p+4F},
       71},
      {"the piece: size * strip not rounded on the way",
       37.87F,
       12.5F,
       23.5F,
       56.35F,
       1.56F,
       {100},
       13,
       {0x1.dbbd7p+7F, 0x1.519df6p+5F, 0x1.6832ep+6F, 0x1.5146dp+5F},
       294},
      {"a left-to-right piece ends at the unrounded piece from penX",
       36.05F,
       15.27F,
       18.8F,
       111.12F,
       .8F,
       {10.86F, 13.22F, 1.29F, 2.4F, 9.08F, 63.15F},
       448,
       {0x1.b2d14ep+7F, 0x1.22ab76p+5F, 0x1.ce6c4ap+7F, 0x1.223e86p+5F},
       288},
      {"a right-to-left piece ends at the unrounded piece from penX",
       50.51F,
       5.18F,
       27,
       29.01F,
       2.88F,
       {3.33F, 16.01F, 2.1F, 12.24F, 10.7F, 55.62F},
       262,
       {0x1.c32d84p+7F, 0x1.0fa98ap+5F, 0x1.afb912p+7F, 0x1.0f5dbp+5F},
       140},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.point);
    RugDesign design;
    design.width = c.width;
    design.length = c.length;
    design.increment = c.increment;
    // The plan is filled by hand rather than by planStrips, so a case can pair any first strip
    // with any width, such as 56.35 inches on a rug of 37.87.
    StripPlan plan;
    // The thickness is rounded to single here, and the expected y values depend on that: 1 / 23.5,
    // for one, has no exact single.
    plan.pickThickness = store(divide(1, c.picksPerInch));
    plan.firstStripLength = c.firstStripLength;
    SegmentList list;
    for (const float size : c.sizes) {
      // Segments count from 1, so the count goes up before it serves as the index.
      ++list.count;
      list.sizes[list.count] = size;
      list.colors[list.count] = static_cast<float>(list.count);
    }
    Recorder recorder;
    const LayoutResult result = layWeft(weftGeometry(design, plan), list, recorder);
    EXPECT_EQ(result.picks, c.picks);
    // Stops the test before the index below could read past the end, should the layout draw fewer
    // boxes.
    ASSERT_LT(c.boxIndex, recorder.boxes.size());
    const Box& box = recorder.boxes[c.boxIndex];
    EXPECT_SAME_SINGLE(box.x1, c.box.x1);
    EXPECT_SAME_SINGLE(box.y1, c.box.y1);
    EXPECT_SAME_SINGLE(box.x2, c.box.x2);
    EXPECT_SAME_SINGLE(box.y2, c.box.y2);
  }
}

TEST(RoundingPoints, SegmentFitComparesTheUnroundedPiece) {
  struct Case {
    float size, longest, width;
    int count;  // after fitting: 2 when the one segment was halved
  };
  // In the first case the piece is about 49.8600017 against a width of 49.8600006. Singles there
  // lie about 0.0000038 apart, so only the unrounded piece is seen to be too long and gets halved.
  const Case cases[] = {
      {93.48F, 53.3376122F, 49.86F, 2},  // stored, the piece would equal the width
      {54.91F, 100.418869F, 55.14F, 2},
      {93.4F, 45.8244095F, 42.8F, 1},  // size * longest rounded, it would not fit
  };
  for (const Case& c : cases) {
    SegmentList list;
    list.count = 1;
    list.sizes[1] = c.size;
    list.colors[1] = 1;
    // The list is changed in place, so its count afterwards shows whether the segment was halved.
    EXPECT_TRUE(fitSegments(list, c.longest, c.width));
    EXPECT_EQ(list.count, c.count) << c.size;
  }
}

TEST(RoundingPoints, ViewportScaleIsNotRounded) {
  struct Case {
    float length, x, y, screenX, screenY;
  };
  const Case cases[] = {
      {89.25F, 236.89F, 43.86F, 424, 76.5882339F},
      {47.14F, 278.4F, 38.84F, 798.93927F, 86.2579575F},
  };
  for (const Case& c : cases) {
    // Built before the viewport, because its constructor selects the graphics screen, and anew for
    // each case so that no screen state carries over.
    PlanningScreen s;
    // The sum of length and top is rounded to single before it goes in; the scale worked out from
    // it is what must stay unrounded.
    const RugViewport viewport(s.screen, store(Wide(c.length) + kRugTop));
    const Point p = viewport.map(c.x, c.y);
    EXPECT_SAME_SINGLE(p.x, c.screenX);
    EXPECT_SAME_SINGLE(p.y, c.screenY);
  }
}

}  // namespace
}  // namespace vortell
