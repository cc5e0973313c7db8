// NumberText converts between a single-precision number and its text, the
// one form every number takes on the screen and in the design file. Pure
// functions; the only failures are "Overflow" and "Type mismatch" (FatalError)
// from scan. Neither allocates on the heap.
#pragma once

#include <cstddef>
#include <string_view>

#include "services/FixedText.h"

namespace vortell {

struct NumberScan {
  float value = 0.0F;
  std::size_t end = 0;   // index just after the number and its type suffix
  // The first character after end that is not a blank, TAB or line feed, in
  // upper case; kEndOfText at the end of the text.
  int next = 0;
};

class NumberText {
 public:
  static constexpr int kEndOfText = -1;
  static constexpr std::size_t kMaxScanLength = 255;

  // Sign character (blank or "-") and body, no trailing blank: " 1.5", "-.5".
  static NumberString format(float value);
  // format followed by one blank.
  static NumberString printed(float value);
  // Reads one number beginning at start.
  static NumberScan scan(std::string_view text, std::size_t start = 0);
};

}  // namespace vortell
