// The end over a design that cannot be planned, as the weaver sees it: the
// screen kept or cleared, one bell, the message at the cursor in the colour
// in force, and the end of a refused design.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/MessageEnd.h"
#include "services/Console.h"
#include "services/GraphicsScreen.h"
#include "services/ProgramExit.h"
#include "support/FakePlatform.h"
#include "support/ScreenReader.h"

namespace vortell {
namespace {

TEST(MessageEnd, BeepsWritesTheMessageAndEndsAsRefused) {
  struct Case {
    PlanOutcome outcome;
    bool cleared;
    int messageRow;
    std::string message;
  };
  const Case cases[] = {
      // Printed where the increment screen's input left the cursor.
      {PlanOutcome::TooManyStrips, false, 12, "    error before #22"},
      {PlanOutcome::LongestStripUnbounded, true, 1, "ERROR: BETWEEN #95 AND #96"},
      {PlanOutcome::PicksCannotRise, true, 1, "ERROR: PICKS CANNOT REACH THE TOP OF THE RUG"},
      {PlanOutcome::StripsCannotFill, true, 1, "ERROR: STRIPS CANNOT FILL A PICK"},
      {PlanOutcome::PiecesTooShort, true, 1, "ERROR: PIECES TOO SHORT TO FILL A PICK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    test::FakePlatform platform;
    GraphicsScreen screen(platform);
    Console console(screen, platform);
    screen.select();
    console.writeText("Increment is now .2", true);
    screen.draw({300, 300}, {400, 400}, 9, kSolidLine, ShapeKind::FilledBox);
    console.moveTo(12, 5);
    console.setColor(11);
    try {
      endWithMessage(console, planMessage(c.outcome));
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.kind, EndKind::Refused);
    }
    const Framebuffer& pixels = screen.pixels();
    EXPECT_EQ(platform.bells(), 1);
    EXPECT_EQ(test::rowTrimmed(pixels, c.messageRow), c.message);
    EXPECT_EQ(test::rowColor(pixels, c.messageRow), 11);
    EXPECT_EQ(test::rowTrimmed(pixels, 1) == "Increment is now .2", !c.cleared);
    EXPECT_EQ(test::countColor(pixels, 9) == 0, c.cleared);
    EXPECT_EQ(console.row(), c.messageRow + 1);
    EXPECT_EQ(console.column(), 1);
  }
}

}  // namespace
}  // namespace vortell
