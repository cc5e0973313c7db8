// A design file whose picture would take many minutes: a negative rug length
// and a tiny ratio make pieces too short to move the pen while each strip
// still grows, over 500 segments (sizes 100 and then zeros).
#pragma once

#include <string>

namespace vortell::test {

inline std::string slowDesignFile() {
  std::string sizes = " 100";
  std::string colors = " 1";
  for (int k = 2; k <= 500; ++k) {
    sizes += " , 0";
    colors += " , 4";
  }
  return "a\r\n 30 \r\nb\r\n-.6 \r\nc\r\n 10 \r\nd\r\n 1 \r\ne\r\n 1E-20 \r\nf\r\n 500 \r\n"
         "g\r\n" +
         sizes + " \r\nh\r\n" + colors + " \r\ni\r\n .2 \r\n";
}

}  // namespace vortell::test
