/*
 * Draws the outline, finds the longest strip, fits the segments to the width and then lays the
 * weft, each step using what the one before worked out. The layout's boxes pass through a
 * VisiblePicks, which can hold back two picks, so each way out of the layout empties it. Results
 * return through plan; lastStripLength is set only when the weft reaches the top.
 */
#include "plan/WeftPicture.h"

#include <optional>

#include "plan/RugViewport.h"
#include "plan/SegmentList.h"
#include "plan/VisiblePicks.h"
#include "plan/WeftLayout.h"
#include "services/Arithmetic.h"
#include "services/Console.h"
#include "services/GraphicsScreen.h"

namespace vortell {

PlanOutcome drawWeftPicture(const RugDesign& design, StripPlan& plan, Console& console,
                            GraphicsScreen& screen) {
  SegmentList segments = segmentListOf(design);
  // A picture can take long: a break key or a close ends it at once.
  const GraphicsScreen::Interruptible interruptible(screen);

  console.clear();
  const WeftGeometry rug = weftGeometry(design, plan);

  RugViewport viewport(screen, rug.bottomEdge);
  const float right = rug.rightEdge;
  const float bottom = rug.bottomEdge;
  viewport.drawLine(kRugLeft, kRugTop, right, kRugTop);
  viewport.drawLine(right, kRugTop, right, bottom);
  viewport.drawLine(right, bottom, kRugLeft, bottom);
  viewport.drawLine(kRugLeft, bottom, kRugLeft, kRugTop);

  if (design.increment != 0) {
    const std::optional<float> longest = findLongestStrip(design, plan);
    if (!longest) {
      return PlanOutcome::LongestStripUnbounded;
    }
    plan.longestStripLength = *longest;
  } else {
    // With no increment the strips stay alike, so the first stands for the longest.
    plan.longestStripLength = plan.firstStripLength;
  }
  fitSegments(segments, plan.longestStripLength, design.width);

  VisiblePicks picks(viewport, rug);
  LayoutResult laid;
  try {
    laid = layWeft(rug, segments, picks);
  } catch (...) {
    picks.flush();
    throw;
  }
  if (laid.end == LayoutEnd::Top) {
    // At the top the last pick runs edge to edge and hides rows of the held one; after an early
    // end it may stop short, so flush draws both whole.
    picks.finishAtTop();
  } else {
    picks.flush();
  }
  switch (laid.end) {
    case LayoutEnd::PicksCannotRise:
      return PlanOutcome::PicksCannotRise;
    case LayoutEnd::StripsCannotFill:
      return PlanOutcome::StripsCannotFill;
    case LayoutEnd::PiecesTooShort:
      return PlanOutcome::PiecesTooShort;
    case LayoutEnd::Top:
      break;
  }
  plan.lastStripLength = laid.lastStripLength;
  return PlanOutcome::Planned;
}

}  // namespace vortell
