// The example design the tests share: a 30 by 48 inch rug at 10 picks per
// inch, strips 1.5 rug widths long and 1 inch wide, segments of 20, 30 and
// 50 % in colours 1, 4 and 14, increment 0.2 %, labels the letters a to i;
// the 98 bytes a save writes for it; and a check that two designs agree.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "design/RugDesign.h"

namespace vortell::test {

inline constexpr std::string_view kExampleFile =
    "a\r\n 30 \r\nb\r\n 48 \r\nc\r\n 10 \r\nd\r\n 1 \r\ne\r\n 1.5 \r\nf\r\n 3 \r\n"
    "g\r\n 20 , 30 , 50 \r\nh\r\n 1 , 4 , 14 \r\ni\r\n .2 \r\n";

inline RugDesign exampleDesign() {
  RugDesign design;
  for (int k = 1; k <= kLabelCount; ++k) {
    design.labels[k] = std::string(1, static_cast<char>('a' + k - 1));
  }
  design.width = 30;
  design.length = 48;
  design.picksPerInch = 10;
  design.stripWidth = 1;
  design.ratio = 1.5F;
  design.segmentCount = 3;
  design.segmentSizes[1] = 20;
  design.segmentSizes[2] = 30;
  design.segmentSizes[3] = 50;
  design.segmentColors[1] = 1;
  design.segmentColors[2] = 4;
  design.segmentColors[3] = 14;
  design.increment = .2F;
  return design;
}

inline void expectSameDesign(const RugDesign& actual, const RugDesign& expected) {
  EXPECT_EQ(actual.labels, expected.labels);
  EXPECT_EQ(actual.width, expected.width);
  EXPECT_EQ(actual.length, expected.length);
  EXPECT_EQ(actual.picksPerInch, expected.picksPerInch);
  EXPECT_EQ(actual.stripWidth, expected.stripWidth);
  EXPECT_EQ(actual.ratio, expected.ratio);
  EXPECT_EQ(actual.segmentCount, expected.segmentCount);
  EXPECT_EQ(actual.segmentSizes, expected.segmentSizes);
  EXPECT_EQ(actual.segmentColors, expected.segmentColors);
  EXPECT_EQ(actual.increment, expected.increment);
}

}  // namespace vortell::test
