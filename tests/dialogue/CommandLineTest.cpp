// The program's arguments: the files and paper asked for, --help and
// --version, and the mistakes, with their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/CommandLine.h"

namespace vortell {
namespace {

CommandLine parse(const std::vector<const char*>& args) { return parseCommandLine(args); }

TEST(CommandLine, ReadsTheFilesAndThePaper) {
  struct Case {
    std::vector<const char*> args;
    CommandLine::Action action;
    std::optional<std::string> sheet;
    std::optional<std::string> list;
    Paper paper;
  };
  const Case cases[] = {
      {{}, CommandLine::Action::Interactive, std::nullopt, std::nullopt, Paper::A4},
      {{"--sheet"}, CommandLine::Action::WriteFiles, "vortell-sheet.pdf", std::nullopt, Paper::A4},
      {{"--sheet", "rug.pdf", "--paper", "letter"},
       CommandLine::Action::WriteFiles,
       "rug.pdf",
       std::nullopt,
       Paper::Letter},
      {{"--paper=letter", "--cutting-list"},
       CommandLine::Action::WriteFiles,
       std::nullopt,
       "vortell-cutting-list.csv",
       Paper::Letter},
      // A file name is any argument that is not an option.
      {{"--cutting-list", "rug.csv", "--sheet", "--paper", "a4"},
       CommandLine::Action::WriteFiles,
       "vortell-sheet.pdf",
       "rug.csv",
       Paper::A4},
      {{"--sheet", "--help"},
       CommandLine::Action::Help,
       "vortell-sheet.pdf",
       std::nullopt,
       Paper::A4},
      {{"--version"}, CommandLine::Action::Version, std::nullopt, std::nullopt, Paper::A4},
      // The planner, with letter paper for its sheet key.
      {{"--paper", "letter"},
       CommandLine::Action::Interactive,
       std::nullopt,
       std::nullopt,
       Paper::Letter},
  };
  for (const Case& c : cases) {
    const CommandLine line = parse(c.args);
    EXPECT_EQ(line.action, c.action) << c.args.size();
    EXPECT_EQ(line.sheetFile, c.sheet);
    EXPECT_EQ(line.cuttingListFile, c.list);
    EXPECT_EQ(line.paper, c.paper);
    EXPECT_EQ(line.error, "");
  }
}

TEST(CommandLine, MistakesSayWhatIsWrong) {
  struct Case {
    std::vector<const char*> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--shet"}, "unknown option '--shet'"},
      {{"rug.pdf"}, "unexpected argument 'rug.pdf'"},
      {{"--sheet", "--paper", "a5"}, "unknown paper size 'a5': use a4 or letter"},
      {{"--sheet", "--paper"}, "option '--paper' needs a paper size: a4 or letter"},
  };
  for (const Case& c : cases) {
    const CommandLine line = parse(c.args);
    EXPECT_EQ(line.action, CommandLine::Action::Wrong) << c.error;
    EXPECT_EQ(line.error, c.error);
  }
}

}  // namespace
}  // namespace vortell
