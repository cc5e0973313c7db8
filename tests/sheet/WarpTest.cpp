// The warp and the hem worked out by hand, each figure as the sheet adds it
// up, against the program's.
#include <gtest/gtest.h>

#include "sheet/Warp.h"
#include "sheet/WarpText.h"

namespace vortell {
namespace {

// Three rugs on one warp at 12 ends per inch, 4 edge ends at each side, 10 %
// take-up, 6 in of fringe at each end and 27 in of loom waste.
WarpSettings exampleWarp() {
  WarpSettings warp;
  warp.sett = Sett{12, SettUnit::PerInch};
  warp.edgeEnds = 4;
  warp.rugs = 3;
  warp.takeUp = 10;
  warp.fringe = 6;
  warp.loomWaste = 27;
  return warp;
}

TEST(Warp, TheWorkedExample) {
  // The example rug, 30 by 48 in, three on one warp at 12 ends per inch
  // with 4 edge ends at each side, 10 % take-up, 6 in of fringe at each
  // end and 27 in of loom waste:
  //   ends        = 30 x 12 + 2 x 4                 = 368
  //   per rug     = 48 x 1.10 + 2 x 6 = 52.8 + 12   = 64.8 in
  //   warp length = 3 x 64.8 + 27 = 194.4 + 27      = 221.4 in (6.15 yd)
  //   warp yarn   = 368 x 221.4                     = 81,475.2 in
  //               = 2,263.2 yd = 2,069.470 08 m
  const WarpSettings warp = exampleWarp();
  const WarpFigures f = *warpOf(warp, 30, 48);
  EXPECT_DOUBLE_EQ(f.rugWidth, 30);
  EXPECT_DOUBLE_EQ(f.widthEnds, 360);
  EXPECT_EQ(f.bodyEnds, 360);
  EXPECT_EQ(f.ends, 368);
  EXPECT_DOUBLE_EQ(f.takenUpLength, 52.8);
  EXPECT_DOUBLE_EQ(f.endAllowance, 6);
  EXPECT_DOUBLE_EQ(f.perRug, 64.8);
  EXPECT_DOUBLE_EQ(f.warpLength, 221.4);
  EXPECT_DOUBLE_EQ(f.warpLength / 36, 6.15);
  EXPECT_DOUBLE_EQ(f.yarn, 81475.2);
  EXPECT_DOUBLE_EQ(f.yarn / 36, 2263.2);
  EXPECT_NEAR(f.yarn * 0.0254, 2069.47008, 1e-9);
}

TEST(Warp, MetricSettAndPartEnds) {
  // 5 ends per cm over the 30 in (76.2 cm) rug: 381 ends; a hem of 5 cm
  // at each end in place of a fringe; one rug, nothing else.
  WarpSettings warp;
  warp.sett = Sett{5, SettUnit::PerCentimetre};
  warp.hem = 5 / 2.54;
  const WarpFigures f = *warpOf(warp, 30, 48);
  EXPECT_DOUBLE_EQ(f.rugWidth, 76.2);
  EXPECT_EQ(f.ends, 381);
  EXPECT_DOUBLE_EQ(f.warpLength, 48 + 10 / 2.54);

  // 31.3 in at 8 per inch is 250.4 ends, which takes 251; 30 in at 12.1
  // is 363 to the last bit of the product, and stays 363.
  warp = {};
  warp.sett = Sett{8, SettUnit::PerInch};
  EXPECT_EQ(warpOf(warp, 31.3, 48)->bodyEnds, 251);
  warp.sett = Sett{12.1, SettUnit::PerInch};
  EXPECT_EQ(warpOf(warp, 30, 48)->bodyEnds, 363);

  EXPECT_FALSE(warpOf(WarpSettings{}, 30, 48));
}

TEST(Warp, TheHemsPicksAndWeft) {
  // A 2 in hem at 10 picks per inch: 20 picks at each end, each the rug's
  // 30 in width and 15 % take-up, 34.5 in: 690 in of weft at each end.
  HemFigures f = hemOf(2, 10, 30, 15);
  EXPECT_EQ(f.picks, 20);
  EXPECT_DOUBLE_EQ(f.weftPerPick, 34.5);
  EXPECT_DOUBLE_EQ(f.weft, 690);
  // 1 cm at 10 picks per inch is 3.94 picks: a hem of whole picks takes 4.
  f = hemOf(1 / 2.54, 10, 30, 0);
  EXPECT_EQ(f.picks, 4);
  EXPECT_DOUBLE_EQ(f.weft, 120);
}

// The sheet's lines give every figure with the sum it comes from.
TEST(Warp, TheLinesShowTheirSums) {
  const WarpSettings warp = exampleWarp();
  const LengthFormat inches(Units::Inches);
  EXPECT_EQ(warpLines(warp, *warpOf(warp, 30, 48), 48, inches),
            (std::vector<std::string>{
                "Ends: 30 in x 12 per in = 360, + 2 x 4 edge ends = 368 ends",
                "Warp length: 3 rugs of 48 in x (1 + 10 % warp take-up) + 2 x 6 in fringe = 64.8 "
                "in, 3 x 64.8 in = 194.4 in, + 27 in loom waste = 221.4 in, 6.15 yd (5.63 m)",
                "Warp yarn to buy: 368 ends x 221.4 in = 2263.20 yd (2069.48 m), rounded up"}));
  // One rug, no edge ends, nothing else: no sum of nothing; a part end is
  // a whole end more. In centimetres first.
  WarpSettings plain;
  plain.sett = Sett{3.3, SettUnit::PerCentimetre};
  EXPECT_EQ(warpLines(plain, *warpOf(plain, 30, 48), 48, LengthFormat(Units::Centimetres)),
            (std::vector<std::string>{
                "Ends: 76.2 cm x 3.3 per cm = 251.46, 252 whole ends",
                "Warp length: 1 rug of 121.92 cm = 121.92 cm, no loom waste given = 121.92 cm, "
                "1.22 m (1.34 yd)",
                "Warp yarn to buy: 252 ends x 121.92 cm = 307.24 m (336.00 yd), rounded up"}));
  plain.sett = Sett{12, SettUnit::PerInch};
  EXPECT_EQ(warpLines(plain, *warpOf(plain, 30, 48), 48, inches)[0],
            "Ends: 30 in x 12 per in = 360 ends");

  EXPECT_EQ(hemLine(2, hemOf(2, 10, 30, 15), 10, 30, 15, inches),
            "Hem at each end, not in the strips: 2 in x 10 picks per in = 20 picks; weft 20 x 30 "
            "in x (1 + 15 % take-up) = 690 in at each end, 1380 in for both");
}

}  // namespace
}  // namespace vortell
