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
  std::size_t end = 0;  // index just after the number and its type suffix
  // The first character after end that is not a blank, TAB or line feed, as
  // an unsigned byte with letters in upper case; kEndOfText at the end of the
  // text.
  int next = 0;
};

class NumberText {
 public:
  static constexpr int kEndOfText = -1;
  static constexpr std::size_t kMaxScanLength = 255;

  // Sign character (blank or "-") and body, no trailing blank: " 1.5", "-.5".
  // The value must be finite, as every stored value is.
  static NumberString format(float value);
  // format followed by one blank.
  static NumberString printed(float value);
  // Reads one number beginning at start; only the first kMaxScanLength
  // characters of text take part. Text that is not a number gives 0 with end
  // where it would have begun. Throws FatalError "Overflow" for a value
  // beyond the single range and "Type mismatch" for an unsuitable suffix.
  static NumberScan scan(std::string_view text, std::size_t start = 0);
};

}  // namespace vortell
