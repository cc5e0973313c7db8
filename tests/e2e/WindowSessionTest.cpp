// A whole session in a real window, typed the way a person types: the
// program on the example design under an X server of its own, every screen
// answered with key presses through xdotool, the window read back with xwd
// at each step, and the saved design checked byte for byte. Skipped where
// Xvfb, xdotool or xwd is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "support/FileBytes.h"
#include "support/ProgramRunner.h"
#include "support/ScreenReader.h"
#include "support/SheetFiles.h"
#include "support/XSession.h"

namespace vortell::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

std::string exampleFile() { return readBytes(VORTELL_SOURCE_DIR "/examples/vortell.txt"); }

// The example's label lines with the given value lines between them.
std::string designWithValues(const std::vector<std::string>& values) {
  std::istringstream lines(exampleFile());
  std::string result;
  std::string label;
  std::string value;
  for (const auto& v : values) {
    std::getline(lines, label);
    std::getline(lines, value);
    result += label + "\n" + v + "\r\n";
  }
  return result;
}

// Whether the running program has cairo's library mapped.
bool mapsCairo(pid_t program) {
  const std::string all = readBytes("/proc/" + std::to_string(program) + "/maps");
  EXPECT_FALSE(all.empty()) << "no maps of the program";
  return all.find("/libcairo.so") != std::string::npos;
}

class WindowSession : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XSession::available()) {
      GTEST_SKIP() << "needs Xvfb, xdotool and xwd";
    }
    snapshots_ = runner_.directory() / "snapshots";
    std::filesystem::create_directory(snapshots_);
    runner_.setEnv("VORTELL_SNAPSHOTS", snapshots_.string());
    runner_.useWindow();
    runner_.writeFile("vortell.txt", exampleFile());
  }

  // Waits until the program has begun to read its answer at prompt n.
  bool atPrompt(int n) {
    const auto deadline = Clock::now() + seconds(30);
    while (runner_.snapshotCount() < n && Clock::now() < deadline) {
      std::this_thread::sleep_for(milliseconds(20));
    }
    return runner_.snapshotCount() >= n;
  }

  // The window's picture once shows() holds for it (or the last one taken).
  Framebuffer pictureWhen(const std::function<bool(const Framebuffer&)>& shows) {
    Framebuffer shown{};
    const auto deadline = Clock::now() + seconds(10);
    do {
      std::string problem;
      const auto pixels = x_.picture(window_, problem);
      if (!pixels) {
        ADD_FAILURE() << problem;
        return shown;
      }
      shown = *pixels;
      if (shows(shown)) {
        break;
      }
      std::this_thread::sleep_for(milliseconds(100));
    } while (Clock::now() < deadline);
    return shown;
  }

  Framebuffer pictureWithRow(int row, const std::string& text) {
    return pictureWhen([&](const Framebuffer& p) { return rowTrimmed(p, row) == text; });
  }

  // The program's window, named with its keys.
  void findKeyedWindow() {
    window_ = x_.findWindow("Vortell  \\(F9: weaver's sheet, F12 or Print Screen: picture\\)",
                            seconds(20));
    ASSERT_NE(window_, "") << "no window named with its keys";
  }

  // From the first prompt to the save prompt, every screen answered with ENTER.
  void toSavePrompt() {
    for (int prompt = 1; prompt <= 9; ++prompt) {
      ASSERT_TRUE(atPrompt(prompt));
      x_.keys({"Return"});
    }
    ASSERT_TRUE(atPrompt(10));
  }

  // No save, no other run.
  void endAtSavePrompt() {
    x_.type("1");
    x_.keys({"Return"});
    ASSERT_TRUE(atPrompt(11));
    x_.type("1");
    x_.keys({"Return"});
  }

  std::vector<std::filesystem::path> sheetsWritten() const {
    std::vector<std::filesystem::path> sheets;
    for (const auto& entry : std::filesystem::directory_iterator(runner_.directory())) {
      if (entry.path().filename().string().starts_with("vortell-sheet-")) {
        sheets.push_back(entry.path());
      }
    }
    return sheets;
  }

  ProgramRunner runner_;
  XSession x_;
  std::string window_;
  std::filesystem::path snapshots_;
};

TEST_F(WindowSession, ATypedSessionChangesTheDesignDrawsThePlanAndSavesIt) {
  ASSERT_NE(x_.display(), "") << "Xvfb did not start";
  runner_.setEnv("DISPLAY", x_.display());

  const RunResult result = runner_.runWhile([&] {
    ASSERT_TRUE(atPrompt(1)) << "no first prompt";
    window_ = x_.findWindow("Vortell  \\(.*\\)", seconds(20));
    ASSERT_NE(window_, "") << "no window";

    // Screen 1: "64", Backspace, Home, insert mode and "3" make 36; End
    // takes the cursor mark past it.
    Framebuffer shown = pictureWithRow(10, "    Width of rug is now 30 inches");
    EXPECT_EQ(rowTrimmed(shown, 10), "    Width of rug is now 30 inches") << screenDump(shown);
    EXPECT_EQ(rowTrimmed(shown, 12), "    Hit ENTER to keep");
    EXPECT_EQ(rowTrimmed(shown, 13), "           OR");
    EXPECT_EQ(rowColor(shown, 10), 15);
    x_.type("64");
    x_.keys({"BackSpace", "Home", "Insert"});
    x_.type("3");
    x_.keys({"End"});
    shown = pictureWhen([](const Framebuffer& p) {
      return rowText(p, 14).starts_with("    Type new value (+ENTER) to change: 36");
    });
    EXPECT_TRUE(rowText(shown, 14).starts_with("    Type new value (+ENTER) to change: 36"))
        << screenDump(shown);
    x_.keys({"Return"});

    // Screens 2 to 5 keep their values.
    ASSERT_TRUE(atPrompt(2));
    shown = pictureWithRow(10, "    Length of rug is now 48 inches");
    EXPECT_EQ(rowTrimmed(shown, 10), "    Length of rug is now 48 inches") << screenDump(shown);
    x_.keys({"Return", "Return", "Return", "Return"});

    // Screen 6: a new count of 2, then its sizes.
    ASSERT_TRUE(atPrompt(6));
    shown = pictureWithRow(10, "    Number of color segments is now  3");
    EXPECT_EQ(rowTrimmed(shown, 10), "    Number of color segments is now  3") << screenDump(shown);
    x_.type("2");
    x_.keys({"Return"});
    ASSERT_TRUE(atPrompt(7));
    shown = pictureWithRow(16, "    Size of segment # 1");
    EXPECT_EQ(rowTrimmed(shown, 10), "    Enter  2  segment sizes:") << screenDump(shown);
    x_.type("40");
    x_.keys({"Return"});
    ASSERT_TRUE(atPrompt(8));
    x_.type("60");
    x_.keys({"Return"});

    // The colours, with the palette above them.
    ASSERT_TRUE(atPrompt(9));
    shown = pictureWithRow(14, "    Color of segment # 1");
    EXPECT_EQ(rowTrimmed(shown, 12), "    Enter color numbers:") << screenDump(shown);
    for (int j = 1; j <= 15; ++j) {
      EXPECT_TRUE(isFilled(shown, {35 * j + 50, 50, 35 * j + 75, 75}, static_cast<std::uint8_t>(j)))
          << "palette box " << j;
    }
    EXPECT_EQ(rowTrimmed(shown, 6),
              "            1   2    3   4   5    6   7   8    9   10  11   12  13  14  15");
    x_.type("2");
    x_.keys({"Return"});
    ASSERT_TRUE(atPrompt(10));
    x_.type("12");
    x_.keys({"Return"});

    // The increment, with its warning line in yellow.
    ASSERT_TRUE(atPrompt(11));
    shown = pictureWithRow(20, "    NOTE: Value of .2 means 2/10 of one percent");
    EXPECT_EQ(rowTrimmed(shown, 16), "       ! ! to change to zero increment, type 99 ! !");
    EXPECT_EQ(rowColor(shown, 16), 14);
    x_.type(".3");
    x_.keys({"Return"});

    // The plan: the rug on the right, the summary on the left.
    ASSERT_TRUE(atPrompt(12));
    // Columns 1 to 36 hold the summary; the rug begins in column 38.
    const auto summary = [](const Framebuffer& p, int row) {
      std::string text = rowText(p, row).substr(0, 36);
      return text.erase(text.find_last_not_of(' ') + 1);
    };
    shown = pictureWhen(
        [&](const Framebuffer& p) { return summary(p, 5) == " Rug is 48 by 36 inches"; });
    EXPECT_EQ(summary(shown, 5), " Rug is 48 by 36 inches") << screenDump(shown);
    EXPECT_EQ(summary(shown, 11), " Vortell = .3");
    EXPECT_EQ(summary(shown, 17), "  2 color segments in each strip");
    EXPECT_EQ(summary(shown, 19), "           40  60");
    EXPECT_EQ(summary(shown, 20), "  Colors:   2  12");
    EXPECT_EQ(rowColor(shown, 22), 14);
    EXPECT_TRUE(rowText(shown, 26).starts_with("Save the new parameters (yes=ENTER, no=1)"));
    EXPECT_EQ(rowColor(shown, 26), 12);
    // The rug spans x 300 to 525 (36 inches at 300 pixels for 48) and y 30
    // to 330, woven in the two colours only, nothing beside it.
    const PixelRect rug{300, 31, 525, 330};
    EXPECT_EQ(countColor(shown, 2, rug) + countColor(shown, 12, rug), rug.area());
    EXPECT_GT(countColor(shown, 2, rug), rug.area() / 4);
    EXPECT_GT(countColor(shown, 12, rug), rug.area() / 4);
    const PixelRect right{526, 0, 639, 479};
    EXPECT_EQ(countColor(shown, 0, right), right.area()) << "nothing right of the rug";

    x_.keys({"Return"});
    ASSERT_TRUE(atPrompt(13));
    shown = pictureWhen([](const Framebuffer& p) {
      return rowText(p, 28).starts_with("    Another run?  (yes=ENTER no=1)");
    });
    EXPECT_EQ(rowColor(shown, 28), 10) << screenDump(shown);
    x_.type("1");
    x_.keys({"Return"});
  });

  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(runner_.readFile("vortell.txt"),
            designWithValues(
                {" 36 ", " 48 ", " 10 ", " 1 ", " 1.5 ", " 2 ", " 40 , 60 ", " 2 , 12 ", " .3 "}));
}

TEST_F(WindowSession, TheSheetKeyWritesTheSheetAndSaysSoInTheTitle) {
  ASSERT_NE(x_.display(), "") << "Xvfb did not start";
  runner_.setEnv("DISPLAY", x_.display());

  std::string titled;
  const RunResult result = runner_.runWhile([&] {
    ASSERT_TRUE(atPrompt(1)) << "no first prompt";
    ASSERT_NO_FATAL_FAILURE(findKeyedWindow());
    // F9 on an editing screen is ignored like every function key.
    x_.keys({"F9", "Return"});
    // Nine editing screens, then the save prompt.
    for (int prompt = 2; prompt <= 9; ++prompt) {
      ASSERT_TRUE(atPrompt(prompt));
      x_.keys({"Return"});
    }
    ASSERT_TRUE(atPrompt(10));
    x_.keys({"F9"});
    titled = x_.findWindow("Vortell  \\(.*\\) - sheet saved: vortell-sheet-[0-9]{8}-[0-9]{6}\\.pdf",
                           seconds(20));
    x_.type("1");
    x_.keys({"Return"});
    ASSERT_TRUE(atPrompt(11));
    x_.type("1");
    x_.keys({"Return"});
  });

  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(titled, window_) << "no notice in the title";
  std::vector<std::filesystem::path> sheets;
  for (const auto& entry : std::filesystem::directory_iterator(runner_.directory())) {
    if (entry.path().filename().string().starts_with("vortell-sheet-")) {
      sheets.push_back(entry.path());
    }
  }
  ASSERT_EQ(sheets.size(), 1U) << "one sheet, from the save prompt only";
  const std::vector<std::string> pages = pdfPages(sheets[0]);
  ASSERT_FALSE(pages.empty());
  EXPECT_NE(pages.front().find("256 strips: strip 1 is 45 in"), std::string::npos);
  EXPECT_NE(pages.front().find("fabric 44 in"), std::string::npos);  // the default width
  EXPECT_NE(pages.back().find("Strip 256"), std::string::npos);
  EXPECT_EQ(runner_.readFile("vortell.txt"), exampleFile());
}

TEST_F(WindowSession, CairoIsMappedOnlyOnceASheetIsMade) {
  ASSERT_NE(x_.display(), "") << "Xvfb did not start";
  runner_.setEnv("DISPLAY", x_.display());

  std::string titled;
  const RunResult result = runner_.runWhile([&](pid_t program) {
    ASSERT_TRUE(atPrompt(1)) << "no first prompt";
    EXPECT_FALSE(mapsCairo(program)) << "cairo mapped at the first prompt";
    ASSERT_NO_FATAL_FAILURE(findKeyedWindow());
    toSavePrompt();
    EXPECT_FALSE(mapsCairo(program)) << "cairo mapped before the sheet key";
    x_.keys({"F9"});
    titled = x_.findWindow("Vortell  \\(.*\\) - sheet saved: .*", seconds(20));
    EXPECT_TRUE(mapsCairo(program)) << "the sheet made without cairo?";
    endAtSavePrompt();
  });

  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(titled, window_) << "no notice in the title";
  EXPECT_EQ(sheetsWritten().size(), 1U);
}

// The planner started with sheet options gives F9's sheet every one of
// them: the paper and the fabric width.
TEST_F(WindowSession, TheSheetKeyTakesTheCommandLinesSheetOptions) {
  ASSERT_NE(x_.display(), "") << "Xvfb did not start";
  runner_.setEnv("DISPLAY", x_.display());
  const std::filesystem::path start = runner_.path("start-with-options");
  runner_.writeFile(start.filename().string(), "#!/bin/sh\nexec " + quoted(VORTELL_BINARY) +
                                                   " --paper letter --fabric-width 60 \"$@\"\n");
  std::filesystem::permissions(start, std::filesystem::perms::owner_all);
  runner_.program = start;

  const RunResult result = runner_.runWhile([&] {
    ASSERT_TRUE(atPrompt(1)) << "no first prompt";
    ASSERT_NO_FATAL_FAILURE(findKeyedWindow());
    toSavePrompt();
    x_.keys({"F9"});
    x_.findWindow("Vortell  \\(.*\\) - sheet saved: .*", seconds(20));
    endAtSavePrompt();
  });

  EXPECT_EQ(result.status, 0) << result.output;
  const std::vector<std::filesystem::path> sheets = sheetsWritten();
  ASSERT_EQ(sheets.size(), 1U);
  EXPECT_EQ(pdfPageSize(sheets[0]), "612 x 792 pts (letter)");
  const std::vector<std::string> pages = pdfPages(sheets[0]);
  ASSERT_FALSE(pages.empty());
  EXPECT_NE(pages.front().find("fabric 60 in"), std::string::npos) << pages.front();
}

// F9 reads the settings file beside the design at each press: a refused
// file writes nothing and the title says where it is wrong; once mended,
// the sheet names the weaver's fabric and works out the warp.
TEST_F(WindowSession, TheSheetKeyReadsTheSettingsBesideTheDesign) {
  ASSERT_NE(x_.display(), "") << "Xvfb did not start";
  runner_.setEnv("DISPLAY", x_.display());
  runner_.writeFile("vortell-sheet.txt", "colour 4 = red flannel, 54 in\nsett = twelve\n");

  std::string refused;
  const RunResult result = runner_.runWhile([&] {
    ASSERT_TRUE(atPrompt(1)) << "no first prompt";
    window_ = x_.findWindow("Vortell  \\(F9: weaver's sheet, F12 or Print Screen: picture\\)",
                            seconds(20));
    ASSERT_NE(window_, "") << "no window named with its keys";
    toSavePrompt();
    x_.keys({"F9"});
    refused = x_.findWindow(
        "Vortell  \\(.*\\) - sheet not saved: vortell-sheet.txt line 2: sett is .*", seconds(20));
    runner_.writeFile("vortell-sheet.txt", "colour 4 = red flannel, 54 in\nsett = 12\n");
    x_.keys({"F9"});
    x_.findWindow("Vortell  \\(.*\\) - sheet saved: .*", seconds(20));
    endAtSavePrompt();
  });

  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(refused, window_) << "no notice of the refused settings in the title";
  const std::vector<std::filesystem::path> sheets = sheetsWritten();
  ASSERT_EQ(sheets.size(), 1U);
  const std::vector<std::string> pages = pdfPages(sheets[0]);
  ASSERT_FALSE(pages.empty());
  EXPECT_NE(pages.front().find("Settings: vortell-sheet.txt (colour 4 and sett)."),
            std::string::npos)
      << pages.front();
  EXPECT_NE(pages.front().find("30 red flannel (4)"), std::string::npos);
  std::string all;
  for (const std::string& page : pages) {
    all += page;
  }
  EXPECT_NE(all.find("Ends: 30 in x 12 per in = 360 ends"), std::string::npos) << all;
  EXPECT_NE(pages.back().find("red flannel (4)"), std::string::npos);
  EXPECT_EQ(runner_.readFile("vortell.txt"), exampleFile());
}

TEST_F(WindowSession, WithoutThePdfModuleTheSheetKeySaysWhyInTheTitle) {
  ASSERT_NE(x_.display(), "") << "Xvfb did not start";
  runner_.setEnv("DISPLAY", x_.display());
  // A copy of the program in a folder with no PDF module beside it.
  const std::filesystem::path bin = runner_.directory() / "bin";
  std::filesystem::create_directory(bin);
  std::filesystem::copy_file(VORTELL_BINARY, bin / "vortell");
  std::filesystem::copy_file(VORTELL_WINDOW_MODULE, bin / "vortell-window.so");
  runner_.program = bin / "vortell";

  std::string titled;
  const RunResult result = runner_.runWhile([&] {
    ASSERT_TRUE(atPrompt(1)) << "no first prompt";
    ASSERT_NO_FATAL_FAILURE(findKeyedWindow());
    toSavePrompt();
    x_.keys({"F9"});
    titled = x_.findWindow(
        "Vortell  \\(.*\\) - sheet not saved: no vortell-pdf\\.so beside the program", seconds(20));
    // The run goes on at its prompt.
    endAtSavePrompt();
  });

  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(titled, window_) << "no notice in the title";
  EXPECT_TRUE(sheetsWritten().empty());
  EXPECT_EQ(runner_.readFile("vortell.txt"), exampleFile());
}

}  // namespace
}  // namespace vortell::test
