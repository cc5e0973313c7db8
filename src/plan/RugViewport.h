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
// The viewport draws into screen, which must outlive it.
#pragma once

#include "services/Arithmetic.h"
#include "services/GraphicsScreen.h"

namespace vortell {

class RugViewport {
 public:
  RugViewport(GraphicsScreen& screen, float bottomEdge)
      : screen_(screen), bottomEdge_(bottomEdge) {}

  // A solid line in the current foreground colour.
  void drawLine(float x1, float y1, float x2, float y2);
  // A filled box between two corners in any order; color is rounded to the
  // nearest whole number, ties to even.
  void fillBox(float x1, float y1, float x2, float y2, float color);

  // The screen position of a rug point, as the drawing calls pass it on.
  Point map(float x, float y) const { return map(x, y, scale()); }

 private:
  // Computed afresh for every drawing call and never rounded.
  Wide scale() const { return divide(300, Wide(bottomEdge_) - 30); }
  static Point map(float x, float y, Wide scale) {
    const float dx = store(Wide(x) - 200);
    const float sx = store(scale * dx + 300);
    const float dy = store(Wide(y) - 30);
    const float sy = store(scale * dy + 30);
    return {sx, sy};
  }

  GraphicsScreen& screen_;
  float bottomEdge_;
};

}  // namespace vortell
