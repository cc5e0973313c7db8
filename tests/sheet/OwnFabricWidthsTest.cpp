// A colour of its own fabric width is laid on that fabric, the others on
// the sheet's, and the totals add up the colours as laid.
#include <gtest/gtest.h>

#include "plan/StripPlan.h"
#include "sheet/CuttingList.h"
#include "sheet/OwnFabricWidths.h"
#include "support/ExampleDesign.h"

namespace vortell {
namespace {

TEST(OwnFabricWidths, EachColourOnItsOwnFabric) {
  const RugDesign design = test::exampleDesign();
  const CuttingList list = cuttingListOf(design, *planStrips(design));
  const LengthFormat lengths(Units::Inches);
  SheetOptions options;  // 44 in
  options.fabrics[4] = WeaversFabric{"red flannel", 60, std::nullopt};
  options.fabrics[14] = WeaversFabric{"yellow sheeting", std::nullopt, std::nullopt};
  const FabricPlan plan = fabricWithOwnWidths(list, design.stripWidth, options, lengths);

  // Red's pieces, 13 1/2 to 20 3/8 in, go three to a torn strip 60 in
  // long, but on one 44 in long only those up to 14 5/8 in do.
  const FabricPlan at44 = fabricToBuy(list, design.stripWidth, options, lengths);
  SheetOptions wide = options;
  wide.fabricWidth = 60;
  const FabricPlan at60 = fabricToBuy(list, design.stripWidth, wide, lengths);
  ASSERT_TRUE(plan.colours[4] && plan.colours[1] && plan.colours[14]);
  EXPECT_LT(at60.colours[4]->layout.tornStrips, at44.colours[4]->layout.tornStrips);
  EXPECT_EQ(plan.colours[4]->layout.tornStrips, at60.colours[4]->layout.tornStrips);
  EXPECT_EQ(plan.colours[4]->buy, at60.colours[4]->buy);
  // Blue and yellow stay on the sheet's 44 in, the plan's torn strips too.
  EXPECT_EQ(plan.colours[1]->buy, at44.colours[1]->buy);
  EXPECT_EQ(plan.colours[14]->buy, at44.colours[14]->buy);
  EXPECT_EQ(plan.stripSteps, at44.stripSteps);
  EXPECT_DOUBLE_EQ(plan.buy, plan.colours[1]->buy + plan.colours[4]->buy + plan.colours[14]->buy);
  EXPECT_DOUBLE_EQ(plan.byArea,
                   at44.colours[1]->byArea + at60.colours[4]->byArea + at44.colours[14]->byArea);
  EXPECT_DOUBLE_EQ(fabricWidthOf(options, 4), 60);
  EXPECT_DOUBLE_EQ(fabricWidthOf(options, 14), 44);
}

}  // namespace
}  // namespace vortell
