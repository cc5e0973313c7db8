// How the program starts in the settings around it: with a standard stream
// closed, with no display at all, with the invisible window of SDL's dummy
// driver and a terminal for the keys, and the icon its window shows. The
// window's cases run under an X server of their own and are skipped where
// Xvfb, xdotool or xwd is missing.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "support/ExampleDesign.h"
#include "support/ProgramRunner.h"
#include "support/XSession.h"

namespace vortell::test {
namespace {

using std::chrono::seconds;

const std::string kExample{kExampleFile};
constexpr const char* kNoDisplayLine =
    "vortell: no display was found; --sheet and --cutting-list make the weaver's sheet and the "
    "cutting list without one.";

class StartUpInAWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!XSession::available()) {
      GTEST_SKIP() << "needs Xvfb, xdotool and xwd";
    }
    ASSERT_NE(x_.display(), "") << "Xvfb did not start";
    runner_.useWindow();
    runner_.setEnv("DISPLAY", x_.display());
    runner_.timeout = seconds(30);
    runner_.writeFile("vortell.txt", kExample);
  }

  ProgramRunner runner_;
  XSession x_;
};

// With a standard stream closed the display's connection must not take its
// number: the window opens and answers, and SIGTERM ends the program.
TEST_F(StartUpInAWindow, EachClosedStandardStreamIsOpenedOnTheNullDevice) {
  const std::vector<std::vector<int>> cases = {{0}, {1}, {2}, {1, 2}, {0, 1, 2}};
  for (const std::vector<int>& closed : cases) {
    SCOPED_TRACE(::testing::PrintToString(closed));
    runner_.closedStreams = closed;
    const RunResult result = runner_.runWhile([&](pid_t program) {
      const std::string window = x_.findWindow("Vortell  \\(.*\\)", seconds(20));
      ASSERT_NE(window, "") << "no window";
      for (const int stream : closed) {
        const auto held = "/proc/" + std::to_string(program) + "/fd/" + std::to_string(stream);
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(held, error), "/dev/null") << stream;
      }
      kill(program, SIGTERM);
    });
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(runner_.readFile("vortell.txt"), kExample);
  }
}

std::vector<unsigned long> iconAsRendered() {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, VORTELL_ICON_PNG) == 0) {
    return {};
  }
  png.format = PNG_FORMAT_ARGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr) == 0) {
    return {};
  }
  std::vector<unsigned long> words{png.width, png.height};
  for (std::size_t i = 0; i + 3 < bytes.size(); i += 4) {
    words.push_back(static_cast<unsigned long>(bytes[i]) << 24 |
                    static_cast<unsigned long>(bytes[i + 1]) << 16 |
                    static_cast<unsigned long>(bytes[i + 2]) << 8 | bytes[i + 3]);
  }
  return words;
}

TEST_F(StartUpInAWindow, TheWindowShowsTheInstalledIcon) {
  const std::vector<unsigned long> expected = iconAsRendered();
  ASSERT_GT(expected.size(), 2U) << "cannot read " << VORTELL_ICON_PNG;
  std::vector<unsigned long> shown;
  const RunResult result = runner_.runWhile([&](pid_t program) {
    const std::string window = x_.findWindow("Vortell  \\(.*\\)", seconds(20));
    ASSERT_NE(window, "") << "no window";
    shown = windowIconProperty(x_.display(), window);
    kill(program, SIGTERM);
  });
  EXPECT_EQ(result.status, 0) << result.output;
  ASSERT_EQ(shown.size(), expected.size());
  EXPECT_EQ(shown[0], 64U);
  EXPECT_EQ(shown[1], 64U);
  const auto differ = std::mismatch(shown.begin(), shown.end(), expected.begin());
  EXPECT_TRUE(differ.first == shown.end())
      << "the icon's pixels differ from the rendered icon at word "
      << (differ.first - shown.begin()) << std::hex << ": " << *differ.first << " instead of "
      << *differ.second;
}

class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    snapshots_ = runner_.directory() / "snapshots";
    std::filesystem::create_directory(snapshots_);
    runner_.setEnv("VORTELL_SNAPSHOTS", snapshots_.string());
    runner_.writeFile("vortell.txt", kExample);
  }
  // No display of any kind, as on a server or a text console.
  void withoutDisplay() {
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
      runner_.unsetEnv(name);
    }
  }
  std::function<bool(const std::string&)> promptsReached(int count) {
    return [this, count](const std::string&) { return runner_.snapshotCount() >= count; };
  }

  ProgramRunner runner_;
  std::filesystem::path snapshots_;
};

TEST_F(StartUp, WithoutADisplayATerminalIsToldWhatWorksAfterTheReport) {
  withoutDisplay();
  const RunResult result = runner_.runOnTerminal({
      {outputContains("Hit any key to return to system"), "x"},
  });
  EXPECT_EQ(result.status, 255);
  std::string shown = result.output;
  std::erase(shown, '\r');
  // The report comes first, nothing of a library's before it, and the
  // line after the key prompt.
  EXPECT_TRUE(std::regex_search(shown, std::regex("^(\x1b\\[[0-9;]*[A-Za-z])*\n*Illegal function "
                                                  "call in module VORTELL  at address "
                                                  "[0-9A-F]{4}:[0-9A-F]{4}\n")))
      << shown;
  const std::size_t prompt = shown.find("Hit any key to return to system");
  const std::size_t line = shown.find(kNoDisplayLine);
  ASSERT_NE(line, std::string::npos) << shown;
  EXPECT_GT(line, prompt) << shown;
  EXPECT_EQ(shown.find("XDG_RUNTIME_DIR"), std::string::npos) << shown;
  EXPECT_TRUE(result.terminalModesKept);
}

TEST_F(StartUp, WithoutADisplayNoLineGoesToAnErrorStreamThatIsNoTerminal) {
  withoutDisplay();
  runner_.outputToNull = true;  // what reaches standard error is the output
  const RunResult result = runner_.runWhile([] {});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output.find("no display"), std::string::npos) << result.output;
}

// The dummy driver's window takes no keys: with a terminal on standard
// input the keys typed there count while it is open.
TEST_F(StartUp, WithTheDummyDriverTheKeysComeFromTheTerminal) {
  const RunResult result = runner_.runOnTerminal({
      {promptsReached(1), std::string(9, '\r') + "1\r1\r"},
  });
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(runner_.snapshotCount(), 11);
  EXPECT_EQ(runner_.readFile("vortell.txt"), kExample);
  EXPECT_TRUE(result.terminalModesKept);
}

TEST_F(StartUp, WithTheDummyDriverABreakEndsAtAKeyTypedAtTheTerminal) {
  const RunResult result = runner_.runOnTerminal({
      {promptsReached(1), "\x03"},
      // The key prompt after "*Break*": an ordinary key this time.
      {nullptr, "x"},
  });
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(result.terminalModesKept);
}

}  // namespace
}  // namespace vortell::test
