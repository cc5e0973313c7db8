// The console's rows in a whole run of the program, read back from the
// pictures it saves at each prompt.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/ExampleDesign.h"
#include "support/ProgramRunner.h"
#include "support/ScreenReader.h"
#include "support/SnapshotReader.h"

namespace vortell::test {
namespace {

TEST(ConsoleEndToEnd, AnAnswerEndingInColumn80IsRedoneOnTheRowsRightBelowIt) {
  ProgramRunner runner;
  const std::filesystem::path snapshots = runner.directory() / "snapshots";
  std::filesystem::create_directory(snapshots);
  runner.setEnv("VORTELL_SNAPSHOTS", snapshots.string());
  runner.writeFile("vortell.txt", std::string(kExampleFile));
  // The width prompt ends in column 39: 41 characters fill row 14 to column
  // 80. Then ENTER on every screen, no save, no other run.
  const std::string full(41, 'x');
  const RunResult result = runner.runWithFileInput(full + "\r" + std::string(9, '\r') + "1\r1\r");
  EXPECT_EQ(result.status, 0) << result.output;

  const std::optional<Framebuffer> again = readSnapshot(snapshots / "002.png");
  ASSERT_TRUE(again.has_value()) << "no picture of the repeated width prompt";
  const std::string prompt = "Type new value (+ENTER) to change:";
  EXPECT_EQ(rowTrimmed(*again, 14), "    " + prompt + " " + full) << screenDump(*again);
  EXPECT_EQ(rowTrimmed(*again, 15), "");
  EXPECT_EQ(rowTrimmed(*again, 16), "Redo from start");
  EXPECT_EQ(rowTrimmed(*again, 17), prompt);
}

}  // namespace
}  // namespace vortell::test
