// PngWriter makes the picture's PNG file: 640 by 480 pixels, indexed
// colour with the 16 colours of StandardPalette, so the file shows exactly
// what the window shows. The bytes are made in memory; the file is written
// as every file of the program's own making is (files/NewFile.h).
#pragma once

#include <string>

#include "platform/Platform.h"

namespace vortell {

class PngWriter {
 public:
  // The PNG file's bytes; throws std::runtime_error where the library fails.
  static std::string encode(const Framebuffer& pixels);
};

}  // namespace vortell
