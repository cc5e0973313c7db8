// The sheet key in a run: at the save and another-run prompts it hands the
// run's design and plan on, as typed and whether saved or not, and the
// prompts go on as if it had not been pressed; anywhere else it does
// nothing.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "design/ParameterFile.h"
#include "dialogue/RunLoop.h"
#include "documents/PlainPdfPageWriter.h"
#include "plan/PlanOutcome.h"
#include "plan/StripPlan.h"
#include "plan/WeftPicture.h"
#include "services/Console.h"
#include "services/GraphicsScreen.h"
#include "services/ProgramExit.h"
#include "sheet/SheetKey.h"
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

// The offer of the key (the page's button) stands from the save prompt to
// the end of the another-run prompt, and is taken back however the run ends.
TEST(RunLoopSheetKey, IsOfferedOnlyWhileTheClosingPromptsLast) {
  struct Case {
    const char* name;
    std::string keysAfterEditing;  // at the save prompt and after
    EndKind end;
    std::vector<bool> offers;
  };
  const std::string editing(9, '\r');
  const Case cases[] = {
      {"OneRun", "1\r1\r", EndKind::Normal, {true, false}},
      {"TwoRuns", "1\r\r" + editing + "1\r1\r", EndKind::Normal, {true, false, true, false}},
      {"BreakAtTheSavePrompt", "", EndKind::Break, {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ProgramRunner folder;
    folder.writeFile("vortell.txt", std::string(test::kExampleFile));
    test::FakePlatform platform;
    GraphicsScreen screen(platform);
    Console console(screen, platform);
    ParameterFile file(folder.path("vortell.txt").string());
    std::vector<bool> offers;
    std::vector<bool> offeredWhenPressed;
    RunLoop loop(
        console, screen, file,
        [&](const RugDesign&, const StripPlan&) {
          offeredWhenPressed.push_back(!offers.empty() && offers.back());
        },
        [&](bool offered) { offers.push_back(offered); });
    platform.type(editing);
    platform.press(kSheetKey);
    if (c.end == EndKind::Break) {
      platform.press(SpecialKey::Break);
    }
    platform.type(c.keysAfterEditing);
    try {
      loop.run();
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.kind, c.end);
    }
    EXPECT_EQ(offers, c.offers);
    EXPECT_EQ(offeredWhenPressed, std::vector<bool>{true});
  }
}

// The sheet goes wherever the back end sends it, under its timestamped name;
// a sheet that cannot be made or delivered is a notice, not an end.
TEST(SheetKey, DeliversTheSheetOrSaysWhyNot) {
  test::FakePlatform platform;
  GraphicsScreen screen(platform);
  Console console(screen, platform);
  screen.select();
  const RugDesign design = test::exampleDesign();
  StripPlan plan = *planStrips(design);
  ASSERT_EQ(drawWeftPicture(design, plan, console, screen), PlanOutcome::Planned);
  const std::time_t when = 1'800'000'000;
  const std::string name = sheetFileName(when);

  std::string deliveredName;
  std::string deliveredBytes;
  const auto keep = [&](const std::string& n, const std::string& bytes) {
    deliveredName = n;
    deliveredBytes = bytes;
    return n;
  };
  EXPECT_EQ(deliverSheetOfScreen(design, plan, screen.pixels(), SheetOptions{},
                                 makePlainPdfPageWriter, when, keep),
            "sheet saved: " + name);
  EXPECT_EQ(deliveredName, name);
  // Where the name was taken, the notice gives the one the sheet went under.
  const auto nextFree = [](const std::string&, const std::string&) {
    return std::string("vortell-sheet-2.pdf");
  };
  EXPECT_EQ(deliverSheetOfScreen(design, plan, screen.pixels(), SheetOptions{},
                                 makePlainPdfPageWriter, when, nextFree),
            "sheet saved: vortell-sheet-2.pdf");
  EXPECT_EQ(deliveredBytes.substr(0, 5), "%PDF-");

  const auto full = [](const std::string&, const std::string&) -> std::string {
    throw std::system_error(ENOSPC, std::generic_category());
  };
  EXPECT_EQ(deliverSheetOfScreen(design, plan, screen.pixels(), SheetOptions{},
                                 makePlainPdfPageWriter, when, full),
            "sheet not saved: No space left on device");
  const PageWriterMaker noWriter = [](Paper) -> std::unique_ptr<PageWriter> {
    throw std::runtime_error("no PDF writer");
  };
  EXPECT_EQ(
      deliverSheetOfScreen(design, plan, screen.pixels(), SheetOptions{}, noWriter, when, keep),
      "sheet not saved: no PDF writer");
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
