/*
 * Appends each item straight to the caller's string, so text written before a refused count stays
 * there.
 */
#include "design/ParameterWriter.h"

#include <cmath>

#include "services/FatalError.h"
#include "services/NumberText.h"

namespace vortell {

void ParameterWriter::endLine() { out_ += "\r\n"; }

void ParameterWriter::writeLabelLine(std::string_view label) {
  out_ += label;
  endLine();
}

void ParameterWriter::writeNumberLine(float value) {
  out_ += NumberText::printed(value).view();
  endLine();
}

void ParameterWriter::writeNumberList(const SegmentTable& table, float count) {
  const float last = std::nearbyint(count);
  const bool inRange = last >= 0 && last <= kMaxSegments;  // false for NaN too
  if (!inRange) {
    throw FatalError(ErrorCode::IllegalFunctionCall);
  }
  // A count of 3 writes entries 1 and 2 with commas, then entry 3 below; 2.5 writes entry 1, then
  // entry 2, as 2.5 rounds to 2.
  for (int i = 1; static_cast<float>(i) <= count - 1; ++i) {
    out_ += NumberText::printed(table[static_cast<std::size_t>(i)]).view();
    out_ += ',';
  }
  out_ += NumberText::printed(table[static_cast<std::size_t>(last)]).view();
  endLine();
}

}  // namespace vortell
