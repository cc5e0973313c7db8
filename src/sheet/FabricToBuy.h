// FabricToBuy says how much fabric of each colour to buy to cut every piece
// of the cutting list from it: each colour's pieces, at their rounded
// lengths in the units cut in, laid on strips torn from the fabric
// (FabricPacking), across it or along it as the options say.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "sheet/CuttingList.h"
#include "sheet/FabricPacking.h"
#include "sheet/LengthFormat.h"
#include "sheet/SheetOptions.h"

namespace vortell {

struct ColourFabric {
  PieceCounts pieces;  // the colour's pieces, lengths in steps of the first units
  FabricLayout layout;
  double buy = 0;     // inches of fabric along its length
  double byArea = 0;  // inches: the pieces' area over the fabric width, the least any cutting uses
};

struct FabricPlan {
  Tearing tearing = Tearing::Across;
  long long stripSteps = 0;  // across: a torn strip's length, in steps
  long long lanes = 0;  // along: strips side by side; 0 when the strip is wider than the fabric
  double step = 0;      // inches in a step
  std::array<std::optional<ColourFabric>, kPaletteColors> colours;  // those the design uses
  double buy = 0;                                                   // inches, all colours
  double byArea = 0;                                                // inches, all colours
  long long tooShort = 0;  // pieces too short to sew on their own (LengthFormat::tooShort)
  // Per strip, how many lengths its pieces of each percent are cut to,
  // summed over the percents: the entries of its pieces on the sheet.
  std::vector<int> pieceEntries;
};

// REQUIRES: options.fabricWidth > 0.
FabricPlan fabricToBuy(const CuttingList& list, float stripWidth, const SheetOptions& options,
                       const LengthFormat& lengths);

}  // namespace vortell
