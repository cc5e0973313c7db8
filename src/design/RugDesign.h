// RugDesign is the complete parameter set of one rug, as the design file
// stores it. A plain value: every number and table entry starts at 0, every
// label empty. Entries 1 to segmentCount of the two tables are in use;
// entry 0 is never used.
#pragma once

#include <array>
#include <cmath>
#include <string>

namespace vortell {

inline constexpr int kMaxSegments = 500;
inline constexpr int kLabelCount = 9;

using SegmentTable = std::array<float, kMaxSegments + 1>;

struct RugDesign {
  // labels[1] to labels[9]: the label line before each value group, byte for
  // byte. labels[0] is unused.
  std::array<std::string, kLabelCount + 1> labels{};
  float width = 0;   // inches
  float length = 0;  // inches
  float picksPerInch = 0;
  float stripWidth = 0;  // width of one unwoven strip, inches
  float ratio = 0;       // first strip length / rug width
  float segmentCount = 0;
  SegmentTable segmentSizes{};   // percent of the strip length
  SegmentTable segmentColors{};  // colour numbers
  float increment = 0;           // percent of the first strip, added to each strip
};

// Whether count can be a design's segmentCount: a whole number from 1 to
// kMaxSegments, so that it names entries of the tables. The file reader, the
// editor and the picture accept no other.
inline bool isSegmentCount(float count) {
  return count >= 1 && count <= static_cast<float>(kMaxSegments) && std::floor(count) == count;
}

}  // namespace vortell
