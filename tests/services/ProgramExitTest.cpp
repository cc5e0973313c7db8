// The end of a break key typed while the picture is drawn: "*Break*" at the
// text cursor, then the key prompt where the screen and keyboard are the
// console's own, and the exit status of a break; the status of every end.
#include <gtest/gtest.h>

#include "services/Console.h"
#include "services/GraphicsScreen.h"
#include "services/ProgramExit.h"
#include "support/FakePlatform.h"
#include "support/ScreenReader.h"

namespace vortell {
namespace {

using test::FakePlatform;
using test::rowTrimmed;

TEST(ProgramExit, ABreakWhileBusyShowsBreakAndTheKeyPromptWhereNothingIsRedirected) {
  struct Case {
    const char* name;
    bool redirected;
  };
  for (const Case c : {Case{"keyboard and screen", false}, Case{"redirected", true}}) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    platform.setOutputIsScreen(!c.redirected);
    GraphicsScreen screen(platform);
    Console console(screen, platform);
    ProgramExit programExit(console, screen, platform);
    screen.select();
    console.moveTo(3, 5);
    platform.type("12");  // typed while the picture was drawn
    platform.pause();
    platform.type("x");  // the answer to the key prompt

    Framebuffer shown{};
    platform.setWaitKeyHook([&](const FakePlatform& p) { shown = *p.display(); });
    EXPECT_EQ(programExit.finish(ProgramEnd{EndKind::BreakWhileBusy, {}}), 0);
    if (c.redirected) {
      EXPECT_EQ(platform.keyWaits(), 0);
      continue;
    }
    EXPECT_EQ(platform.keyWaits(), 1);
    EXPECT_EQ(platform.keysLeft(), 0U);
    EXPECT_EQ(rowTrimmed(shown, 3), "    *Break*");
    EXPECT_EQ(rowTrimmed(shown, 4), "Hit any key to return to system");
    EXPECT_FALSE(platform.displayOpen()) << "the display is closed at the end";
  }
}

// The statuses a script sees: 0 after a normal end, the break key and a
// close, 1 after a design the program refused (a failure, though the end
// looks as the normal end does), 255 after a fatal error. Every end closes
// the picture.
TEST(ProgramExit, EveryEndGivesItsStatusAndClosesThePicture) {
  struct Case {
    const char* name;
    EndKind kind;
    int status;
  };
  const Case cases[] = {
      {"normal", EndKind::Normal, 0}, {"refused", EndKind::Refused, 1},
      {"break", EndKind::Break, 0},   {"break while busy", EndKind::BreakWhileBusy, 0},
      {"close", EndKind::Close, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    platform.setOutputIsScreen(false);
    GraphicsScreen screen(platform);
    Console console(screen, platform);
    ProgramExit programExit(console, screen, platform);
    screen.select();
    EXPECT_EQ(programExit.finish(ProgramEnd{c.kind, {}}), c.status);
    EXPECT_FALSE(platform.displayOpen());
    EXPECT_EQ(platform.keyWaits(), 0);
  }
  FakePlatform platform;
  platform.setOutputIsScreen(false);
  GraphicsScreen screen(platform);
  Console console(screen, platform);
  ProgramExit programExit(console, screen, platform);
  EXPECT_EQ(programExit.fatal(FatalError(ErrorCode::Overflow)), 255);
}

}  // namespace
}  // namespace vortell
