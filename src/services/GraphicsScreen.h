// GraphicsScreen owns the 640 by 480, 16-colour picture: its pixels, the
// foreground colour and the current point. Lines, box outlines and filled
// boxes are drawn between two single-precision points; every drawing is
// passed to the platform at once, so the picture grows while it is computed.
// The screen draws through platform, which must outlive it.
#pragma once

#include <array>
#include <cstdint>
#include <source_location>

#include "platform/Palette.h"
#include "platform/Platform.h"

namespace vortell {

enum class ShapeKind : int { Line = 0, Box = 1, FilledBox = 2 };

// The colour numbers of the standard palette.
enum class PaletteColor : std::uint8_t {
  Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGrey,
  DarkGrey, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White,
};

struct Point {
  float x = 0;
  float y = 0;
};

struct PixelPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend constexpr bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

inline constexpr std::int16_t kSolidLine = -1;
inline constexpr std::int16_t kForegroundColor = -1;

class GraphicsScreen {
 public:
  explicit GraphicsScreen(Platform& platform);

  // Switches the display to the picture (a no-op when already selected).
  // "Illegal function call" when the display cannot provide it.
  void select(std::source_location place = std::source_location::current());
  bool selected() const { return selected_; }
  // Closes the display again, back to the start-up text screen.
  void deselect();

  void draw(Point from, Point to, std::int16_t color, std::int16_t pattern, ShapeKind kind,
            std::source_location place = std::source_location::current());

  // Every pixel colour 0, the current point back to the centre.
  void clear();

  int foreground() const { return foreground_; }
  void setForeground(int color) { foreground_ = color; }
  PixelPoint currentPoint() const { return currentPoint_; }

  const Framebuffer& pixels() const { return pixels_; }
  // Direct pixel access for the text console; call changed() afterwards.
  Framebuffer& mutablePixels() { return pixels_; }
  void changed();

 private:
  Platform& platform_;
  Framebuffer pixels_{};
  bool selected_ = false;
  int foreground_ = 15;
  PixelPoint currentPoint_{320, 240};
};

}  // namespace vortell
