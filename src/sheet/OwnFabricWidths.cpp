/*
 * Lays the whole list at the sheet's fabric width, then replaces the entry of a colour whose own
 * width differs with the one from a laying at that width. The totals buy and byArea move by the
 * difference between the two entries.
 */
#include "sheet/OwnFabricWidths.h"

#include <cassert>
#include <cstddef>
#include <map>

namespace vortell {

double fabricWidthOf(const SheetOptions& options, int colour) {
  assert(colour >= 0 && colour < static_cast<int>(options.fabrics.size()));
  const std::optional<WeaversFabric>& fabric = options.fabrics[static_cast<std::size_t>(colour)];
  return fabric.has_value() && fabric->width.has_value() ? *fabric->width : options.fabricWidth;
}

FabricPlan fabricWithOwnWidths(const CuttingList& list, float stripWidth,
                               const SheetOptions& options, const LengthFormat& lengths) {
  FabricPlan plan = fabricToBuy(list, stripWidth, options, lengths);
  // One more laying for each other width the colours have.
  std::map<double, FabricPlan> others;
  for (std::size_t c = 0; c < plan.colours.size(); ++c) {
    const double width = fabricWidthOf(options, static_cast<int>(c));
    std::optional<ColourFabric>& colour = plan.colours[c];
    if (!colour.has_value() || width == options.fabricWidth) {
      continue;
    }
    // Colours of equal width share one laying: with the sheet at 44 and two colours at 60,
    // fabricToBuy runs once for 44 and once for 60.
    auto other = others.find(width);
    if (other == others.end()) {
      SheetOptions own = options;
      own.fabricWidth = static_cast<float>(width);
      other = others.emplace(width, fabricToBuy(list, stripWidth, own, lengths)).first;
    }
    // The old share comes out while colour, a reference into plan, still holds it. Where the other
    // laying has no entry, nothing is added back and the colour ends up empty.
    plan.buy -= colour->buy;
    plan.byArea -= colour->byArea;
    const std::optional<ColourFabric>& laid = other->second.colours[c];
    if (laid.has_value()) {
      plan.buy += laid->buy;
      plan.byArea += laid->byArea;
    }
    colour = laid;
  }
  return plan;
}

}  // namespace vortell
