// Whole-program runs that check the program answers whatever it is doing:
// signals while a long picture is drawn, no display at all, a hangup under
// nohup, a closed output pipe, a stop at the terminal, an idle prompt that
// costs nothing, and the start from the desktop menu.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/ExampleDesign.h"
#include "support/InstalledLayout.h"
#include "support/ProgramRunner.h"
#include "support/SlowDesign.h"

namespace vortell::test {
namespace {

// Drives the whole program through prompts, signals and closed or missing outputs, and judges it
// from outside by exit status, output and terminal modes. The fixture points VORTELL_SNAPSHOTS at
// a folder of its own, and the number of snapshots there tells a test how many prompts the program
// has reached. That count decides when a scripted step sends its signal or calls back into the
// test. The nine returns here answer nine prompts; the runs that go on to the end add two more
// answers.
const std::string kKeepAll(9, '\r');

class Responsiveness : public ::testing::Test {
 protected:
  void SetUp() override {
    snapshots_ = runner_.directory() / "snapshots";
    std::filesystem::create_directory(snapshots_);
    runner_.setEnv("VORTELL_SNAPSHOTS", snapshots_.string());
    // A run that does not end by itself fails the test at this bound; the
    // pictures here would take many minutes.
    runner_.timeout = std::chrono::seconds(20);
  }
  std::function<bool(const std::string&)> promptsReached(int count) {
    // Looks at the snapshot count alone and ignores the output it is handed. The comparison is >=
    // because the program may pass further prompts between two looks. The function keeps a pointer
    // to the fixture, so it must not outlive the test.
    return [this, count](const std::string&) { return runner_.snapshotCount() >= count; };
  }

  ProgramRunner runner_;
  std::filesystem::path snapshots_;
};

TEST_F(Responsiveness, TerminateHangUpAndBreakEndALongPicture) {
  const std::string design = slowDesignFile();
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    runner_.writeFile("vortell.txt", design);
    // The count must start from zero for each signal: nine snapshots left from the previous pass
    // would satisfy promptsReached(9) at once, and the signal would arrive before the picture.
    std::filesystem::remove_all(snapshots_);
    std::filesystem::create_directory(snapshots_);
    // The ninth prompt is the increment's: its answer starts the picture.
    const RunResult result =
        runner_.runWithPipeInput({{nullptr, kKeepAll}, {promptsReached(9), "", signal}});
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(runner_.readFile("vortell.txt"), design) << "nothing saved";
    EXPECT_EQ(runner_.snapshotCount(), 9) << "no prompt after the picture";
  }
}

TEST_F(Responsiveness, WithoutADisplayTheGraphicsStatementReportsIllegalFunctionCall) {
  runner_.writeFile("vortell.txt", std::string(kExampleFile));
  runner_.setEnv("SDL_VIDEODRIVER", "");
  // Overrides the display of the session the tests run in, so that the result is the same on a
  // desktop.
  runner_.setEnv("DISPLAY", "");
  runner_.setEnv("WAYLAND_DISPLAY", "");
  const RunResult result = runner_.runWithFileInput(kKeepAll);
  EXPECT_FALSE(result.timedOut);
  EXPECT_EQ(result.status, 255);
  EXPECT_TRUE(std::regex_search(result.output,
                                std::regex("\nIllegal function call in module VORTELL  at address "
                                           "[0-9A-F]{4}:[0-9A-F]{4}\n")))
      << result.output;
}

TEST_F(Responsiveness, UnderNohupAHangUpIsIgnored) {
  runner_.writeFile("vortell.txt", std::string(kExampleFile));
  runner_.hangUpIgnored = true;
  // The hangup comes at the first prompt, before any key, so a program that ended on it would
  // leave the later prompts unshown.
  const RunResult result =
      runner_.runWithPipeInput({{promptsReached(1), "", SIGHUP}, {nullptr, kKeepAll + "1\r1\r"}});
  EXPECT_EQ(result.status, 0);
  // Nine prompts for the values and two for the closing answers make eleven.
  EXPECT_EQ(runner_.snapshotCount(), 11) << "every prompt of the run was shown";
}

TEST_F(Responsiveness, AReportIntoAClosedPipeEndsWithTheErrorStatus) {
  runner_.outputClosed = true;  // and no vortell.txt: "File not found"
  const RunResult result = runner_.runWithFileInput("");
  EXPECT_EQ(result.status, 255) << "not killed by SIGPIPE";
}

TEST_F(Responsiveness, StoppedAtTheTerminalTheModesAreTheTerminalsAndComeBackRawAfter) {
  runner_.writeFile("vortell.txt", std::string(kExampleFile));
  const auto deadline = std::chrono::steady_clock::now() + runner_.timeout;
  // Both flags start as the opposite of what is expected below, so the test fails if the callback
  // never gets to read the modes.
  tcflag_t stoppedFlags = 0;
  tcflag_t continuedFlags = ICANON | ECHO;
  const RunResult result = runner_.runOnTerminal({
      {promptsReached(1), "", SIGTSTP,
       [&](pid_t program, int terminal) {
         siginfo_t info{};
         // Returns once the program has really stopped, so the modes read next are those it left
         // to the shell. WNOWAIT leaves the stop to be reported again to a later wait.
         ASSERT_EQ(waitid(P_PID, static_cast<id_t>(program), &info, WSTOPPED | WNOWAIT), 0);
         termios modes{};
         tcgetattr(terminal, &modes);
         stoppedFlags = modes.c_lflag & (ICANON | ECHO);
         kill(program, SIGCONT);
         // Continuing takes effect only when the program runs again; the modes are read once it is
         // blocked, not while it may still be setting them.
         waitUntilBlocked(program, deadline);
         tcgetattr(terminal, &modes);
         continuedFlags = modes.c_lflag & (ICANON | ECHO);
       }},
      {nullptr, "", SIGTERM},
  });
  EXPECT_EQ(stoppedFlags, ICANON | ECHO) << "the shell gets its terminal back";
  EXPECT_EQ(continuedFlags, 0U) << "raw again once continued";
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.terminalModesKept);
}

TEST_F(Responsiveness, AnIdlePromptDoesNotWakeUp) {
  runner_.writeFile("vortell.txt", std::string(kExampleFile));
  const auto deadline = std::chrono::steady_clock::now() + runner_.timeout;
  // With both counts left at -1 their difference would be 0 and pass, hence the check on before
  // ahead of the comparison.
  long before = -1;
  long after = -1;
  const RunResult result = runner_.runWithPipeInput({
      {promptsReached(1), "", 0,
       [&](pid_t program, int /*keys*/) {
         // Counting starts once the program is waiting, so the work of starting up is left out.
         waitUntilBlocked(program, deadline);
         before = voluntarySwitches(program);
         // Five seconds of nothing to do: a program that looks at its signals
         // in slices wakes 250 times meanwhile.
         poll(nullptr, 0, 5000);
         after = voluntarySwitches(program);
       }},
      {nullptr, "", SIGTERM},
  });
  ASSERT_GE(before, 0);
  EXPECT_LE(after - before, 2) << "woken " << after - before << " times";
  EXPECT_EQ(result.status, 0);
}

TEST_F(Responsiveness, TheMenuStartMakesAFolderOfDesignsWithTheExample) {
  const auto home = runner_.directory() / "home";
  std::filesystem::create_directories(home);
  runner_.program = installLayout(runner_.directory() / "prefix");
  runner_.setEnv("HOME", home.string());
  // The first 1 declines the save, so the file compared below is still the copy made at the start
  // and not one rewritten in the program's layout.
  const RunResult result = runner_.runWithFileInput(kKeepAll + "1\r1\r");
  EXPECT_EQ(result.status, 0) << result.output;
  std::ifstream made(home / "Vortell" / "vortell.txt", std::ios::binary);
  std::ifstream example(std::filesystem::path(VORTELL_SOURCE_DIR) / "examples" / "vortell.txt",
                        std::ios::binary);
  std::stringstream madeText;
  std::stringstream exampleText;
  madeText << made.rdbuf();
  exampleText << example.rdbuf();
  EXPECT_EQ(madeText.str(), exampleText.str());
  // Two files that could not be opened would both read as empty and compare equal.
  EXPECT_FALSE(madeText.str().empty());
}

TEST_F(Responsiveness, ASnapshotFolderThatDoesNotExistIsToldOnceOnStandardError) {
  runner_.writeFile("vortell.txt", std::string(kExampleFile));
  const auto missing = runner_.directory() / "no such folder";
  runner_.setEnv("VORTELL_SNAPSHOTS", missing.string());
  runner_.outputToNull = true;  // the output read is standard error
  const RunResult result = runner_.runWithFileInput(kKeepAll + "1\r1\r");
  EXPECT_EQ(result.status, 0);
  // The whole output is compared after a run through all its prompts, so a message repeated at
  // each snapshot would fail here.
  EXPECT_EQ(result.output,
            "vortell: VORTELL_SNAPSHOTS names " + missing.string() + ", which is no folder\n");
}

TEST_F(Responsiveness, TheDesktopEntryIsValid) {
  if (system("command -v desktop-file-validate >/dev/null") != 0) {
    GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
  }
  // As the build writes it for its own installation prefix.
  const std::string entry = VORTELL_DESKTOP_ENTRY;
  // popen reads standard output only; 2>&1 brings the validator's error messages into the same
  // text.
  FILE* validate = popen(("desktop-file-validate " + entry + " 2>&1").c_str(), "r");
  ASSERT_NE(validate, nullptr);
  std::string said;
  std::array<char, 256> chunk{};
  // A line longer than 255 characters arrives in several pieces, which are joined again in said.
  while (fgets(chunk.data(), chunk.size(), validate) != nullptr) {
    said += chunk.data();
  }
  EXPECT_EQ(pclose(validate), 0);
  EXPECT_EQ(said, "");
}

}  // namespace
}  // namespace vortell::test
