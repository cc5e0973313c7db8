// GraphicsScreen owns the 640 by 480, 16-colour picture: its pixels, the
// foreground colour and the current point. Lines, box outlines and filled
// boxes are drawn between two single-precision points; every drawing is
// passed to the platform at once, so the picture grows while it is computed.
// The screen draws through platform, which must outlive it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/Font.h"
#include "platform/Palette.h"
#include "platform/Platform.h"
#include "services/SourcePlace.h"

namespace vortell {

enum class ShapeKind : int { Line = 0, Box = 1, FilledBox = 2 };

// The colour numbers of the standard palette.
enum class PaletteColor : std::uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGrey,
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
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

// A filled box between two pixel corners, in a drawing colour.
struct PixelBox {
  PixelPoint from;
  PixelPoint to;
  std::int16_t color = 0;
};

inline constexpr std::int16_t kSolidLine = -1;
inline constexpr std::int16_t kForegroundColor = -1;

class GraphicsScreen {
 public:
  explicit GraphicsScreen(Platform& platform);

  // Switches the display to the picture (a no-op when already selected):
  // every pixel 0, foreground 15, current point the centre.
  // "Illegal function call" when the display cannot provide it.
  void select(SourcePlace place = SourcePlace::current());
  bool selected() const { return selected_; }
  // Closes the display again, back to the start-up text screen.
  void deselect();
  // Counts the switches between the picture and the text screen, so that
  // the console knows when its cursor has to start again at the top left.
  std::uint32_t displaySwitches() const { return displaySwitches_; }

  void draw(Point from, Point to, std::int16_t color, std::int16_t pattern, ShapeKind kind,
            SourcePlace place = SourcePlace::current());

  // The filled box of draw() for corners already converted to pixels, as
  // draw() converts them; the current point becomes to. For callers that
  // convert many points once each (the weft picture).
  void fillBox(PixelPoint from, PixelPoint to, std::int16_t color,
               SourcePlace place = SourcePlace::current());
  // The boxes of fillBox, filled in order as one drawing operation: the
  // platform hears of them, and an interruption is looked for, once.
  void fillBoxes(const PixelBox* boxes, std::size_t count,
                 SourcePlace place = SourcePlace::current());

  // Every pixel colour 0, the current point back to the centre. Only the
  // rows drawn on since the last clear are written.
  void clear();
  // The current point back to the centre (the restart of a run).
  void resetCurrentPoint() { currentPoint_ = kCentre; }

  // The palette colour a drawing colour other than kForegroundColor draws
  // in: its low 8 bits, and 15 for anything above 15.
  static std::uint8_t paletteColor(std::int16_t color);

  int foreground() const { return foreground_; }
  void setForeground(int color) { foreground_ = color; }
  PixelPoint currentPoint() const { return currentPoint_; }

  const Framebuffer& pixels() const { return pixels_; }
  // While an Interruptible lives, a drawing operation ends the program when
  // a break key or a close request is waiting (see Platform::interruption):
  // the break key as ProgramEnd{EndKind::BreakWhileBusy}, a close as a close
  // end. The weft picture is drawn so; at other times keys wait for the
  // next prompt.
  class Interruptible {
   public:
    explicit Interruptible(GraphicsScreen& screen) : screen_(screen) {
      screen_.interruptible_ = true;
    }
    ~Interruptible() { screen_.interruptible_ = false; }
    Interruptible(const Interruptible&) = delete;
    Interruptible& operator=(const Interruptible&) = delete;

   private:
    GraphicsScreen& screen_;
  };

  // Direct pixel access for the text console, to text rows first to last
  // (1 to 30) and columns first to last (1 to 80) only; call changed()
  // afterwards.
  Framebuffer& mutableTextRows(int firstRow, int lastRow, int firstColumn = 1,
                               int lastColumn = kScreenWidth / kGlyphWidth);
  // Tells the platform the part of the picture changed since it was last
  // told.
  void changed();

 private:
  Platform& platform_;
  Framebuffer pixels_{};
  bool selected_ = false;
  static constexpr PixelPoint kCentre{320, 240};
  static constexpr int kDefaultForeground = 15;

  PixelPoint convert(Point point, SourcePlace place);
  std::uint8_t resolveColor(std::int16_t color) const;
  void drawLine(PixelPoint from, PixelPoint to, std::uint8_t color, std::uint16_t pattern);
  void fillPixels(PixelPoint a, PixelPoint b, std::uint8_t color);
  // Pixel rows [top, end) may now hold colours other than 0.
  // Blackens every row drawn in: only they hold anything but black.
  void eraseInk();
  // The pixels in area are drawn.
  void inked(const PixelArea& area) {
    ink_.include(area);
    changed_.include(area);
  }
  // After every drawing operation: tells the platform, and ends the program
  // while Interruptible when a break key or a close request waits.
  void drawn();

  std::uint32_t displaySwitches_ = 0;
  // Nothing: the area that includes every other.
  static constexpr PixelArea kNothing{kScreenWidth, kScreenHeight, 0, 0};
  // Every pixel outside this area is 0.
  PixelArea ink_ = kNothing;
  // Every change since the platform was last told lies in this area.
  PixelArea changed_ = kNothing;
  bool interruptible_ = false;
  int foreground_ = kDefaultForeground;
  PixelPoint currentPoint_ = kCentre;
};

}  // namespace vortell
