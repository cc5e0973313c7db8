#include "desktop/PngWriter.h"

#include <dlfcn.h>
#include <png.h>

#include <stdexcept>
#include <string>

#include "platform/Palette.h"

namespace vortell {
namespace {

constexpr int kColors = static_cast<int>(StandardPalette.size());

#define VORTELL_TEXT(x) #x
#define VORTELL_PNG_LIBRARY(major, minor, sonum) \
  "libpng" VORTELL_TEXT(major) VORTELL_TEXT(minor) ".so." VORTELL_TEXT(sonum)
// The shared library of the libpng the program was built with.
constexpr const char* kPngLibrary =
    VORTELL_PNG_LIBRARY(PNG_LIBPNG_VER_MAJOR, PNG_LIBPNG_VER_MINOR, PNG_LIBPNG_VER_SONUM);
#undef VORTELL_PNG_LIBRARY
#undef VORTELL_TEXT

}  // namespace

std::string PngWriter::encode(const Framebuffer& pixels) {
  if (writeToMemory_ == nullptr) {
    // Never closed: a library loaded once is kept, and loading it again
    // only counts it.
    void* library = dlopen(kPngLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
      throw std::runtime_error(std::string("the picture cannot be made: ") + dlerror());
    }
    writeToMemory_ = reinterpret_cast<AnyFunction>(dlsym(library, "png_image_write_to_memory"));
    free_ = reinterpret_cast<AnyFunction>(dlsym(library, "png_image_free"));
    if (writeToMemory_ == nullptr || free_ == nullptr) {
      writeToMemory_ = nullptr;
      throw std::runtime_error(std::string("the picture cannot be made: ") + kPngLibrary +
                               " has no simplified writer");
    }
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
  // holds colour numbers 0 to 15 only. One pass into room for the largest
  // file these pixels could make.
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::string bytes(size, '\0');
  // The functions as the header declares them.
  const auto write = reinterpret_cast<decltype(&png_image_write_to_memory)>(writeToMemory_);
  const auto release = reinterpret_cast<decltype(&png_image_free)>(free_);
  const bool written =
      write(&image, bytes.data(), &size, 0, pixels.data(), kScreenWidth, colormap) != 0;
  release(&image);
  if (!written) {
    throw std::runtime_error("the picture cannot be made a PNG file");
  }
  bytes.resize(size);
  return bytes;
}

}  // namespace vortell
