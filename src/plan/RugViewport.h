// RugViewport maps the rug's own coordinates, in inches, onto the screen and
// draws there. The rug's top-left corner sits at (200, 30) in rug
// coordinates and lands on pixel (300, 30); the rug's length always spans
// 300 pixels, so the scale is 300 / (bottomEdge - 30), held unrounded. Each
// coordinate is mapped in a fixed order that decides its last bit: the
// offset from the corner is stored as a single, multiplied by the scale, and
// the sum with the corner's pixel position is stored as a single again.
// A bottom edge at 30 (a rug of length 0) makes every drawing call fail with
// "Division by zero"; a point beyond the screen's 16-bit pixel range is
// GraphicsScreen's "Overflow".
//
// A box needs only the pixels its corners fall on. Most of them are found
// with double precision arithmetic: where the double result lies clearly
// away from a pixel's edge (much farther than the rounding of the exact
// mapping can move it), it falls on the same pixel as the exact mapping. A
// coordinate near an edge, or far out, is mapped exactly.
// The viewport draws into screen, which must outlive it.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "plan/RugFrame.h"
#include "services/Arithmetic.h"
#include "services/GraphicsScreen.h"

namespace vortell {

// One piece of weft of a pick: from x1 to x2 in a colour.
struct WeftPiece {
  float x1 = 0;
  float x2 = 0;
  float color = 0;
};

class RugViewport {
 public:
  RugViewport(GraphicsScreen& screen, float bottomEdge);

  // A solid line in the current foreground colour.
  void drawLine(float x1, float y1, float x2, float y2);
  // A filled box between two corners in any order; color is rounded to the
  // nearest whole number, ties to even.
  void fillBox(float x1, float y1, float x2, float y2, float color);

  // The pieces of one pick, drawn in order as fillBox draws them, over the
  // pixel rows topRow to bottomRow: the pick's own rows (pixelRow of its
  // upper and lower side), or the lower ones of them where a later pick
  // paints over the rest. The pixels of a batch of pieces are found first,
  // which lets the processor work on several at once, and the batch reaches
  // the screen as one drawing.
  // REQUIRES: every x lies inside the rug's outline, every colour is a
  // 16-bit whole number once rounded, topRow <= bottomRow.
  void fillPieces(std::int16_t topRow, std::int16_t bottomRow, const WeftPiece* pieces,
                  std::size_t count);

  // The pixel column of a rug x and the pixel row of a rug y, as the screen
  // converts the mapped values. REQUIRES: the mapped value lies in the
  // 16-bit pixel range (inside the outline it does), else "Overflow".
  std::int16_t pixelColumn(float x);
  std::int16_t pixelRow(float y);

  // The screen position of a rug point, as the drawing calls pass it on.
  Point map(float x, float y) const { return {mapX(x, scale()), mapY(y, scale())}; }

 private:
  // The same value for every drawing call, never rounded; for a bottom edge
  // at 30 every call divides by zero again.
  Wide scale() const {
    if (!hasScale_) {
      return divide(kRugLengthPixels, Wide(bottomEdge_) - kRugTop);
    }
    return scale_;
  }
  static float mapX(float x, Wide scale) {
    const float dx = store(Wide(x) - kRugLeft);
    return store(scale * dx + kRugLeftPixel);
  }
  static float mapY(float y, Wide scale) {
    const float dy = store(Wide(y) - kRugTop);
    return store(scale * dy + kRugTopPixel);
  }

  // The pixel a rug coordinate is drawn at, as GraphicsScreen converts the
  // mapped value; whole is false when the mapped value lies outside the
  // 16-bit pixel range (the screen's fault to report).
  struct Pixel {
    std::int16_t at = 0;
    bool whole = false;
  };
  template <float (*Map)(float, Wide)>
  Pixel pixelOf(float value, float origin, float corner);
  // The last value of each axis that needed the exact mapping: the right
  // edge of a rug often maps onto a pixel's edge, and comes in every other
  // pick.
  struct Exact {
    float value = std::numeric_limits<float>::quiet_NaN();
    Pixel pixel;
  };
  Exact exactColumn_;
  Exact exactRow_;
  // The same, remembering the last two values of an axis: a box shares its
  // pick's sides with the box before, and begins where that one ended.
  struct Remembered {
    std::array<float, 2> value{};
    std::array<Pixel, 2> pixel{};
    std::uint8_t older = 0;
    std::uint8_t held = 0;
  };
  template <float (*Map)(float, Wide)>
  Pixel remembered(Remembered& memo, float value, float origin, float corner);

  GraphicsScreen& screen_;
  float bottomEdge_;
  bool hasScale_ = false;
  Wide scale_ = 0;
  double roughScale_ = 0;  // scale_ to double precision, for the quick pixel
  Remembered columns_;
  Remembered rows_;
  // The pixel columns and boxes of one batch of fillPieces, kept here so
  // that a pick does not clear fresh tables first.
  static constexpr std::size_t kPieceBatch = 64;
  std::array<Pixel, kPieceBatch + 1> batchColumns_{};
  std::array<PixelBox, kPieceBatch> batchBoxes_{};
};

}  // namespace vortell
