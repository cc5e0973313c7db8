#include "desktop/PngWriter.h"

#include <png.h>

#include <stdexcept>

#include "platform/Palette.h"

namespace vortell {
namespace {

constexpr int kColors = static_cast<int>(StandardPalette.size());

}  // namespace

std::string PngWriter::encode(const Framebuffer& pixels) {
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
  // holds colour numbers 0 to 15 only. One pass into room for the largest
  // file these pixels could make.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::string bytes(size, '\0');
  const bool written = png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(),
                                                 kScreenWidth, colormap) != 0;
  png_image_free(&image);
  if (!written) {
    throw std::runtime_error("the picture cannot be made a PNG file");
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace vortell
