// The end of a break key typed while the picture is drawn: "*Break*" at the
// text cursor, then the key prompt where the screen and keyboard are the
// console's own, and the exit status of a break.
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

}  // namespace
}  // namespace vortell
