// PngWriter stores the picture as a PNG file: 640 by 480 pixels, indexed
// colour with the 16 colours of StandardPalette, so the file shows exactly
// what the window shows.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace vortell {

enum class FileReplace : bool { Allowed, Refused };

class PngWriter {
 public:
  // Writes pixels to path; with FileReplace::Refused an existing file is left
  // alone. Returns false when nothing was written.
  static bool write(const std::string& path, const Framebuffer& pixels,
                    FileReplace replace = FileReplace::Allowed);
};

}  // namespace vortell
