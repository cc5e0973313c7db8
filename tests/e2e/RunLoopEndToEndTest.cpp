// Whole-program runs: the built program in a directory of its own, answers
// fed through redirected standard input or a terminal, checked by exit
// status, standard output and the design file byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include "design/ParameterFile.h"
#include "design/RugDesign.h"
#include "support/ExampleDesign.h"
#include "support/ProgramRunner.h"

namespace vortell::test {
namespace {

// The example design with the labels a to i, as a save writes it.
const std::string kExample{kExampleFile};

// ENTER on every editing screen of the example design: five values, the
// segment count, the sizes, the colours and the increment.
const std::string kKeepAll(9, '\r');
// One prompt for each of the nine ENTERs in kKeepAll, then the save question and the another-run
// question: 9 + 2 = 11.
constexpr int kPromptsPerRun = 11;

// The complete answers to one run, each closed by a carriage return as the ENTER key sends it.
// run("", "1") is nine returns, a bare return that saves, then "1" and a return that declines
// another run: 12 bytes.
std::string run(const std::string& save, const std::string& another) {
  return kKeepAll + save + "\r" + another + "\r";
}

// The example design as a weaver might type it: no blanks, LF-free CR LF
// lines, one size per line.
const std::string kHandWritten =
    "a\r\n30\r\nb\r\n48\r\nc\r\n10\r\nd\r\n1\r\ne\r\n1.5\r\nf\r\n3\r\n"
    "g\r\n20\r\n30\r\n50\r\nh\r\n1,4,14\r\ni\r\n.2\r\n";

// Output read from a terminal has carriage returns before its line feeds; without them the
// patterns below can be written with a plain \n. The text is taken by value because the erase
// works in place.
std::string withoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// Each test gets a fresh fixture, but the rounds of a loop inside one test share the runner and
// its folder. Snapshots therefore add up from round to round unless the loop empties the folder.
class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    snapshots_ = runner_.directory() / "snapshots";
    std::filesystem::create_directory(snapshots_);
    runner_.setEnv("VORTELL_SNAPSHOTS", snapshots_.string());
  }
  // Looks at the number of snapshots and ignores the output text. The comparison is >= because the
  // program may show a further prompt between two looks. The returned function holds this
  // fixture's pointer, so it must not outlive the test.
  std::function<bool(const std::string&)> promptsReached(int count) {
    return [this, count](const std::string&) { return runner_.snapshotCount() >= count; };
  }

  ProgramRunner runner_;
  std::filesystem::path snapshots_;
};

TEST_F(EndToEnd, MissingFileReportsOnStandardOutputWithoutKeyPrompt) {
  const RunResult result = runner_.runWithFileInput("");
  EXPECT_EQ(result.status, 255);
  EXPECT_TRUE(std::regex_search(
      result.output,
      std::regex("\nFile not found in module VORTELL  at address [0-9A-F]{4}:[0-9A-F]{4}\n")))
      << result.output;
  // The key prompt belongs to runs on a terminal; the terminal test further down expects it for
  // the same error.
  EXPECT_EQ(result.output.find("Hit any key"), std::string::npos);
}

// Every message over a design the program cannot plan: at the load (the
// count, the sizes) and after the editing screens (the strip series and
// the picture's bounds). The run ends with a failure's status, as the
// command-line outputs do for the same design, and no prompt follows.
TEST_F(EndToEnd, EveryConsistencyMessageEndsWithStatusOneAndKeepsTheFile) {
  struct Case {
    const char* name;
    std::string file;
    std::string message;
  };
  const std::string sizes = "Segments do not total 100:  correct input file (vortell.txt)";
  const std::string count =
      "Segment count not a whole number 1 to 500:  correct input file (vortell.txt)";
  const std::string head = "a\r\n30\r\nb\r\n48\r\nc\r\n10\r\nd\r\n1\r\ne\r\n1.5\r\nf\r\n";
  const std::string tail = "h\r\n1,4,14\r\ni\r\n.2\r\n";
  const auto changed = [](const std::function<void(RugDesign&)>& change) {
    RugDesign design = exampleDesign();
    change(design);
    return ParameterFile::write(design);
  };
  const Case cases[] = {
      {"sizes in the failing order", head + "3\r\ng\r\n16.2,48.4,35.4\r\n" + tail, sizes},
      {"count 0", head + "0\r\ng\r\n\r\n" + tail, count},
      {"count 2.5", head + "2.5\r\ng\r\n50,50\r\n" + tail, count},
      {"count 501", head + "501\r\ng\r\n100\r\n" + tail, count},
      {"too many strips", changed([](RugDesign& d) {
         d.ratio = 0;
         d.increment = 0;
       }),
       "error before #22"},
      {"longest strip unbounded", changed([](RugDesign& d) {
         d.length = 1;
         d.picksPerInch = 1;
         d.increment = -50;
       }),
       "ERROR: BETWEEN #95 AND #96"},
      {"picks cannot rise", changed([](RugDesign& d) { d.picksPerInch = -10; }),
       "ERROR: PICKS CANNOT REACH THE TOP OF THE RUG"},
      {"strips cannot fill", changed([](RugDesign& d) {
         d.width = 1e-3F;
         d.picksPerInch = 1e-3F;
         d.ratio = 1e-3F;
         d.increment = 0;
       }),
       "ERROR: STRIPS CANNOT FILL A PICK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(snapshots_);
    std::filesystem::create_directory(snapshots_);
    runner_.writeFile("vortell.txt", c.file);
    const RunResult result = runner_.runWithFileInput(run("", "1"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(runner_.readFile("vortell.txt"), c.file);
    // The message of the load stands on the start-up text screen, standard
    // output here; the planner's on the picture, after every editing screen
    // and before the closing prompts (MessageEndTest reads it there).
    const bool atLoad = c.message == sizes || c.message == count;
    EXPECT_EQ(result.output.find(c.message) != std::string::npos, atLoad) << result.output;
    EXPECT_EQ(runner_.snapshotCount(), atLoad ? 0 : kPromptsPerRun - 2);
  }
}

// A save killed while it rewrote the design in place left its record of
// the new design: the next run finishes that save before it reads the
// file, plans the new design and says so on standard error, off the screen.
TEST_F(EndToEnd, ASaveCutShortIsFinishedByTheNextRunAndSaidOnStandardError) {
  const pid_t ended = fork();
  if (ended == 0) {
    _exit(0);
  }
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  std::string newer = kExample;
  newer.replace(newer.find(" 30 "), 4, " 31 ");
  const std::string record = ".vortell.txt." + std::to_string(ended) + "-0badcafe.new";
  runner_.writeFile(record, newer);
  runner_.writeFile("vortell.txt", newer.substr(0, 20) + kExample.substr(20));
  runner_.outputToNull = true;  // standard error alone
  const RunResult result = runner_.runWithFileInput(run("1", "1"));
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(
      result.output,
      "vortell: vortell.txt: a save that was cut short has been finished from " + record + "\n");
  EXPECT_EQ(runner_.readFile("vortell.txt"), newer);
  EXPECT_FALSE(std::filesystem::exists(runner_.path(record)));
}

TEST_F(EndToEnd, SavingRewritesTheFileInItsLayoutEveryRun) {
  runner_.writeFile("vortell.txt", kHandWritten);
  // The empty second answer asks for another run, so the program loads what it has just saved. The
  // second save must give the same bytes again, and the two runs show 2 * 11 = 22 prompts.
  const RunResult result = runner_.runWithPipeInput({
      {nullptr, run("", "")},
      {promptsReached(kPromptsPerRun + 1), ""},  // the second run has begun: the first save is done
      {nullptr, run("", "1")},
  });
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(runner_.readFile("vortell.txt"), kExample);
  EXPECT_EQ(runner_.snapshotCount(), 2 * kPromptsPerRun);
}

// The starting file holds the example's values in another layout, so its bytes alone tell whether
// a save took place. "0.5" counts as no: the answer is not cut down to a whole number first.
TEST_F(EndToEnd, SaveAnswersOfZeroOrLessMeanYes) {
  struct Case {
    const char* answer;
    bool saves;
  };
  for (const Case c : {Case{"", true}, Case{"0", true}, Case{"-1", true}, Case{"1", false},
                       Case{"0.5", false}, Case{"2", false}}) {
    SCOPED_TRACE(c.answer);
    runner_.writeFile("vortell.txt", kHandWritten);
    const RunResult result = runner_.runWithFileInput(run(c.answer, "1"));
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(runner_.readFile("vortell.txt"), c.saves ? kExample : kHandWritten);
  }
}

TEST_F(EndToEnd, AnotherRunAnswersOfZeroOrLessMeanYes) {
  struct Case {
    const char* answer;
    bool again;
  };
  for (const Case c : {Case{"0", true}, Case{"-1", true}, Case{"0.5", false}, Case{"2", false}}) {
    SCOPED_TRACE(c.answer);
    // The count covers everything in the folder; left as it was, the 22 snapshots of the first
    // case would be added to those of the next.
    std::filesystem::remove_all(snapshots_);
    std::filesystem::create_directory(snapshots_);
    runner_.writeFile("vortell.txt", kExample);
    // Answers for two runs are always there. If the first run is the last, the second set stays
    // unread and the count stops at 11 instead of 22.
    const RunResult result = runner_.runWithFileInput(run("1", c.answer) + run("1", "1"));
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(runner_.snapshotCount(), c.again ? 2 * kPromptsPerRun : kPromptsPerRun);
  }
}

TEST_F(EndToEnd, AFileSpoiltBetweenRunsEndsTheNextRunAtItsLoad) {
  runner_.writeFile("vortell.txt", kExample);
  const std::string spoilt =
      "a\r\n30\r\nb\r\n48\r\nc\r\n10\r\nd\r\n1\r\ne\r\n1.5\r\nf\r\n3\r\n"
      "g\r\n16.2,48.4,35.4\r\nh\r\n1,4,14\r\ni\r\n.2\r\n";
  const RunResult result = runner_.runWithPipeInput({
      {nullptr, kKeepAll + "1\r"},
      {[&](const std::string&) {
         if (runner_.snapshotCount() < kPromptsPerRun) {
           return false;
         }
         runner_.writeFile("vortell.txt", spoilt);
         return true;
       },
       "\r"},
  });
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_EQ(runner_.snapshotCount(), kPromptsPerRun);
  EXPECT_EQ(runner_.readFile("vortell.txt"), spoilt);
}

TEST_F(EndToEnd, ReadOnlyFileAtSaveIsAnAccessErrorAndStaysIntact) {
  runner_.writeFile("vortell.txt", kHandWritten);
  // Reading stays allowed, so the design loads and the run fails only at its save. The superuser
  // is not bound by these bits, hence the unprivileged run.
  std::filesystem::permissions(runner_.path("vortell.txt"),
                               std::filesystem::perms::owner_read |
                                   std::filesystem::perms::group_read |
                                   std::filesystem::perms::others_read);
  runner_.unprivileged = true;
  const RunResult result = runner_.runWithFileInput(run("", "1"));
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(result.output.find("Path/File access error in module VORTELL "), std::string::npos)
      << result.output;
  EXPECT_EQ(runner_.readFile("vortell.txt"), kHandWritten);
}

TEST_F(EndToEnd, ASaveThatRunsOutOfRoomLeavesTheOldFileAndNoStrayFile) {
  runner_.writeFile("vortell.txt", kHandWritten);
  runner_.fileSizeLimit = 40;  // smaller than the 98 bytes to be written
  const RunResult result = runner_.runWithFileInput(run("", "1"));
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(result.output.find("Disk full in module VORTELL "), std::string::npos) << result.output;
  EXPECT_EQ(runner_.readFile("vortell.txt"), kHandWritten);
  // Looks at the top level only, without going into the snapshot folder. A partly written file
  // left under any other name fails here.
  for (const auto& entry : std::filesystem::directory_iterator(runner_.directory())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "vortell.txt" || name == ".keys" || name == "snapshots") << name;
  }
}

TEST_F(EndToEnd, TerminateAndHangUpAtAPromptEndNormallyWithTheFileWhole) {
  for (const int signal : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    // Without this the second round would find the first round's snapshot, and its signal could be
    // sent before the program had reached a prompt.
    std::filesystem::remove_all(snapshots_);
    std::filesystem::create_directory(snapshots_);
    runner_.writeFile("vortell.txt", kHandWritten);
    const RunResult result = runner_.runWithPipeInput({{promptsReached(1), "", signal}});
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(runner_.readFile("vortell.txt"), kHandWritten);
  }
}

TEST_F(EndToEnd, OnATerminalAFatalErrorWaitsForOneKeyAndRestoresTheTerminal) {
  // No design is written, so the load fails before any prompt and there is no snapshot to wait
  // for; the step waits for the text instead. The "x" has no ENTER after it: a single key must do.
  const RunResult result = runner_.runOnTerminal({
      {outputContains("Hit any key to return to system"), "x"},
  });
  EXPECT_EQ(result.status, 255);
  const std::string shown = withoutCarriageReturns(result.output);
  EXPECT_TRUE(std::regex_search(
      shown, std::regex("\nFile not found in module VORTELL  at address "
                        "[0-9A-F]{4}:[0-9A-F]{4}\n\nHit any key to return to system\n")))
      << shown;
  EXPECT_TRUE(result.terminalModesKept);
}

TEST_F(EndToEnd, OnATerminalCtrlCAtAPromptIsTheBreakKey) {
  runner_.writeFile("vortell.txt", kHandWritten);
  // \x03 is the byte Ctrl+C sends. A break counts as a normal end with status 0, unlike the fatal
  // errors with 255, and leaves the hand-written layout unsaved.
  const RunResult result = runner_.runOnTerminal({
      {promptsReached(1), "\x03"},
      // The key prompt after "*Break*" waits for one key: the break key again.
      {nullptr, "\x03"},
  });
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(runner_.readFile("vortell.txt"), kHandWritten);
  EXPECT_TRUE(result.terminalModesKept);
}

}  // namespace
}  // namespace vortell::test
