// The canvas as the page keeps it: a canvas that starts black and takes in
// only the rectangles the image reports shows every screen exactly, and
// those rectangles hold no more than what changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/Palette.h"
#include "platform/TextScreen.h"
#include "web/CanvasImage.h"

namespace vortell {
namespace {

constexpr auto kPixels = static_cast<std::size_t>(kScreenWidth) * kScreenHeight;

std::size_t at(int x, int y) {
  return static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x);
}

// The canvas's four bytes of a colour number: red, green, blue, alpha.
std::array<std::uint8_t, 4> canvasBytes(std::uint32_t pixel) {
  std::array<std::uint8_t, 4> bytes{};
  std::memcpy(bytes.data(), &pixel, bytes.size());
  return bytes;
}

// A page's canvas: opaque black, then every reported rectangle copied in.
class PageCanvas {
 public:
  PageCanvas() : pixels_(kPixels, 0xFF000000U) {}

  PixelRect show(CanvasImage& image, const Framebuffer& screen) {
    const PixelRect rect = image.update(screen);
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
      for (int x = rect.x; x < rect.x + rect.width; ++x) {
        pixels_[at(x, y)] = image.rgba()[at(x, y)];
      }
    }
    return rect;
  }

  // Whether the canvas shows screen, pixel for pixel in the palette's colours.
  bool shows(const Framebuffer& screen) const {
    for (std::size_t i = 0; i < kPixels; ++i) {
      const Rgb& colour = StandardPalette[screen[i] & 0x0FU];
      if (canvasBytes(pixels_[i]) !=
          std::array<std::uint8_t, 4>{colour.red, colour.green, colour.blue, 0xFF}) {
        return false;
      }
    }
    return true;
  }

 private:
  std::vector<std::uint32_t> pixels_;
};

TEST(CanvasImage, ReportsTheSmallestRectangleThatChanged) {
  CanvasImage image;
  PageCanvas canvas;
  auto screen = std::make_unique<Framebuffer>();
  EXPECT_TRUE(canvas.show(image, *screen).empty()) << "a black screen on a black canvas";

  TextScreen text;
  text.clear();
  text.write("\r\n\r\n    Width of rug");  // row 2, columns 4 to 15
  text.render(*screen);
  const PixelRect line = canvas.show(image, *screen);
  EXPECT_GE(line.x, 4 * 8);
  EXPECT_LE(line.x + line.width, 16 * 8);
  EXPECT_GE(line.y, 2 * 16);
  EXPECT_LE(line.y + line.height, 3 * 16);
  EXPECT_TRUE(canvas.shows(*screen));
  EXPECT_TRUE(canvas.show(image, *screen).empty()) << "nothing changed";

  struct Case {
    int x, y;
  };
  for (const Case c : {Case{0, 0}, Case{639, 0}, Case{0, 479}, Case{639, 479}, Case{100, 200}}) {
    (*screen)[at(c.x, c.y)] = 9;
    const PixelRect one = canvas.show(image, *screen);
    EXPECT_EQ(one.x, c.x);
    EXPECT_EQ(one.y, c.y);
    EXPECT_EQ(one.width, 1);
    EXPECT_EQ(one.height, 1);
    EXPECT_TRUE(canvas.shows(*screen)) << c.x << "," << c.y;
  }
  // Two far corners changed back together: the rectangle spans the screen.
  (*screen)[at(0, 0)] = 0;
  (*screen)[at(639, 479)] = 0;
  const PixelRect both = canvas.show(image, *screen);
  EXPECT_EQ(both.x, 0);
  EXPECT_EQ(both.y, 0);
  EXPECT_EQ(both.width, kScreenWidth);
  EXPECT_EQ(both.height, kScreenHeight);
  EXPECT_TRUE(canvas.shows(*screen));
}

TEST(CanvasImage, TheCanvasShowsEveryScreenOfASeries) {
  // Screens as the program draws them: boxes of colour over what was there,
  // sometimes the whole screen cleared; the colour numbers' high bits are
  // not the colour.
  std::mt19937 random(7);
  CanvasImage image;
  PageCanvas canvas;
  auto screen = std::make_unique<Framebuffer>();
  for (int frame = 0; frame < 60; ++frame) {
    if (frame % 20 == 19) {
      screen->fill(0);
    }
    for (int box = 0; box < 3; ++box) {
      const int left = static_cast<int>(random() % kScreenWidth);
      const int top = static_cast<int>(random() % kScreenHeight);
      const int right = std::min(kScreenWidth, left + 1 + static_cast<int>(random() % 90));
      const int bottom = std::min(kScreenHeight, top + 1 + static_cast<int>(random() % 60));
      const auto colour = static_cast<std::uint8_t>(random() % 256);
      for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
          (*screen)[at(x, y)] = colour;
        }
      }
    }
    if (frame % 10 == 5) {
      // The same colours with other high bits: a run of one colour whose
      // numbers differ.
      for (std::size_t i = at(0, frame); i < at(0, frame + 3); ++i) {
        (*screen)[i] = static_cast<std::uint8_t>(((*screen)[i] & 0x0FU) | ((i % 3) << 4U));
      }
    }
    canvas.show(image, *screen);
    ASSERT_TRUE(canvas.shows(*screen)) << "frame " << frame;
  }
}

TEST(CanvasImage, ColoursAreTheCanvassBytesInOrder) {
  CanvasImage image;
  auto screen = std::make_unique<Framebuffer>();
  (*screen)[at(3, 4)] = 1;   // blue: 0, 0, 170
  (*screen)[at(4, 4)] = 14;  // yellow: 255, 255, 85
  image.update(*screen);
  EXPECT_EQ(canvasBytes(image.rgba()[at(3, 4)]), (std::array<std::uint8_t, 4>{0, 0, 170, 255}));
  EXPECT_EQ(canvasBytes(image.rgba()[at(4, 4)]), (std::array<std::uint8_t, 4>{255, 255, 85, 255}));
}

}  // namespace
}  // namespace vortell
