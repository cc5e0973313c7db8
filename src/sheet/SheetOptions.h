// SheetOptions is everything the weaver chooses about the sheet and the
// cutting list, as one value: the paper, the width of the fabric the strips
// are torn from and which way they are torn, the units the figures are
// given in first, and what the weaving adds to every length (the joins
// between pieces and strips, the weft's take-up in the weave). The command
// line, the sheet key and the web page each make one and hand it over
// whole. Lengths are inches, whatever the units they are shown in. A
// settings file beside the design can give any of them (SheetSettingsFile).
#pragma once

#include <cstdint>
#include <string>

#include "documents/PageWriter.h"
#include "sheet/Warp.h"
#include "sheet/WeaversFabric.h"

namespace vortell {

// The fabric width the fabric to buy is worked out for, in inches, unless
// one is given: the usual width of quilting cotton.
inline constexpr float kDefaultFabricWidth = 44;

// The units every length of the sheet is given in first; the other follows
// in brackets.
enum class Units : std::uint8_t { Inches, Centimetres };

// How strips are torn from the fabric: across it, from selvedge to
// selvedge (each strip as long as the fabric is wide), or along it.
enum class Tearing : std::uint8_t { Across, Along };

struct SheetOptions {
  Paper paper = Paper::A4;
  float fabricWidth = kDefaultFabricWidth;  // inches
  Units units = Units::Inches;
  Tearing tearing = Tearing::Across;
  float joinAllowance = 0;  // inches of weft one join takes
  float takeUp = 0;         // percent the weft is longer in the weave
  // From the settings file (SheetSettings): the weaver's own fabrics, the
  // warp (with a sett) and the hem, and what page 1 says of the settings
  // used (empty: the sheet's defaults).
  WeaversFabrics fabrics{};
  WarpSettings warp{};
  std::string settingsUsed{};
};

}  // namespace vortell
