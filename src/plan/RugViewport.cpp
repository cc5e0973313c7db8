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
RugViewport::Mapped RugViewport::mapped(Remembered& memo, float value) {
  // Compared as numbers: -0 and +0 map alike, and a NaN is never found.
  for (std::uint8_t i = 0; i < 2; ++i) {
    if (memo.held[i] && memo.from[i] == value) {
      return memo.to[i];
    }
  }
  Mapped result;
  result.at = Map(value, scale());
  // Only a coordinate that converts without a fault is converted here; the
  // others go to the screen as they are, which reports the fault.
  result.whole = result.at > -32768.5F && result.at < 32767.5F;
  if (result.whole) {
    result.pixel = toWhole(result.at);
  }
  const std::uint8_t slot = memo.older;
  memo.from[slot] = value;
  memo.to[slot] = result;
  memo.held[slot] = true;
  memo.older = static_cast<std::uint8_t>(1 - slot);
  return result;
}

std::int16_t RugViewport::wholeColor(float color) {
  for (std::uint8_t i = 0; i < colors_.held; ++i) {
    if (colors_.from[i] == color) {
      return colors_.to[i];
    }
  }
  const std::int16_t whole = toWhole(color);
  colors_.from[colors_.next] = color;
  colors_.to[colors_.next] = whole;
  colors_.next = static_cast<std::uint8_t>((colors_.next + 1) % colors_.from.size());
  if (colors_.held < colors_.from.size()) {
    ++colors_.held;
  }
  return whole;
}

std::int16_t RugViewport::pixelRow(float y) {
  const Mapped row = mapped<&RugViewport::mapY>(ys_, y);
  return row.whole ? row.pixel : toWhole(row.at);
}

void RugViewport::drawLine(float x1, float y1, float x2, float y2) {
  const Mapped ax = mapped<&RugViewport::mapX>(xs_, x1);
  const Mapped ay = mapped<&RugViewport::mapY>(ys_, y1);
  const Mapped bx = mapped<&RugViewport::mapX>(xs_, x2);
  const Mapped by = mapped<&RugViewport::mapY>(ys_, y2);
  screen_.draw({ax.at, ay.at}, {bx.at, by.at}, kForegroundColor, kSolidLine, ShapeKind::Line);
}

void RugViewport::fillBox(float x1, float y1, float x2, float y2, float color) {
  const Mapped ax = mapped<&RugViewport::mapX>(xs_, x1);
  const Mapped ay = mapped<&RugViewport::mapY>(ys_, y1);
  const Mapped bx = mapped<&RugViewport::mapX>(xs_, x2);
  const Mapped by = mapped<&RugViewport::mapY>(ys_, y2);
  const std::int16_t c = wholeColor(color);
  if (ax.whole && ay.whole && bx.whole && by.whole) {
    screen_.fillBox({ax.pixel, ay.pixel}, {bx.pixel, by.pixel}, c);
  } else {
    screen_.draw({ax.at, ay.at}, {bx.at, by.at}, c, kSolidLine, ShapeKind::FilledBox);
  }
}

}  // namespace vortell
