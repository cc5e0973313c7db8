#include "desktop/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

#include "platform/Palette.h"

namespace vortell {
namespace {

constexpr int kColors = static_cast<int>(StandardPalette.size());

}  // namespace

bool PngWriter::write(const std::string& path, const Framebuffer& pixels, FileReplace replace) {
  // "x": fail when the file is there already, instead of truncating it.
  std::FILE* file = std::fopen(path.c_str(), replace == FileReplace::Refused ? "wbx" : "wb");
  if (file == nullptr) {
    return false;
  }
  png_byte colormap[kColors * 3];
  for (std::size_t i = 0; i < StandardPalette.size(); ++i) {
    colormap[3 * i] = StandardPalette[i].red;
    colormap[3 * i + 1] = StandardPalette[i].green;
    colormap[3 * i + 2] = StandardPalette[i].blue;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = kColors;
  // A pixel outside the palette would make the writer fail; the framebuffer
  // holds colour numbers 0 to 15 only.
  const bool written =
      png_image_write_to_stdio(&image, file, 0, pixels.data(), kScreenWidth, colormap) != 0;
  png_image_free(&image);
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace vortell
