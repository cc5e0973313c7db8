#include "plan/VisiblePicks.h"

#include <cmath>

namespace vortell {

VisiblePicks::VisiblePicks(RugViewport& viewport, const WeftGeometry& rug)
    : viewport_(viewport),
      enabled_(rug.width > 0 && rug.bottomEdge > kRugTop && rug.pickThickness > 0 &&
               rug.rightEdge > kRugLeft),
      right_(rug.rightEdge),
      bottom_(rug.bottomEdge) {}

bool VisiblePicks::inside(const Box& box) const {
  // The colour converts to a whole number without a fault: the nearest whole
  // number of anything strictly between these bounds lies in -32768..32767.
  const bool drawable = box.color > -32768.5F && box.color < 32767.5F;
  return drawable && box.x1 >= left_ && box.x1 <= right_ && box.x2 >= left_ && box.x2 <= right_ &&
         box.y2 >= top_ && box.y1 <= bottom_;
}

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
  currentBottom_ = bottom;
  current_.boxes.clear();
  current_.hideable = enabled_ && bottom <= bottom_ && top >= top_ && bottom > top &&
                      viewport_.pixelRow(bottom) == viewport_.pixelRow(top);
}

void VisiblePicks::fillBox(float x1, float y1, float x2, float y2, float color) {
  if (!started_ || !(y1 == currentBottom_)) {
    startPick(y1, y2);
  }
  const Box box{x1, y1, x2, y2, color};
  if (inside(box)) {
    current_.boxes.push_back(box);
    return;
  }
  // A box that may be a drawing fault is drawn now, after everything laid
  // before it, so that a fault comes where the layout made it.
  current_.hideable = false;
  flush();
  viewport_.fillBox(x1, y1, x2, y2, color);
}

void VisiblePicks::draw(Pick& pick) {
  for (const Box& box : pick.boxes) {
    viewport_.fillBox(box.x1, box.y1, box.x2, box.y2, box.color);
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
