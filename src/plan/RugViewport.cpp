#include "plan/RugViewport.h"

namespace vortell {

void RugViewport::drawLine(float x1, float y1, float x2, float y2) {
  const Wide s = scale();
  screen_.draw(map(x1, y1, s), map(x2, y2, s), kForegroundColor, kSolidLine, ShapeKind::Line);
}

void RugViewport::fillBox(float x1, float y1, float x2, float y2, float color) {
  const Wide s = scale();
  const Point from = map(x1, y1, s);
  const Point to = map(x2, y2, s);
  screen_.draw(from, to, toWhole(color), kSolidLine, ShapeKind::FilledBox);
}

}  // namespace vortell
