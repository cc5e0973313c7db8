// Starts from the desktop menu, through the installed launcher: reports
// shown in the window whatever standard output is (a session's log file),
// the plain words in the window's title and, for a message the end clears
// at once, in a desktop notification; a design handed over by a file
// manager planned in its own folder; the launcher safe with any HOME and
// folder of designs. The window tests are skipped where Xvfb, xdotool or
// xwd is missing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/ExampleDesign.h"
#include "support/FileBytes.h"
#include "support/InstalledLayout.h"
#include "support/ProgramRunner.h"
#include "support/ScreenReader.h"
#include "support/XSession.h"

namespace vortell::test {
namespace {

using std::chrono::seconds;

const std::string kKeepAll(9, '\r');
const std::string kNoSaveNoRun = "1\r1\r";

// The example with its strips too short ever to reach the rug's top: more
// than 9999 strips, "error before #22" once the screens are passed.
std::string tooManyStripsDesign() {
  std::string design(kExampleFile);
  design.replace(design.find(" 1.5 "), 5, " 0 ");
  design.replace(design.find(" .2 "), 4, " 0 ");
  return design;
}

class MenuStart : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(home());
    runner_.program = installLayout(runner_.directory() / "prefix");
    runner_.setEnv("HOME", home().string());
    // A notify-send of the test's own that notes what it was asked to say.
    const auto bin = runner_.directory() / "bin";
    std::filesystem::create_directories(bin);
    writeBytes(bin / "notify-send",
               "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"" +
                   notified().string() + "\"\n");
    std::filesystem::permissions(bin / "notify-send", std::filesystem::perms::owner_all);
    runner_.setEnv("PATH", bin.string() + ":" + std::getenv("PATH"));
  }

  std::filesystem::path home() const { return runner_.directory() / "home"; }
  std::filesystem::path designs() const { return home() / "Vortell"; }
  std::filesystem::path notified() const { return runner_.directory() / "notified"; }

  ProgramRunner runner_;
};

TEST_F(MenuStart, AMessageTheEndClearsIsToldAsADesktopNotification) {
  std::filesystem::create_directories(designs());
  writeBytes(designs() / "vortell.txt", tooManyStripsDesign());
  const RunResult result = runner_.runWithFileInput(kKeepAll);
  EXPECT_EQ(readBytes(notified()),
            "--app-name=Vortell\n--icon=vortell\n--\nVortell\nvortell.txt: the rug needs more "
            "than 9999 strips; check the increment and the ratio (error before #22)\n");
  EXPECT_NE(result.status, 255) << result.output;
}

// Not from the menu: at a terminal the plain words go to standard error,
// and there is no notification.
TEST_F(MenuStart, AtATerminalAMessageTheEndClearsIsToldOnStandardError) {
  runner_.program = VORTELL_BINARY;
  writeBytes(runner_.path("vortell.txt"), tooManyStripsDesign());
  const RunResult result = runner_.runOnTerminal({{nullptr, kKeepAll}});
  EXPECT_NE(result.output.find("vortell: vortell.txt: the rug needs more than 9999 strips; check "
                               "the increment and the ratio (error before #22)\r\n"),
            std::string::npos)
      << result.output;
  EXPECT_FALSE(std::filesystem::exists(notified()));
}

TEST_F(MenuStart, AReportThatStaysOnTheScreenIsNoNotification) {
  // No design at all: "File not found" on the start-up screen.
  const RunResult result = runner_.runWithFileInput("");
  EXPECT_EQ(result.status, 255);
  EXPECT_TRUE(std::filesystem::is_directory(designs()));
  EXPECT_FALSE(std::filesystem::exists(notified()));
}

TEST_F(MenuStart, ADesignHandedOverIsPlannedAndSavedInItsOwnFolder) {
  const auto elsewhere = runner_.directory() / "rugs" / "blue";
  std::filesystem::create_directories(elsewhere);
  std::string design(kExampleFile);
  design.replace(design.find(" 30 "), 4, " 31 ");
  for (const auto& named : {elsewhere / "vortell.txt", elsewhere}) {
    SCOPED_TRACE(named);
    writeBytes(elsewhere / "vortell.txt", design);
    runner_.arguments = {named.string()};
    // ENTER on every screen, then save and no other run.
    const RunResult result = runner_.runWithFileInput(kKeepAll + "\r1\r");
    EXPECT_EQ(result.status, 0) << result.output;
    // The save rewrote the design in the program's layout, in its folder.
    EXPECT_EQ(readBytes(elsewhere / "vortell.txt"),
              "a\r\n 31 \r\nb\r\n 48 \r\nc\r\n 10 \r\nd\r\n 1 \r\ne\r\n 1.5 \r\nf\r\n 3 \r\n"
              "g\r\n 20 , 30 , 50 \r\nh\r\n 1 , 4 , 14 \r\ni\r\n .2 \r\n");
    EXPECT_FALSE(std::filesystem::exists(designs())) << "the menu's own folder is not made";
  }
}

TEST_F(MenuStart, ANameThatIsNoDesignIsToldAndNothingRuns) {
  const auto other = runner_.directory() / "other.txt";
  writeBytes(other, std::string(kExampleFile));
  struct Case {
    std::filesystem::path named;
    std::string said;
  };
  const Case cases[] = {
      {other, other.string() + ": a design file is called vortell.txt; name it, or the folder "
                               "that holds it"},
      {runner_.directory() / "gone",
       (runner_.directory() / "gone").string() + ": there is no such file or folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    std::filesystem::remove(notified());
    runner_.arguments = {c.named.string()};
    runner_.outputToNull = true;  // the output read is standard error
    const RunResult result = runner_.runWithFileInput("");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output, "vortell: " + c.said + "\n");
    EXPECT_EQ(readBytes(notified()),
              "--app-name=Vortell\n--icon=vortell\n--\nVortell\n" + c.said + "\n");
  }
}

TEST_F(MenuStart, AnyHomeAndFolderOfDesignsIsANameNotAnOption) {
  const auto work = runner_.directory();
  const auto example =
      readBytes(std::filesystem::path(VORTELL_SOURCE_DIR) / "examples" / "vortell.txt");
  for (const std::string folder : {"-", "-p", "--help", "a b", "--"}) {
    SCOPED_TRACE(folder);
    runner_.setEnv("VORTELL_DESIGNS", folder);
    const RunResult result = runner_.runWithFileInput(kKeepAll + kNoSaveNoRun);
    EXPECT_EQ(result.status, 0) << result.output;
    // Relative to the folder the launcher was started in.
    EXPECT_EQ(readBytes(work / folder / "vortell.txt"), example);
  }
  runner_.unsetEnv("VORTELL_DESIGNS");
  runner_.setEnv("HOME", "-home");
  std::filesystem::create_directories(work / "-home");
  const RunResult result = runner_.runWithFileInput(kKeepAll + kNoSaveNoRun);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(readBytes(work / "-home" / "Vortell" / "vortell.txt"), example);
}

TEST_F(MenuStart, ALinkAtTheDesignsNameIsNeverWrittenThrough) {
  std::filesystem::create_directories(designs());
  const auto target = runner_.directory() / "elsewhere.txt";
  std::filesystem::create_symlink(target, designs() / "vortell.txt");
  runner_.outputToNull = true;
  const RunResult result = runner_.runWithFileInput("");
  EXPECT_FALSE(std::filesystem::exists(target)) << "the example was copied through the link";
  EXPECT_TRUE(std::filesystem::is_symlink(designs() / "vortell.txt"));
  // The program's own report of the missing design.
  EXPECT_EQ(result.status, 255) << result.output;
}

class MenuStartInAWindow : public MenuStart {
 protected:
  void SetUp() override {
    if (!XSession::available()) {
      GTEST_SKIP() << "needs Xvfb, xdotool and xwd";
    }
    MenuStart::SetUp();
    ASSERT_NE(x_.display(), "") << "Xvfb did not start";
    runner_.useWindow();
    runner_.setEnv("DISPLAY", x_.display());
    runner_.timeout = seconds(30);
    // As a desktop session starts it: output to the session's log, no terminal.
    runner_.outputFile = runner_.directory() / "xsession-errors";
    runner_.ownSession = true;
  }

  // The window's picture once its row shows text (or the last one taken).
  Framebuffer pictureWithRow(const std::string& window, int row, const std::regex& text) {
    return x_.pictureOnce(window, [&](const Framebuffer& pixels) {
      return std::regex_match(rowTrimmed(pixels, row), text);
    });
  }

  // The window's picture once it shows text anywhere (or the last one taken).
  Framebuffer pictureShowing(const std::string& window, const std::regex& text) {
    return x_.pictureOnce(window, [&](const Framebuffer& pixels) {
      return std::regex_search(screenDump(pixels), text);
    });
  }

  XSession x_;
};

TEST_F(MenuStartInAWindow, AReportIsInTheWindowWithItsPlainWordsAndInTheLog) {
  std::filesystem::create_directories(designs());
  std::string design(kExampleFile);
  std::erase(design, '\r');  // saved by an editor that ends lines in a line feed alone
  writeBytes(designs() / "vortell.txt", design);
  const std::regex report(
      "Input past end of file in module VORTELL  at address [0-9A-F]{4}:[0-9A-F]{4}");
  const RunResult result = runner_.runWhile([&] {
    const std::string window = x_.findWindow(
        "Vortell  \\(.*\\) - vortell\\.txt: its lines end in a line feed alone, which the program "
        "reads as one line; save it with CR LF line ends \\(Input past end of file\\)",
        seconds(20));
    ASSERT_NE(window, "") << "no window with the plain words in its title";
    const Framebuffer shown =
        pictureWithRow(window, 4, std::regex("Hit any key to return to system"));
    EXPECT_TRUE(std::regex_match(rowTrimmed(shown, 2), report)) << screenDump(shown);
    x_.keys({"space"});
  });
  EXPECT_EQ(result.status, 255) << result.output;
  const std::string log = readBytes(runner_.outputFile);
  EXPECT_TRUE(std::regex_search(log, report)) << log;
}

TEST_F(MenuStartInAWindow, AReportOnTheGraphicsScreenIsInTheWindowAndInTheLog) {
  std::filesystem::create_directories(designs());
  std::string design(kExampleFile);
  design.replace(design.find(" 10 "), 4, " 0 ");  // no picks per inch: a division by zero
  writeBytes(designs() / "vortell.txt", design);
  const std::regex report("Division by zero in module VORTELL  at address [0-9A-F]{4}:[0-9A-F]{4}");
  const RunResult result = runner_.runWhile([&] {
    const std::string window = x_.findWindow("Vortell  \\(.*\\)", seconds(20));
    ASSERT_NE(window, "") << "no window";
    for (int screen = 0; screen < 9; ++screen) {
      x_.keys({"Return"});
    }
    ASSERT_NE(
        x_.findWindow("Vortell  \\(.*\\) - vortell\\.txt: the plan divides by zero.*", seconds(20)),
        "")
        << "no plain words in the title";
    const Framebuffer shown = pictureShowing(window, std::regex("Hit any key to return to system"));
    EXPECT_TRUE(std::regex_search(screenDump(shown), report)) << screenDump(shown);
    x_.keys({"space"});
  });
  EXPECT_EQ(result.status, 255) << result.output;
  const std::string log = readBytes(runner_.outputFile);
  EXPECT_TRUE(std::regex_search(log, report)) << log;
}

}  // namespace
}  // namespace vortell::test
