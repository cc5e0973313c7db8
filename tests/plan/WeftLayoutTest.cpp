// The pick-by-pick layout in rug coordinates: the boxes of the worked
// examples, where the picture ends, and the designs whose weft could never
// reach the top.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "PlanFixtures.h"
#include "plan/StripPlan.h"
#include "plan/WeftLayout.h"

namespace vortell {
namespace {

struct Box {
  float x1, y1, x2, y2, color;
};

struct Recorder {
  std::vector<Box> boxes;
  void fillBox(float x1, float y1, float x2, float y2, float color) {
    boxes.push_back({x1, y1, x2, y2, color});
  }
};

struct Laid {
  LayoutResult result;
  std::vector<Box> boxes;
};

Laid lay(const RugDesign& design, const StripPlan& plan, const SegmentList& list) {
  Recorder recorder;
  const LayoutResult result = layWeft(weftGeometry(design, plan), list, recorder);
  return {result, recorder.boxes};
}

// The example plan: 45-inch first strip, picks of the single 0.1.
StripPlan examplePlan() {
  StripPlan plan;
  plan.firstStripLength = 45;
  plan.pickThickness = .1F;
  return plan;
}

SegmentList sixHalvedSegments() {
  SegmentList list;
  list.count = 6;
  const float sizes[] = {10, 10, 15, 15, 25, 25};
  const float colors[] = {1, 1, 4, 4, 14, 14};
  for (int k = 1; k <= 6; ++k) {
    list.sizes[k] = sizes[k - 1];
    list.colors[k] = colors[k - 1];
  }
  return list;
}

struct Piece {
  float pickBottom, from, to, color;
};

void expectPieces(const std::vector<Box>& boxes, const std::vector<Piece>& expected) {
  ASSERT_GE(boxes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "box " << i + 1);
    EXPECT_FLOAT_EQ(boxes[i].y1, expected[i].pickBottom);
    EXPECT_FLOAT_EQ(boxes[i].y2, expected[i].pickBottom - .1F);
    EXPECT_FLOAT_EQ(boxes[i].x1, expected[i].from);
    EXPECT_FLOAT_EQ(boxes[i].x2, expected[i].to);
    EXPECT_EQ(boxes[i].color, expected[i].color);
  }
}

TEST(WeftLayout, ExampleAFirstPicks) {
  const Laid laid = lay(test::exampleWithoutIncrement(), examplePlan(),
                        segmentListOf(test::exampleWithoutIncrement()));
  expectPieces(laid.boxes, {
                               // pick 1, left to right; 22.5 does not fit, carry 15
                               {78, 200, 209, 1},
                               {78, 209, 222.5F, 4},
                               {78, 222.5F, 230, 14},
                               // pick 2, right to left; 13.5 does not fit, carry 7.5
                               {77.9F, 230, 215, 14},
                               {77.9F, 215, 206, 1},
                               {77.9F, 206, 200, 4},
                               // pick 3: ends exactly on the edge, direction kept;
                               // then segment 1 finds no room: a box 230 to 230
                               {77.8F, 200, 207.5F, 4},
                               {77.8F, 207.5F, 230, 14},
                               {77.8F, 230, 230, 1},
                               // pick 4, right to left with the carry of 9
                               {77.7F, 230, 221, 1},
                               {77.7F, 221, 207.5F, 4},
                               {77.7F, 207.5F, 200, 14},
                               {77.6F, 200, 215, 14},
                           });
}

TEST(WeftLayout, ExampleBFirstPicks) {
  RugDesign design = test::exampleDesign();
  const Laid laid = lay(design, examplePlan(), sixHalvedSegments());
  expectPieces(laid.boxes, {
                               {78, 200, 204.5F, 1},
                               {78, 204.5F, 209, 1},
                               {78, 209, 215.75F, 4},
                               {78, 215.75F, 222.5F, 4},
                               {78, 222.5F, 230, 14},  // carry 3.75
                               {77.9F, 230, 226.25F, 14},
                               {77.9F, 226.25F, 215, 14},
                               // strip 2, 45.09 inches long
                               {77.9F, 215, 210.491F, 1},
                               {77.9F, 210.491F, 205.982F, 1},
                               {77.9F, 205.982F, 200, 4},  // carry 0.782
                               {77.8F, 200, 200.7815F, 4},
                           });
}

TEST(WeftLayout, EndsWithTheFirstPickReachingAboveTheTopEdge) {
  // pickBottom falls by the single 0.1 and reaches 30.0007 after 480 steps:
  // the 481st pick is begun there and filled to an edge, and 29.9007 ends
  // the picture.
  struct Case {
    const char* name;
    RugDesign design;
    SegmentList list;
    std::int64_t strips;
    float lastStripLength;
  };
  const Case cases[] = {
      // 321 strips although the schedule counts 320: the extra pick.
      {"ExampleA", test::exampleWithoutIncrement(), segmentListOf(test::exampleDesign()), 321, 45},
      // Ends inside strip 256.
      {"ExampleB", test::exampleDesign(), sixHalvedSegments(), 256, 67.9498749F},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Laid laid = lay(c.design, examplePlan(), c.list);
    EXPECT_EQ(laid.result.end, LayoutEnd::Top);
    EXPECT_EQ(laid.result.picks, 481);
    EXPECT_EQ(laid.result.strips, c.strips);
    EXPECT_EQ(laid.result.lastStripLength, c.lastStripLength);
    const Box& last = laid.boxes.back();
    EXPECT_NEAR(last.y1, 30.0007, 5e-5);
    EXPECT_NEAR(last.y2, 29.9007, 5e-5);
    EXPECT_TRUE(last.x2 == 200 || last.x2 == 230) << last.x2;
  }
}

TEST(WeftLayout, ZeroSizedSegmentPaintsAZeroWidthBoxAtThePen) {
  RugDesign design = test::exampleWithoutIncrement();
  SegmentList list = segmentListOf(design);
  list.count = 4;
  list.sizes[4] = list.sizes[3];
  list.colors[4] = list.colors[3];
  list.sizes[3] = 0;
  list.colors[3] = 7;
  const Laid laid = lay(design, examplePlan(), list);
  expectPieces(laid.boxes, {{78, 200, 209, 1}, {78, 209, 222.5F, 4}, {78, 222.5F, 222.5F, 7}});
  EXPECT_EQ(laid.result.end, LayoutEnd::Top);
}

TEST(WeftLayout, PiecesEndingExactlyOnAnEdgeKeepTheDirection) {
  // Pieces of 10 inches in a 30-inch rug: each pick ends exactly on an
  // edge, the next piece paints a zero-width box there and carries its
  // whole length into the next pick.
  RugDesign design = test::exampleWithoutIncrement();
  StripPlan plan = examplePlan();
  plan.firstStripLength = 20;
  SegmentList list;
  list.count = 2;
  list.sizes[1] = 50;
  list.sizes[2] = 50;
  list.colors[1] = 2;
  list.colors[2] = 5;
  const Laid laid = lay(design, plan, list);
  expectPieces(laid.boxes, {{78, 200, 210, 2},
                            {78, 210, 220, 5},
                            {78, 220, 230, 2},
                            {78, 230, 230, 5},
                            {77.9F, 230, 220, 5},
                            {77.9F, 220, 210, 2},
                            {77.9F, 210, 200, 5},
                            {77.9F, 200, 200, 2},
                            {77.8F, 200, 210, 2}});
}

TEST(WeftLayout, OddDesignsThatStillReachTheTop) {
  struct Case {
    const char* name;
    std::function<void(RugDesign&, StripPlan&)> change;
    int segments;
  };
  const Case cases[] = {
      // A rug thinner than one pick with strips a hundredth of its width:
      // one pick takes 100 strips, far more than the 10 of the schedule.
      {"OnePickOfManyShortStrips",
       [](RugDesign& d, StripPlan& p) {
         d.length = 10;
         d.increment = 0;
         p.pickThickness = 100;
         p.firstStripLength = .3F;
       },
       3},
      // Pieces longer than the width (halving stopped at its capacity):
      // every piece passes an edge and every pick holds one piece.
      {"PiecesLongerThanTheWidth",
       [](RugDesign& d, StripPlan& p) {
         d.increment = 0;
         p.firstStripLength = 1e5F;
       },
       384},
      // Every piece passes the edge of a rug of width 0.
      {"WidthZero",
       [](RugDesign& d, StripPlan&) {
         d.width = 0;
         d.increment = 0;
       },
       384},
      // 600 inches at 40 picks per inch (24000 picks), 60 segments.
      {"LongRugOfSixtySegments",
       [](RugDesign& d, StripPlan& p) {
         d.length = 600;
         d.segmentCount = 60;
         for (int k = 1; k <= 60; ++k) {
           d.segmentSizes[k] = k % 3 == 0 ? 2.0F : 1.5F;
           d.segmentColors[k] = static_cast<float>(k % 15 + 1);
         }
         d.increment = .05F;
         p.pickThickness = .025F;
       },
       60},
      // Strips of a hundredth of the width in 500 segments: each of the 13
      // picks takes some 50000 pieces.
      {"FiveHundredSegmentsOfShortStrips",
       [](RugDesign& d, StripPlan& p) {
         d.segmentCount = 500;
         for (int k = 1; k <= 500; ++k) {
           d.segmentSizes[k] = .2F;
           d.segmentColors[k] = static_cast<float>(k % 16);
         }
         d.increment = 0;
         p.firstStripLength = .3F;
         p.pickThickness = 4;
       },
       500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RugDesign design = test::exampleDesign();
    StripPlan plan = examplePlan();
    c.change(design, plan);
    SegmentList list = segmentListOf(design);
    fitSegments(list, plan.firstStripLength, design.width);
    EXPECT_EQ(list.count, c.segments);
    const Laid laid = lay(design, plan, list);
    EXPECT_EQ(laid.result.end, LayoutEnd::Top);
  }
}

TEST(WeftLayout, WeftThatCanNeverReachTheTopEndsTheLayout) {
  struct Case {
    const char* name;
    std::function<void(RugDesign&, StripPlan&, SegmentList&)> change;
    LayoutEnd end;
    bool drawsNothing;
  };
  const auto noIncrement = [](RugDesign& d) { d.increment = 0; };
  const Case cases[] = {
      {"EverySegmentZero",
       [&](RugDesign& d, StripPlan&, SegmentList& l) {
         noIncrement(d);
         l.sizes = {};
       },
       LayoutEnd::StripsCannotFill, true},
      {"StripLengthZero", [](RugDesign&, StripPlan& p, SegmentList&) { p.firstStripLength = 0; },
       LayoutEnd::StripsCannotFill, true},
      // A negative strip that the increment makes shorter still.
      {"NegativeStripThatShrinks",
       [](RugDesign&, StripPlan& p, SegmentList&) { p.firstStripLength = -45; },
       LayoutEnd::StripsCannotFill, true},
      // Negative picks per inch: every new pick would lie lower.
      {"NegativePickThickness",
       [](RugDesign&, StripPlan& p, SegmentList&) { p.pickThickness = -.1F; },
       LayoutEnd::PicksCannotRise, true},
      // 78 - 1e-7 is 78 again as a single.
      {"PickTooThinToRise", [](RugDesign&, StripPlan& p, SegmentList&) { p.pickThickness = 1e-7F; },
       LayoutEnd::PicksCannotRise, true},
      // Strips 45, 22.5, 0: the third lays nothing and none after it will.
      {"StripsShrinkToNothing", [](RugDesign& d, StripPlan&, SegmentList&) { d.increment = -50; },
       LayoutEnd::StripsCannotFill, false},
      // Pieces of a millionth of an inch vanish into the pen position 200:
      // strip 2 begins exactly where strip 1 did.
      {"PiecesLostInThePenPosition",
       [&](RugDesign& d, StripPlan& p, SegmentList&) {
         noIncrement(d);
         p.firstStripLength = 1e-6F;
       },
       LayoutEnd::StripsCannotFill, false},
      // The same in a rug a ten-thousandth of an inch wide, with strips that
      // grow, but so slowly that the first pick would take 10^8 strips.
      {"PickTakesInFarMoreWeftThanItHolds",
       [](RugDesign& d, StripPlan& p, SegmentList&) {
         d.width = 1e-4F;
         d.increment = 1e-5F;
         p.firstStripLength = 1e-6F;
       },
       LayoutEnd::StripsCannotFill, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RugDesign design = test::exampleDesign();
    StripPlan plan = examplePlan();
    SegmentList list = segmentListOf(design);
    c.change(design, plan, list);
    const Laid laid = lay(design, plan, list);
    EXPECT_EQ(laid.result.end, c.end);
    EXPECT_EQ(laid.boxes.empty(), c.drawsNothing) << laid.boxes.size() << " boxes";
    EXPECT_LT(laid.result.strips, 1000);
  }
}

// A rug of negative length whose strips are 3e-19 inches long: no piece
// moves the pen, and each strip is a little longer than the one before, so
// only the count of pieces in the pick ends the layout.
struct StalledDesign {
  RugDesign design = test::exampleDesign();
  StripPlan plan = examplePlan();
  SegmentList list;
  StalledDesign() {
    design.length = -.6F;
    plan.firstStripLength = 3e-19F;
    list.count = 500;
    list.sizes[1] = 100;
    for (int k = 1; k <= 500; ++k) {
      list.colors[k] = static_cast<float>(k % 16);
    }
  }
};

struct PieceCounter {
  std::int64_t pieces = 0;
  void fillBox(float, float, float, float, float) { ++pieces; }
};

TEST(WeftLayout, APickOfMorePiecesThanTheBoundEndsTheLayoutBeforeTheNextPiece) {
  const StalledDesign stalled;
  for (const std::int64_t bound : {std::int64_t{1}, std::int64_t{1000}, kMaxPiecesInPick}) {
    SCOPED_TRACE(bound);
    PieceCounter counter;
    const LayoutResult result =
        layWeft(weftGeometry(stalled.design, stalled.plan), stalled.list, counter, bound);
    EXPECT_EQ(result.end, LayoutEnd::PiecesTooShort);
    EXPECT_EQ(counter.pieces, bound);
    EXPECT_EQ(result.picks, 1);
    // The piece past the bound is counted in the strip it would begin.
    EXPECT_EQ(result.strips, bound / 500 + 1);
  }
}

TEST(WeftLayout, TheBoundCountsPiecesInOnePickNotInTheWholeRug) {
  // Example A lays 481 picks of about 4 pieces each: a bound of 8 pieces a
  // pick leaves it as it is.
  const RugDesign design = test::exampleWithoutIncrement();
  const SegmentList list = segmentListOf(design);
  const Laid unbounded = lay(design, examplePlan(), list);
  Recorder recorder;
  const LayoutResult result = layWeft(weftGeometry(design, examplePlan()), list, recorder, 8);
  EXPECT_EQ(result.end, LayoutEnd::Top);
  EXPECT_EQ(result.picks, unbounded.result.picks);
  ASSERT_EQ(recorder.boxes.size(), unbounded.boxes.size());
  EXPECT_EQ(std::memcmp(recorder.boxes.data(), unbounded.boxes.data(),
                        recorder.boxes.size() * sizeof(Box)),
            0);
}

}  // namespace
}  // namespace vortell
