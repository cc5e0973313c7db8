// Fabric on hand against the example rug: enough, short at a strip worked
// out by hand, and how much more to buy. The need here is the area over
// the fabric width, so that each strip's share is its pieces' area.
#include <gtest/gtest.h>

#include "plan/StripPlan.h"
#include "sheet/CuttingList.h"
#include "sheet/FabricOnHand.h"
#include "support/ExampleDesign.h"

namespace vortell {
namespace {

TEST(FabricOnHand, ShortColourRunsOutAtAKnownStrip) {
  const RugDesign design = test::exampleDesign();
  const CuttingList list = cuttingListOf(design, *planStrips(design));
  ASSERT_EQ(list.stripCount(), 256);
  PerColour width{};
  width.fill(44);
  width[4] = 60;
  PerColour need{};
  for (std::size_t c = 0; c < need.size(); ++c) {
    need[c] = list.fabric[c].area / width[c];
  }
  std::array<std::optional<double>, kPaletteColors> onHand;
  // Yellow (14) is half of every strip: strip n is 45 + 0.09 (n - 1) in,
  // its yellow piece 22.5 + 0.045 (n - 1), 1 in wide, so strips 1 to n
  // take (22.5 n + 0.0225 n (n - 1)) / 44 in of fabric 44 in wide. 100 in
  // of it hold 4,400 square inches: strips 1 to 167 take 4,381.2, strip 168
  // takes it to 4,411.3. It runs out at strip 168.
  onHand[14] = 100;
  // Red (4) on fabric 60 in wide: all 256 strips are 256 x 45 + 0.09 x
  // 256 x 255 / 2 = 14,457.6 in, red 30 % of it, 4,337.28 sq in, 72.29 in
  // of fabric 60 in wide; 73 in are enough. 72 in are not: strips 1 to
  // 255 take 72.29 - 0.3 x 67.95 / 60 = 71.95 in, so red runs out in the
  // last strip.
  onHand[4] = 73;
  onHand[1] = 0;
  ColoursOnHand out = coloursOnHandOf(list, onHand, need);
  EXPECT_FALSE(out[0]);
  ASSERT_TRUE(out[14]);
  EXPECT_FALSE(out[14]->enough());
  EXPECT_EQ(out[14]->runsOutAt, 168);
  EXPECT_NEAR(out[14]->need, (22.5 * 256 + 0.0225 * 256 * 255) / 44, 1e-3);
  EXPECT_NEAR(out[14]->more, out[14]->need - 100, 1e-9);
  ASSERT_TRUE(out[4]);
  EXPECT_TRUE(out[4]->enough());
  EXPECT_EQ(out[4]->more, 0);
  EXPECT_NEAR(out[4]->need, (0.3 * (45 * 256 + 0.09 * 256 * 255 / 2)) / 60, 1e-3);
  // None on hand runs out at the first strip.
  EXPECT_EQ(out[1]->runsOutAt, 1);

  onHand[4] = 72;
  out = coloursOnHandOf(list, onHand, need);
  EXPECT_EQ(out[4]->runsOutAt, 256);
}

}  // namespace
}  // namespace vortell
