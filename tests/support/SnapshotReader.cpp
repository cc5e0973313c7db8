/*
 * Decodes a PNG with libpng's simplified API into packed 8-bit RGB, then replaces each pixel by
 * its position in StandardPalette. The match is exact, so one foreign colour rejects the whole
 * picture.
 */
#include "support/SnapshotReader.h"

#include <png.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/Palette.h"

namespace vortell::test {

std::optional<Framebuffer> readSnapshot(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
    return std::nullopt;
  }
  if (image.width != kScreenWidth || image.height != kScreenHeight) {
    // Only this way out frees the image by hand: png_image_finish_read releases libpng's reading
    // state itself, on success and on failure.
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
    return std::nullopt;
  }
  Framebuffer pixels{};
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const Rgb color{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
    const auto found = std::find(StandardPalette.begin(), StandardPalette.end(), color);
    if (found == StandardPalette.end()) {
      return std::nullopt;
    }
    pixels[i] = static_cast<std::uint8_t>(found - StandardPalette.begin());
  }
  return pixels;
}

}  // namespace vortell::test
