// FabricText names the colours of the sheet by the weaver's fabrics and
// writes what page 1 says of the fabric on hand: for each colour given, on
// hand against what it needs, and where it is short, the strip at which it
// runs out and how much more to buy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sheet/FabricOnHand.h"
#include "sheet/LengthFormat.h"
#include "sheet/WeaversFabric.h"

namespace vortell {

// The colour's name: the weaver's fabric where one is given ("red
// flannel"), else the palette's ("red").
// REQUIRES: 0 <= colour <= 15.
std::string colourNameOf(int colour, const WeaversFabrics& fabrics);

// UTF-8 text as the sheet's pages print it: letters of the Latin-1 range
// without their accents ("Blåbär" as "Blabar", "ß" as "ss"), every other
// character outside ASCII as "?".
std::string printableText(std::string_view utf8);

// "4 red: red flannel", or "4 red" without a fabric.
std::string colourTitle(int colour, const WeaversFabrics& fabrics);

// One line per colour with fabric on hand, in colour order.
std::vector<std::string> onHandLines(const ColoursOnHand& onHand, const WeaversFabrics& fabrics,
                                     const LengthFormat& lengths);

// "Short: 14 yellow: yellow sheeting, 4 red: red flannel." or empty when
// every colour on hand is enough.
std::string shortColoursLine(const ColoursOnHand& onHand, const WeaversFabrics& fabrics);

}  // namespace vortell
