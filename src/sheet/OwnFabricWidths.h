// OwnFabricWidths works out the fabric to buy (FabricToBuy) with each
// colour on its own fabric's width where the weaver gave one
// (WeaversFabric), and on the sheet's fabric width elsewhere.
#pragma once

#include "sheet/CuttingList.h"
#include "sheet/FabricToBuy.h"
#include "sheet/LengthFormat.h"
#include "sheet/SheetOptions.h"

namespace vortell {

// The colour's fabric width in inches: its own, or the options'.
// REQUIRES: 0 <= colour <= 15.
double fabricWidthOf(const SheetOptions& options, int colour);

// The plan of fabricToBuy, each colour's entry laid on its own width; the
// plan's torn strips and lanes are those of the options' width.
// REQUIRES: options.fabricWidth > 0 and every own width > 0.
FabricPlan fabricWithOwnWidths(const CuttingList& list, float stripWidth,
                               const SheetOptions& options, const LengthFormat& lengths);

}  // namespace vortell
