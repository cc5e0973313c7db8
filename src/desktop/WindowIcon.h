// WindowIcon is the program's icon as the window shows it: the picture of
// data/vortell.svg, which the installed icons show too, as a table of
// pixels generated at build time (so nothing is read at run time).
#pragma once

#include <cstdint>

namespace vortell {

struct WindowIcon {
  int width;
  int height;
  // width * height pixels, row by row, each 0xAARRGGBB.
  const std::uint32_t* argb;
};

extern const WindowIcon kWindowIcon;

}  // namespace vortell
