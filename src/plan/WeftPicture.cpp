#include "plan/WeftPicture.h"

#include "plan/RugViewport.h"
#include "plan/SegmentList.h"
#include "plan/WeftLayout.h"
#include "services/Arithmetic.h"
#include "services/Console.h"
#include "services/GraphicsScreen.h"
#include "services/ProgramExit.h"

namespace vortell {
namespace {

std::string_view messageOf(LayoutEnd end) {
  switch (end) {
    case LayoutEnd::PicksCannotRise:
      return kPicksCannotRiseMessage;
    case LayoutEnd::PiecesTooShort:
      return kPiecesTooShortMessage;
    default:
      return kStripsCannotFillMessage;
  }
}

}  // namespace

void drawWeftPicture(const RugDesign& design, StripPlan& plan, Console& console,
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

  plan.longestStripLength =
      design.increment != 0 ? findLongestStrip(design, plan, console) : plan.firstStripLength;
  fitSegments(segments, plan.longestStripLength, design.width);

  const LayoutResult laid = layWeft(rug, segments, viewport);
  if (laid.end != LayoutEnd::Top) {
    console.clear();
    console.beep();
    console.writeText(messageOf(laid.end), true);
    ProgramExit::normalEnd();
  }
  plan.lastStripLength = laid.lastStripLength;
}

}  // namespace vortell
