// WeaversFabric is a fabric the weaver names for a palette colour of the
// design: "red flannel" for colour 4, with its own width where it is not
// the sheet's fabric width, and the length of it on hand where the weaver
// has measured it. The sheet names the colour by it on every page, works
// the colour's fabric out at its width and says whether what is on hand is
// enough.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/Palette.h"

namespace vortell {

struct WeaversFabric {
  std::string name;              // UTF-8, as written
  std::optional<double> width;   // inches, in place of the fabric width
  std::optional<double> onHand;  // inches of it at hand
  friend bool operator==(const WeaversFabric&, const WeaversFabric&) = default;
};

// By palette colour, 0 to 15; a colour without one has none.
using WeaversFabrics = std::array<std::optional<WeaversFabric>, StandardPalette.size()>;

// The longest name of a fabric, in characters.
inline constexpr std::size_t kLongestFabricName = 40;

}  // namespace vortell
