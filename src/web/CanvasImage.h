// CanvasImage is the page's canvas as the program last drew it: the pixels
// in the canvas's colours (red, green, blue, alpha bytes in memory order),
// and the colour numbers they were made from. update() brings it up to date
// with a new screen and says which rectangle changed, so that the page
// copies only that into its canvas: at a key wait that is a cell or a line,
// not 1.2 MB. Only pixels that have changed at least once are ever written,
// so the memory of a screen that stays black is never touched.
//
// A canvas starts opaque black, and so does a CanvasImage: the page clears
// its canvas whenever a new CanvasImage begins to draw into it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Platform.h"

namespace vortell {

// A rectangle of pixels; empty when width or height is 0.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool empty() const { return width == 0 || height == 0; }
};

class CanvasImage {
 public:
  CanvasImage();

  // Makes the image show pixels; returns the smallest rectangle that holds
  // every pixel whose colour number changed (empty when none did).
  PixelRect update(const Framebuffer& pixels);

  // The canvas's pixels, row by row; within every rectangle update() has
  // returned, they are those of the last screen shown.
  const std::uint32_t* rgba() const { return rgba_.get(); }

 private:
  void convert(const Framebuffer& pixels, const PixelRect& rect);

  std::unique_ptr<Framebuffer> shown_;     // the colour numbers on the canvas
  std::unique_ptr<std::uint32_t[]> rgba_;  // written only where they changed
};

}  // namespace vortell
