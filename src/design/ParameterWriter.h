// ParameterWriter builds the text of the design file line by line, each line
// ending in CR LF: a label exactly as it was read, a single number in its
// printed form, or a list of numbers separated by commas. No line is ever
// broken, however long, and no end-of-file byte is written.
// The writer appends to out, which must outlive it.
#pragma once

#include <string>
#include <string_view>

#include "design/RugDesign.h"

namespace vortell {

class ParameterWriter {
 public:
  explicit ParameterWriter(std::string& out) : out_(out) {}

  void writeLabelLine(std::string_view label);
  // The printed number (sign position, digits, one blank), then CR LF.
  void writeNumberLine(float value);
  // Entries 1 to count - 1 each printed and followed by ",", then the entry
  // at count rounded to a whole number (ties to even). A count that names an
  // entry outside the table is "Illegal function call" (FatalError).
  void writeNumberList(const SegmentTable& table, float count);

 private:
  void endLine();

  std::string& out_;
};

}  // namespace vortell
