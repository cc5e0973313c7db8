// The sheet key in a run: at the save and another-run prompts it hands the
// run's design and plan on, as typed and whether saved or not, and the
// prompts go on as if it had not been pressed; anywhere else it does
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "design/ParameterFile.h"
#include "dialogue/RunLoop.h"
#include "dialogue/SheetKey.h"
#include "services/Console.h"
#include "services/GraphicsScreen.h"
#include "services/ProgramExit.h"
#include "support/ExampleDesign.h"
#include "support/FakePlatform.h"
#include "support/ProgramRunner.h"

namespace vortell {
namespace {

struct Handed {
  float width;
  float stripCount;
  float lastStripLength;
};

TEST(RunLoopSheetKey, HandsThePlanOnAtTheClosingPromptsOnly) {
  test::ProgramRunner folder;
  folder.writeFile("vortell.txt", std::string(test::kExampleFile));
  test::FakePlatform platform;
  GraphicsScreen screen(platform);
  Console console(screen, platform);
  ParameterFile file(folder.path("vortell.txt").string());
  std::vector<Handed> handed;
  RunLoop loop(console, screen, file, [&](const RugDesign& design, const StripPlan& plan) {
    handed.push_back({design.width, plan.stripCount, plan.lastStripLength});
  });

  // A new width of 36 on the first screen, with the key pressed there too.
  platform.press(kSheetKey);
  platform.type("36\r");
  platform.type(std::string(8, '\r'));
  // The save prompt: the key, then 1 (no save); the another-run prompt: the
  // other picture keys and the sheet key, then 1.
  platform.press(kSheetKey);
  platform.type("1\r");
  platform.press(SpecialKey::F11);
  platform.press(SpecialKey::F12);
  platform.press(kSheetKey);
  platform.type("1\r");
  const int bellsBefore = platform.bells();
  try {
    loop.run();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.kind, EndKind::Normal);  // the no at the another-run prompt
  }

  RugDesign typed = test::exampleDesign();
  typed.width = 36;
  const StripPlan schedule = *planStrips(typed);
  ASSERT_EQ(handed.size(), 2U);
  for (const Handed& h : handed) {
    EXPECT_EQ(h.width, 36);  // as typed, although not saved
    EXPECT_EQ(h.stripCount, schedule.stripCount);
    EXPECT_GT(h.lastStripLength, schedule.firstStripLength);  // the picture has been drawn
  }
  EXPECT_EQ(folder.readFile("vortell.txt"), test::kExampleFile);
  // Only the save prompt's own beep: the keys make no sound.
  EXPECT_EQ(platform.bells() - bellsBefore, 1);
  EXPECT_EQ(platform.keysLeft(), 0U);
}

TEST(SheetKey, FileNameIsTheLocalTime) {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 23;
  local.tm_hour = 16;
  local.tm_min = 5;
  local.tm_sec = 9;
  local.tm_isdst = -1;
  EXPECT_EQ(sheetFileName(std::mktime(&local)), "vortell-sheet-20261223-160509.pdf");
}

}  // namespace
}  // namespace vortell
