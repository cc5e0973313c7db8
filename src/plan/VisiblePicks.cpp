#include "plan/VisiblePicks.h"

#include <utility>

namespace vortell {

VisiblePicks::VisiblePicks(RugViewport& viewport, const WeftGeometry& rug)
    : viewport_(viewport),
      enabled_(rug.width > 0 && rug.bottomEdge > kRugTop && rug.pickThickness > 0 &&
               rug.rightEdge > kRugLeft),
      right_(rug.rightEdge),
      bottomEdge_(rug.bottomEdge) {}

void VisiblePicks::startPick(float bottom, float top) {
  if (started_) {
    // The current pick is complete: it covers the held one.
    held_.boxes.clear();
    held_.hideable = false;
    if (current_.hideable) {
      std::swap(held_, current_);
    } else {
      draw(current_);
    }
  }
  started_ = true;
  current_.bottom = bottom;
  current_.top = top;
  current_.boxes.clear();
  // The boxes of a pick inside the outline wait, to be left out or drawn
  // together; the others are drawn as they come.
  current_.waits = enabled_ && bottom <= bottomEdge_ && top >= kRugTop && bottom > top;
  current_.hideable = current_.waits && viewport_.pixelRow(bottom) == viewport_.pixelRow(top);
}

void VisiblePicks::drawNow(float x1, float y1, float x2, float y2, float color) {
  current_.hideable = false;
  flush();
  current_.waits = false;
  viewport_.fillBox(x1, y1, x2, y2, color);
}

void VisiblePicks::draw(Pick& pick) {
  if (!pick.boxes.empty()) {
    viewport_.fillPieces(pick.bottom, pick.top, pick.boxes.data(), pick.boxes.size());
  }
  pick.boxes.clear();
  pick.hideable = false;
}

void VisiblePicks::finishAtTop() {
  held_.boxes.clear();
  held_.hideable = false;
  draw(current_);
}

void VisiblePicks::flush() {
  draw(held_);
  draw(current_);
}

}  // namespace vortell
