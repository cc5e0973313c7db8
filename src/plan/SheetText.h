// SheetText writes the numbers of the weaver's sheet: the program's own
// number text (NumberText) without the sign position a non-negative number
// keeps on the screen, so "45.09", ".2", "-1.5".
#pragma once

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

}  // namespace vortell
