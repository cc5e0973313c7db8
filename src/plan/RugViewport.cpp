#include "plan/RugViewport.h"

namespace vortell {

RugViewport::RugViewport(GraphicsScreen& screen, float bottomEdge)
    : screen_(screen), bottomEdge_(bottomEdge) {
  const Wide span = Wide(bottomEdge_) - 30;
  if (span != 0) {
    scale_ = divide(300, span);
    hasScale_ = true;
  }
}

template <float (*Map)(float, Wide)>
float RugViewport::mapped(Remembered& memo, float value) {
  // Compared as numbers: -0 and +0 map alike, and a NaN is never found.
  for (std::uint8_t i = 0; i < 2; ++i) {
    if (memo.held[i] && memo.from[i] == value) {
      return memo.to[i];
    }
  }
  const float result = Map(value, scale());
  const std::uint8_t slot = memo.older;
  memo.from[slot] = value;
  memo.to[slot] = result;
  memo.held[slot] = true;
  memo.older = static_cast<std::uint8_t>(1 - slot);
  return result;
}

std::int16_t RugViewport::pixelRow(float y) { return toWhole(mapped<&RugViewport::mapY>(ys_, y)); }

void RugViewport::drawLine(float x1, float y1, float x2, float y2) {
  const Point from = mappedPoint(x1, y1);
  const Point to = mappedPoint(x2, y2);
  screen_.draw(from, to, kForegroundColor, kSolidLine, ShapeKind::Line);
}

void RugViewport::fillBox(float x1, float y1, float x2, float y2, float color) {
  const Point from = mappedPoint(x1, y1);
  const Point to = mappedPoint(x2, y2);
  screen_.draw(from, to, toWhole(color), kSolidLine, ShapeKind::FilledBox);
}

}  // namespace vortell
