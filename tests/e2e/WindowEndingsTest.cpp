// The program in a real window under an X server of its own, ended in the
// ways a weaver ends it: the break key typed at a prompt and while the rug
// is drawn, and a start from the desktop menu (no terminal, standard streams
// on /dev/null) whose report is shown in the window. Skipped where Xvfb,
// xdotool or xwd is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "support/FileBytes.h"
#include "support/ProgramRunner.h"
#include "support/ScreenReader.h"
#include "support/SlowDesign.h"
#include "support/XSession.h"

namespace vortell::test {
namespace {

using std::chrono::seconds;

std::string exampleFile() { return readBytes(VORTELL_SOURCE_DIR "/examples/vortell.txt"); }

class WindowEndings : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XSession::available()) {
      GTEST_SKIP() << "needs Xvfb, xdotool and xwd";
    }
    ASSERT_NE(x_.display(), "") << "Xvfb did not start";
    runner_.useWindow();
    runner_.setEnv("DISPLAY", x_.display());
    runner_.timeout = seconds(30);
  }

  // The window's picture once its row shows text (or the last one taken).
  Framebuffer pictureWithRow(const std::string& window, int row, const std::regex& text) {
    return x_.pictureOnce(window, [&](const Framebuffer& pixels) {
      return std::regex_match(rowTrimmed(pixels, row), text);
    });
  }

  // Keeps the nine screens as they are, so that the last answer starts the
  // picture, and returns once the picture has begun.
  void startThePicture(const std::string& window) {
    for (int screen = 0; screen < 9; ++screen) {
      x_.keys({"Return"});
    }
    pictureWithRow(window, 1, std::regex(".*"));
  }

  ProgramRunner runner_;
  XSession x_;
};

TEST_F(WindowEndings, EveryBreakEndingClosesTheWindowCleanly) {
  runner_.writeFile("vortell.txt", exampleFile());
  runner_.outputToNull = true;  // the key prompt follows "*Break*"
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const RunResult result = runner_.runWhile([&] {
      const std::string window = x_.findWindow("Vortell  \\(.*\\)", seconds(20));
      ASSERT_NE(window, "") << "no window";
      pictureWithRow(window, 14, std::regex("    Type new value \\(\\+ENTER\\) to change: .*"));
      x_.keys({"ctrl+c"});
      pictureWithRow(window, 15, std::regex("Hit any key to return to system"));
      x_.keys({"x"});
    });
    ASSERT_EQ(result.status, 0) << result.output;
    ASSERT_EQ(result.output, "") << "nothing on standard error";
  }
}

TEST_F(WindowEndings, ClosingTheWindowEndsALongPictureWithNothingSaved) {
  const std::string design = slowDesignFile();
  runner_.writeFile("vortell.txt", design);
  const RunResult result = runner_.runWhile([&] {
    const std::string window = x_.findWindow("Vortell  \\(.*\\)", seconds(20));
    ASSERT_NE(window, "") << "no window";
    startThePicture(window);
    EXPECT_TRUE(x_.askToClose(window));
  });
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(runner_.readFile("vortell.txt"), design);
}

TEST_F(WindowEndings, TheBreakKeyInTheWindowEndsALongPicture) {
  const std::string design = slowDesignFile();
  runner_.writeFile("vortell.txt", design);
  runner_.outputToNull = true;
  const RunResult result = runner_.runWhile([&] {
    const std::string window = x_.findWindow("Vortell  \\(.*\\)", seconds(20));
    ASSERT_NE(window, "") << "no window";
    startThePicture(window);
    x_.keys({"ctrl+c"});
    const Framebuffer shown =
        pictureWithRow(window, 2, std::regex("Hit any key to return to system"));
    EXPECT_EQ(rowTrimmed(shown, 1).substr(0, 7), "*Break*") << screenDump(shown);
    x_.keys({"x"});
  });
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(runner_.readFile("vortell.txt"), design);
}

TEST_F(WindowEndings, StartedFromTheMenuTheReportAndTheKeyPromptAreInTheWindow) {
  runner_.outputToNull = true;  // and no vortell.txt: "File not found"
  const RunResult result = runner_.runWhile([&] {
    const std::string window = x_.findWindow("Vortell  \\(.*\\)", seconds(20));
    ASSERT_NE(window, "") << "no window for the report";
    const Framebuffer shown =
        pictureWithRow(window, 4, std::regex("Hit any key to return to system"));
    EXPECT_TRUE(std::regex_match(
        rowTrimmed(shown, 2),
        std::regex("File not found in module VORTELL  at address [0-9A-F]{4}:[0-9A-F]{4}")))
        << screenDump(shown);
    EXPECT_EQ(rowTrimmed(shown, 3), "");
    x_.keys({"space"});
  });
  EXPECT_EQ(result.status, 255);
}

TEST_F(WindowEndings, StartedFromTheMenuTheSizeMessageStaysUntilAKey) {
  runner_.outputToNull = true;
  std::string design = exampleFile();
  design.replace(design.find("20 , 30 , 50"), 12, "20 , 30 , 40");
  runner_.writeFile("vortell.txt", design);
  const RunResult result = runner_.runWhile([&] {
    const std::string window = x_.findWindow("Vortell  \\(.*\\)", seconds(20));
    ASSERT_NE(window, "") << "no window for the message";
    const Framebuffer shown = pictureWithRow(window, 1, std::regex(".*100.*"));
    EXPECT_NE(rowTrimmed(shown, 1), "") << screenDump(shown);
    x_.keys({"space"});
  });
  EXPECT_EQ(result.status, 1) << "a refused design";
}

}  // namespace
}  // namespace vortell::test
