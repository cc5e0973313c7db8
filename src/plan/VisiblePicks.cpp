#include "plan/VisiblePicks.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace vortell {

VisiblePicks::VisiblePicks(RugViewport& viewport, const WeftGeometry& rug)
    : viewport_(viewport),
      enabled_(rug.width > 0 && rug.bottomEdge > kRugTop && rug.pickThickness > 0 &&
               rug.rightEdge > kRugLeft),
      right_(rug.rightEdge),
      bottomEdge_(rug.bottomEdge) {}

void VisiblePicks::placeBox(float x1, float y1, float x2, float y2, float color) {
  if (!(y1 == current_.bottom)) {
    startPick(y1, y2);
  }
  assert(y2 == current_.top);
  if (!current_.waits) {
    viewport_.fillBox(x1, y1, x2, y2, color);
  } else if (insideColumns(x1) && insideColumns(x2) && drawable(color)) {
    keep(x1, x2, color);
  } else {
    drawNow(x1, y1, x2, y2, color);
  }
}

void VisiblePicks::startPick(float bottom, float top) {
  // A pick's lower side is the upper side of the one before.
  const bool onPrevious = started_ && bottom == current_.top && current_.waits;
  const std::int16_t previousTopRow = current_.topRow;
  if (started_ && current_.waits) {
    // The current pick is complete: it paints over the rows it shares with
    // the held one, and is held itself.
    drawUncovered(held_, current_);
    std::swap(held_, current_);
  }
  started_ = true;
  current_.bottom = bottom;
  current_.top = top;
  current_.boxes.clear();
  // The boxes of a pick inside the outline wait; the others are drawn as
  // they come, after the held pick.
  current_.waits = enabled_ && bottom <= bottomEdge_ && top >= kRugTop && bottom > top;
  if (current_.waits) {
    current_.topRow = viewport_.pixelRow(top);
    current_.bottomRow = onPrevious ? previousTopRow : viewport_.pixelRow(bottom);
  } else {
    draw(held_);
  }
}

void VisiblePicks::drawNow(float x1, float y1, float x2, float y2, float color) {
  flush();
  current_.waits = false;
  viewport_.fillBox(x1, y1, x2, y2, color);
}

void VisiblePicks::draw(Pick& pick) {
  if (!pick.boxes.empty()) {
    viewport_.fillPieces(pick.topRow, pick.bottomRow, pick.boxes.data(), pick.boxes.size());
  }
  pick.boxes.clear();
}

void VisiblePicks::drawUncovered(Pick& held, const Pick& cover) {
  if (held.boxes.empty()) {
    return;
  }
  // Mapping keeps the order of the rows: cover lies above held, and paints
  // every column of held from its own top row down to its bottom row.
  assert(edgeToEdge(cover));
  int firstRow = held.topRow;
  if (cover.topRow <= held.topRow) {
    firstRow = std::max(firstRow, cover.bottomRow + 1);
  }
  if (firstRow <= held.bottomRow) {
    viewport_.fillPieces(static_cast<std::int16_t>(firstRow), held.bottomRow, held.boxes.data(),
                         held.boxes.size());
  }
  held.boxes.clear();
}

void VisiblePicks::finishAtTop() {
  if (current_.waits) {
    drawUncovered(held_, current_);
  }
  draw(current_);
}

void VisiblePicks::flush() {
  draw(held_);
  draw(current_);
}

}  // namespace vortell
