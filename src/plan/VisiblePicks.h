// VisiblePicks stands between the weft layout and the viewport and leaves
// out the picks that no one can see: a pick that lies within one pixel row
// is painted over, every pixel of it, by the pick laid next, which starts at
// one edge of the rug and runs to the other across that same row. On a
// dense rug most picks are such; drawing them costs time and changes no
// picture that the weaver is shown.
//
// A pick is left out only when every box of it lies inside the rug's outline
// with a colour that can be drawn, and only once the pick after it is
// complete. Boxes wait until then; they are drawn in the order they were
// laid, so whatever is drawn looks as if every box had been. A box that
// could be a drawing fault (outside the outline, a colour beyond the 16-bit
// range) is drawn at once, after everything that waits, so that the fault
// comes where it came before. flush() draws whatever still waits, in order: the picture
// calls it when the layout stops, and before any fault travels on, so that
// the screen at a fault is the one the fault found.
//
// The picks reach the viewport, which must outlive this object.
#pragma once

#include <vector>

#include "plan/RugViewport.h"
#include "plan/WeftLayout.h"

namespace vortell {

class VisiblePicks {
 public:
  // REQUIRES: rug is the geometry the viewport was made for.
  VisiblePicks(RugViewport& viewport, const WeftGeometry& rug);

  // One piece of weft; y1 is the lower side of its pick, y2 the upper.
  void fillBox(float x1, float y1, float x2, float y2, float color);
  // The layout reached the top: the last pick is complete.
  void finishAtTop();
  // Draws every box that still waits.
  void flush();

 private:
  struct Box {
    float x1, y1, x2, y2, color;
  };
  struct Pick {
    std::vector<Box> boxes;
    bool hideable = false;  // inside one pixel row, the outline, drawable colours
  };

  bool inside(const Box& box) const;
  void startPick(float bottom, float top);
  void draw(Pick& pick);

  RugViewport& viewport_;
  // Only a rug with the usual orientation (positive width, length and pick
  // thickness) has picks that run edge to edge above one another.
  bool enabled_ = false;
  float left_ = kRugLeft;
  float right_ = 0;
  float top_ = kRugTop;
  float bottom_ = 0;
  Pick held_;     // complete, hideable, waiting for the current one to end
  Pick current_;  // the pick being laid
  bool started_ = false;
  float currentBottom_ = 0;
};

}  // namespace vortell
