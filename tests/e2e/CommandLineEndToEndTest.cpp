// The built program with arguments: the files written in its working
// folder with no window, --help and --version on standard output, mistakes
// on standard error with their exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/ExampleDesign.h"
#include "support/OtherUsers.h"
#include "support/ProgramRunner.h"
#include "support/SheetFiles.h"

namespace vortell::test {
namespace {

class CommandLineRun : public ::testing::Test {
 protected:
  // The program run in its folder with the arguments, with no display at
  // all: standard output, then standard error after a line "--stderr--".
  ShellResult run(const std::string& arguments) {
    return runShell("cd " + quoted(runner_.directory()) + " && env -u DISPLAY -u WAYLAND_DISPLAY " +
                    VORTELL_BINARY + " " + arguments +
                    " </dev/null 2>stderr.txt; status=$?; echo --stderr--; cat stderr.txt; "
                    "exit $status");
  }

  ProgramRunner runner_;
};

TEST_F(CommandLineRun, SheetAndCuttingListAreWrittenWithoutAWindow) {
  runner_.writeFile("vortell.txt", std::string(kExampleFile));
  const ShellResult result = run("--sheet --cutting-list rug.csv --paper letter");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "--stderr--\n");
  EXPECT_EQ(pdfPageSize(runner_.path("vortell-sheet.pdf")), "612 x 792 pts (letter)");
  const std::string csv = runner_.readFile("rug.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 256 * 3);
  EXPECT_EQ(runner_.readFile("vortell.txt"), kExampleFile);
}

TEST_F(CommandLineRun, OptionValuesMayFollowAnEqualsSign) {
  runner_.writeFile("vortell.txt", std::string(kExampleFile));
  const ShellResult result =
      run("--sheet=rug.pdf --cutting-list=rug.csv --paper=letter --fabric-width=150cm");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, "--stderr--\n");
  EXPECT_EQ(pdfPageSize(runner_.path("rug.pdf")), "612 x 792 pts (letter)");
  EXPECT_NE(runShell("pdftotext " + quoted(runner_.path("rug.pdf")) + " - | tr -s ' \\n' ' '")
                .output.find("fabric 59 in (150.0 cm) wide"),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(runner_.path("rug.csv")));
}

TEST_F(CommandLineRun, HelpVersionAndMistakes) {
  struct Case {
    const char* arguments;
    int status;
    const char* output;  // the start of standard output and standard error
  };
  const Case cases[] = {
      {"--help", 0, "Usage: vortell [--sheet [FILE.pdf]] [--cutting-list [FILE.csv]]"},
      {"--version", 0, "vortell 1.0\nCopyright (c) 2026 The Vortell developers\nLicence: MIT"},
      {"--sheet --paper a3", 2,
       "--stderr--\nvortell: unknown paper size 'a3': use a4 or letter\n"
       "Try 'vortell --help'.\n"},
      {"--window", 2, "--stderr--\nvortell: unknown option '--window'\nTry 'vortell --help'.\n"},
      // A repeated option, or one file for both outputs, writes nothing.
      {"--sheet a.pdf --sheet=vortell-sheet.pdf", 2,
       "--stderr--\nvortell: option '--sheet' is given twice\nTry 'vortell --help'.\n"},
      {"--sheet=vortell-sheet.pdf --cutting-list vortell-sheet.pdf", 2,
       "--stderr--\nvortell: --sheet and --cutting-list both name 'vortell-sheet.pdf': give each "
       "its own file\n"},
      // No vortell.txt in the folder.
      {"--sheet", 1, "--stderr--\nvortell: vortell.txt: no such file in "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ShellResult result = run(c.arguments);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.output.substr(0, std::string(c.output).size()), c.output);
    EXPECT_FALSE(std::filesystem::exists(runner_.path("vortell-sheet.pdf")));
  }
}

// The outputs never destroy the design they are made from, whatever name
// leads to it.
// The settings beside the design, or the file --settings names: the
// command line's options over the file's, and a refused file writing
// nothing, with the line where it is wrong.
TEST_F(CommandLineRun, SettingsFilesAndTheCommandLineOverThem) {
  runner_.writeFile("vortell.txt", std::string(kExampleFile));
  runner_.writeFile("vortell-sheet.txt",
                    "fabric width = 60 in\ncolour 14 = yellow sheeting, , 2.5 yd\nsett = 12\n");
  runner_.writeFile("other.txt", "colour 14 = mustard linen\n");
  runner_.writeFile("bad.txt", "# a\nsett = 12\nsett = 10\n");
  const auto text = [&](const std::string& pdf) {
    return runShell("pdftotext " + quoted(runner_.path(pdf)) + " - | tr -s ' \\n' ' '").output;
  };
  struct Case {
    const char* arguments;
    const char* says;  // on the sheet
  };
  const Case cases[] = {
      {"--sheet a.pdf", "Settings: vortell-sheet.txt (fabric width, colour 14 and sett)."},
      {"--sheet a.pdf", "fabric 60 in (152.4 cm) wide"},
      // Yellow's 256 pieces, 22 1/2 to 34 in, laid longest first on strips
      // torn across fabric 60 in wide, take 128 torn strips of 1 in: 3.56 yd.
      // Strips 1 to n take their share of it by the length of their yellow,
      // 22.5 n + 0.0225 n (n - 1) of all 7,228.8 in: the 90 in on hand last
      // to strip 189 (89.45 in) and run out at strip 190 (90.004 in).
      {"--sheet a.pdf",
       "14 yellow: yellow sheeting: 2.50 yd (2.29 m) on hand, 3.56 yd (3.26 m) needed: short; it "
       "runs out at strip 190 (cutting in the sheet's order); buy 1.06 yd (0.97 m) more"},
      {"--sheet a.pdf", "Ends: 30 in x 12 per in = 360 ends"},
      {"--sheet a.pdf --fabric-width 45",
       "the command line's fabric width stands over the file's."},
      {"--sheet a.pdf --fabric-width 45", "fabric 45 in (114.3 cm) wide"},
      {"--settings other.txt --sheet a.pdf", "50 mustard linen (14)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ShellResult result = run(c.arguments);
    EXPECT_EQ(result.status, 0) << result.output;
    EXPECT_NE(text("a.pdf").find(c.says), std::string::npos);
    std::filesystem::remove(runner_.path("a.pdf"));
  }

  const Case refused[] = {
      {"--settings bad.txt --sheet a.pdf --cutting-list a.csv",
       "--stderr--\nvortell: bad.txt line 3: 'sett' is given twice (first on line 2)\n"
       "Nothing is written.\n"},
      {"--settings missing.txt --sheet a.pdf",
       "--stderr--\nvortell: missing.txt: no such file\nNothing is written.\n"},
      {"--sheet a.pdf --settings",
       "--stderr--\nvortell: option '--settings' needs the settings file's name\n"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.arguments);
    const ShellResult result = run(c.arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.output.substr(0, std::string(c.says).size()), c.says);
    EXPECT_FALSE(std::filesystem::exists(runner_.path("a.pdf")));
    EXPECT_FALSE(std::filesystem::exists(runner_.path("a.csv")));
  }
  EXPECT_EQ(runner_.readFile("vortell.txt"), kExampleFile);
}

TEST_F(CommandLineRun, NoOutputIsWrittenOverTheDesign) {
  runner_.writeFile("vortell.txt", std::string(kExampleFile));
  std::filesystem::create_symlink("vortell.txt", runner_.path("c.csv"));
  for (const char* arguments : {"--cutting-list vortell.txt", "--sheet vortell.txt",
                                "--sheet s.pdf --cutting-list c.csv"}) {
    SCOPED_TRACE(arguments);
    const ShellResult result = run(arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("is the design file vortell.txt: nothing written"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(runner_.readFile("vortell.txt"), kExampleFile);
    EXPECT_FALSE(std::filesystem::exists(runner_.path("s.pdf")));
  }
}

// "-" and a device name write to standard output, straight into the pipe;
// the same bytes as the file the list is written to.
TEST_F(CommandLineRun, DashAndDevStdoutAreStandardOutput) {
  runner_.writeFile("vortell.txt", std::string(kExampleFile));
  ASSERT_EQ(run("--cutting-list rug.csv").status, 0);
  const std::string csv = runner_.readFile("rug.csv");
  for (const char* name : {"-", "/dev/stdout"}) {
    SCOPED_TRACE(name);
    // Through a pipe into a file, the program's status kept aside.
    runShell("cd " + quoted(runner_.directory()) + " && { " + VORTELL_BINARY + " --cutting-list " +
             name + " </dev/null; echo $? >status; } | cat >piped.csv");
    EXPECT_EQ(runner_.readFile("status"), "0\n");
    EXPECT_TRUE(runner_.readFile("piped.csv") == csv) << "not the list";
  }
  EXPECT_FALSE(std::filesystem::exists(runner_.path("-")));
}

// "-" with standard output closed at the start leads nowhere: an error on
// standard error, status 1, and the other output not written either.
TEST_F(CommandLineRun, DashWithStandardOutputClosedIsAnError) {
  runner_.writeFile("vortell.txt", std::string(kExampleFile));
  for (const char* arguments : {"--sheet -", "--cutting-list - --sheet s.pdf"}) {
    SCOPED_TRACE(arguments);
    const ShellResult result = run(std::string(arguments) + " >&-");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(
        result.output.find("--stderr--\nvortell: -: standard output is closed; nothing written\n"),
        std::string::npos)
        << result.output;
    EXPECT_FALSE(std::filesystem::exists(runner_.path("s.pdf")));
  }
  EXPECT_EQ(run("--cutting-list c.csv >&-").status, 0) << "only \"-\" needs standard output";
  EXPECT_TRUE(std::filesystem::exists(runner_.path("c.csv")));
}

// A save killed while it rewrote the design in place left its record of
// the new design: the next run finishes the save from it, says so, and
// plans the new design.
TEST_F(CommandLineRun, ASaveCutShortIsFinishedFromItsRecordAndSaidSo) {
  const pid_t ended = fork();
  if (ended == 0) {
    _exit(0);
  }
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  std::string newer(kExampleFile);
  newer.replace(newer.find(" 30 "), 4, " 31 ");
  const std::string record = ".vortell.txt." + std::to_string(ended) + "-0badcafe.new";
  runner_.writeFile(record, newer);
  // The new design's start over the old one's end.
  runner_.writeFile("vortell.txt", newer.substr(0, 20) + std::string(kExampleFile).substr(20));
  const ShellResult result = run("--cutting-list c.csv");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("vortell: vortell.txt: a save that was cut short has been "
                               "finished from " +
                               record + "\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(runner_.readFile("vortell.txt"), newer);
  EXPECT_FALSE(std::filesystem::exists(runner_.path(record)));
}

// The design another user's link in a folder others may write: not
// followed, and told as such.
TEST_F(CommandLineRun, ADesignThatIsAStrangersLinkIsToldAsSuch) {
  SKIP_UNLESS_ROOT("the link belongs to another user");
  runner_.writeFile("mine.txt", std::string(kExampleFile));
  const std::filesystem::path shared = runner_.path("shared");
  std::filesystem::create_directory(shared);
  chmod(shared.c_str(), 0777);
  std::filesystem::create_symlink(runner_.path("mine.txt"), shared / "vortell.txt");
  ASSERT_EQ(lchown((shared / "vortell.txt").c_str(), kOutsider.uid, kOutsider.gid), 0);
  const ShellResult result =
      runShell("cd " + quoted(shared) + " && " + VORTELL_BINARY +
               " --cutting-list - </dev/null 2>&1 >/dev/null; echo status $?");
  EXPECT_EQ(result.output,
            "vortell: vortell.txt: another user's link in a folder others may write; it is "
            "not followed (Permission denied)\nstatus 1\n");
}

// Standard error a pipe nobody reads: the report fails as a write does
// and the status says so; no SIGPIPE ends the program.
TEST_F(CommandLineRun, AReportIntoAClosedPipeIsStatusOneNotASignal) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  const pid_t child = fork();
  if (child == 0) {
    dup2(ends[1], STDERR_FILENO);
    const int nowhere = open("/dev/null", O_RDWR);
    dup2(nowhere, STDIN_FILENO);
    dup2(nowhere, STDOUT_FILENO);
    if (chdir(runner_.directory().c_str()) == 0) {  // no vortell.txt: a report
      execl(VORTELL_BINARY, VORTELL_BINARY, "--sheet", static_cast<char*>(nullptr));
    }
    _exit(127);
  }
  close(ends[1]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

}  // namespace
}  // namespace vortell::test
