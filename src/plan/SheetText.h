// SheetText writes the numbers of the weaver's sheet: the program's own
// number text (NumberText) without the sign position a non-negative number
// keeps on the screen, so "45.09", ".2", "-1.5"; and a converted length
// rounded to a number of decimals, since the conversion's last digits mean
// nothing at the cutting table (the rounding is the display's, not a
// formula of the plan).
#pragma once

#include <cassert>
#include <cmath>
#include <string>
#include <string_view>

#include "services/NumberText.h"

namespace vortell {

inline std::string sheetNumber(float value) {
  const NumberString text = NumberText::format(value);
  std::string_view view = text.view();
  if (!view.empty() && view.front() == ' ') {
    view.remove_prefix(1);
  }
  return std::string(view);
}

// REQUIRES: 0 <= decimals <= 4.
inline std::string sheetNumber(float value, int decimals) {
  assert(decimals >= 0 && decimals <= 4);
  double scale = 1;
  for (int i = 0; i < decimals; ++i) {
    scale *= 10;
  }
  return sheetNumber(
      static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale));
}

}  // namespace vortell
