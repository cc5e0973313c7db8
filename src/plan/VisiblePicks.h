// VisiblePicks stands between the weft layout and the viewport and leaves
// out the weft that no one can see. A pick starts at one edge of the rug and
// runs to the other, so the pick laid next paints over every pixel of the
// pixel rows it shares with the pick before: the top row of that pick, and
// the whole of a pick that lies within one pixel row. On a dense rug most
// picks are such; drawing them costs time and changes no picture that the
// weaver is shown.
//
// A pick's rows are left out only when every box of it lies inside the
// rug's outline with a colour that can be drawn, and only once the pick
// after it is complete. Boxes wait until then; they are drawn in the order
// they were laid, the boxes that go on from one another in one colour joined
// into one, so whatever is drawn looks as if every box had been. A box
// that could be a drawing fault (outside the outline, a colour beyond the
// 16-bit range) is drawn at once, after everything that waits, so that the
// fault comes where it came before. flush() draws whatever still waits, in
// order: the picture calls it when the layout stops short of the top, and
// before any fault from the layout travels on.
//
// The picks reach the viewport, which must outlive this object.
#pragma once

#include <cassert>
#include <cstdint>
#include <limits>
#include <vector>

#include "plan/RugViewport.h"
#include "plan/WeftLayout.h"

namespace vortell {

class VisiblePicks {
 public:
  // REQUIRES: rug is the geometry the viewport was made for.
  VisiblePicks(RugViewport& viewport, const WeftGeometry& rug);

  // One piece of weft; y1 is the lower side of its pick, y2 the upper.
  void fillBox(float x1, float y1, float x2, float y2, float color) {
    // Most boxes go on from the box before in the pick that waits: that one
    // ended inside the outline (every box that waits lies inside it), so
    // the new one begins inside it too.
    std::vector<WeftPiece>& boxes = current_.boxes;
    if (y1 == current_.bottom && current_.waits && !boxes.empty() && boxes.back().x2 == x1 &&
        insideColumns(x2) && drawable(color)) {
      // The boxes of a pick share its top: one pair of pixel rows holds them.
      assert(y2 == current_.top);
      keep(x1, x2, color);
      return;
    }
    placeBox(x1, y1, x2, y2, color);
  }
  // The layout reached the top: the last pick is complete.
  void finishAtTop();
  // Draws every box that still waits.
  void flush();

 private:
  struct Pick {
    // No pick yet: NaN equals no lower side.
    float bottom = std::numeric_limits<float>::quiet_NaN();
    float top = 0;
    // The pixel rows of the upper and lower side, where the boxes wait.
    std::int16_t topRow = 0;
    std::int16_t bottomRow = 0;
    std::vector<WeftPiece> boxes;
    // Between the top and bottom edges, with every box so far inside the
    // outline and of a drawable colour: the boxes wait, to be drawn together
    // over the rows that the next pick leaves to be seen.
    bool waits = false;
  };

  bool insideColumns(float x) const { return x >= kRugLeft && x <= right_; }
  // Whether a pick's boxes run from one edge of the rug to the other.
  bool edgeToEdge(const Pick& pick) const {
    if (pick.boxes.empty()) {
      return false;
    }
    const float from = pick.boxes.front().x1;
    const float to = pick.boxes.back().x2;
    return (from == kRugLeft && to == right_) || (from == right_ && to == kRugLeft);
  }
  // The colour converts to a whole number without a fault: the nearest whole
  // number of anything strictly between these bounds lies in -32768..32767.
  static bool drawable(float color) { return color > -32768.5F && color < 32767.5F; }
  // A box that waits. One that goes on from the box before in the same
  // colour and direction joins it: over the same rows the two paint the
  // pixels of one box from the first's start to the second's end.
  void keep(float x1, float x2, float color) {
    std::vector<WeftPiece>& boxes = current_.boxes;
    if (!boxes.empty()) {
      WeftPiece& last = boxes.back();
      if (last.x2 == x1 && last.color == color && (last.x1 <= x1 ? x1 <= x2 : x1 >= x2)) {
        last.x2 = x2;
        return;
      }
    }
    boxes.push_back({x1, x2, color});
  }
  // Any box: one that begins a pick, waits, or is drawn at once.
  void placeBox(float x1, float y1, float x2, float y2, float color);
  void startPick(float bottom, float top);
  void drawNow(float x1, float y1, float x2, float y2, float color);
  // The boxes of a pick that waits, over all its rows.
  void draw(Pick& pick);
  // The boxes of held over the rows that cover does not paint, cover being
  // the complete pick laid after it, edge to edge.
  void drawUncovered(Pick& held, const Pick& cover);

  RugViewport& viewport_;
  // Only a rug with the usual orientation (positive width, length and pick
  // thickness) has picks that run edge to edge above one another.
  bool enabled_ = false;
  float right_ = 0;
  float bottomEdge_ = 0;
  Pick held_;     // complete and waiting, until the current one is complete too
  Pick current_;  // the pick being laid
  bool started_ = false;
};

}  // namespace vortell
