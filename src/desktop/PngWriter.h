// PngWriter makes the picture's PNG file: 640 by 480 pixels, indexed
// colour with the 16 colours of StandardPalette, so the file shows exactly
// what the window shows. The bytes are made in memory; the file is written
// as every file of the program's own making is (files/NewFile.h). libpng
// is loaded at the first picture, not with the window: most runs make none.
// Once loaded it stays so until the program ends.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace vortell {

class PngWriter {
 public:
  // The PNG file's bytes; throws std::runtime_error where libpng cannot be
  // loaded or fails.
  std::string encode(const Framebuffer& pixels);

 private:
  // libpng's png_image_write_to_memory and png_image_free, once loaded.
  using AnyFunction = void (*)();
  AnyFunction writeToMemory_ = nullptr;
  AnyFunction free_ = nullptr;
};

}  // namespace vortell
