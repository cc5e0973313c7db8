// The program's arguments: the files and paper asked for, --help and
// --version, and the mistakes, with their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue/CommandLine.h"

namespace vortell {
namespace {

// The list holds only what follows the program's name, so a test can pass the arguments as a
// braced list and reads back the whole result, error included.
CommandLine parse(const std::vector<const char*>& args) { return parseCommandLine(args); }

// The table sets apart three ways of asking for an output: not at all (no name), by its option
// alone (a default name) and with a name of its own. Either output makes the action WriteFiles,
// while paper alone leaves it Interactive. Help takes over the action, yet the sheet's name read
// before it is still recorded.
TEST(CommandLine, ReadsTheFilesAndThePaper) {
  struct Case {
    std::vector<const char*> args;
    CommandLine::Action action;
    std::optional<std::string> sheet;
    std::optional<std::string> list;
    Paper paper;
  };
  // An output option takes the next argument as its file name unless that is itself an option. In
  // the row with rug.csv, --cutting-list takes "rug.csv", while --sheet is followed by --paper and
  // so falls back to "vortell-sheet.pdf".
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
      // Every value may follow its option after "=".
      {{"--sheet=x.pdf", "--cutting-list=y.csv", "--paper=letter"},
       CommandLine::Action::WriteFiles,
       "x.pdf",
       "y.csv",
       Paper::Letter},
      // "-" is a file name, not an option.
      {{"--sheet", "-"}, CommandLine::Action::WriteFiles, "-", std::nullopt, Paper::A4},
  };
  for (const Case& c : cases) {
    const CommandLine line = parse(c.args);
    // The number of arguments is only a hint to the failing row, since several rows have the same
    // count.
    EXPECT_EQ(line.action, c.action) << c.args.size();
    EXPECT_EQ(line.sheetFile, c.sheet);
    EXPECT_EQ(line.cuttingListFile, c.list);
    EXPECT_EQ(line.sheet.paper, c.paper);
    // A line that parses leaves the error empty, whatever its action.
    EXPECT_EQ(line.error, "");
  }
}

// Messages are compared whole, so a change of wording in the parser has to be made here too. Where
// a line holds more than one mistake, the message expected is the first one's.
TEST(CommandLine, MistakesSayWhatIsWrong) {
  struct Case {
    std::vector<const char*> args;
    std::string error;
  };
  // In the row with two "--", the first ends the options, "a" becomes the design, and the second
  // is then a plain argument and one too many, so it is named rather than "b". Both spellings of
  // help count as one option, reported as --help. The "-5" after --take-up is read as its value
  // despite the dash, and so gets the range message, not the one for an unknown option.
  const Case cases[] = {
      {{"--shet"}, "unknown option '--shet'"},
      {{"rugs/a", "rugs/b"},
       "unexpected argument 'rugs/b': name one design, a vortell.txt or its folder"},
      {{"--", "a", "--", "b"},
       "unexpected argument '--': name one design, a vortell.txt or its folder"},
      {{""}, "unexpected argument '': name one design, a vortell.txt or its folder"},
      {{"--sheet", "--paper", "a5"}, "unknown paper size 'a5': use a4 or letter"},
      {{"--sheet", "--paper"}, "option '--paper' needs a paper size: a4 or letter"},
      // A repeated option would leave one of its files unwritten.
      {{"--sheet", "a.pdf", "--sheet", "b.pdf"}, "option '--sheet' is given twice"},
      {{"--cutting-list", "--cutting-list=b.csv"}, "option '--cutting-list' is given twice"},
      {{"--paper", "a4", "--paper=letter"}, "option '--paper' is given twice"},
      {{"-h", "--help"}, "option '--help' is given twice"},
      // One file for both outputs would keep only the second.
      {{"--sheet", "x.out", "--cutting-list", "x.out"},
       "--sheet and --cutting-list both name 'x.out': give each its own file"},
      {{"--sheet=x", "--cutting-list=x"},
       "--sheet and --cutting-list both name 'x': give each its own file"},
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"--sheet="}, "option '--sheet' needs a value after '='"},
      {{"--shet=x.pdf"}, "unknown option '--shet'"},
      {{"--fabric-width"},
       "option '--fabric-width' needs a width: inches up to 120, or a number and in, cm or m "
       "(45, 45 in, 150cm, 1.5m)"},
      // No fabric is 150 inches wide: a metric width without its unit.
      {{"--sheet", "--fabric-width", "150"}, "150: give the unit, 150cm or 150in"},
      {{"--units", "mm"}, "unknown units 'mm': use in or cm"},
      {{"--sheet", "--join-allowance", "13"},
       "join allowance '13' is not a length from 0 to 12 in: use inches, or a number and in, cm "
       "or m (1, 1in, 2.5cm)"},
      {{"--sheet", "--take-up", "-5"}, "take-up '-5' is not a percent from 0 to 100"},
      {{"--sheet", "--take-up", "101"}, "take-up '101' is not a percent from 0 to 100"},
      {{"--sheet", "--tear", "sideways"}, "unknown way to tear 'sideways': use across or along"},
      {{"--sheet", "--tear"}, "option '--tear' needs a way to tear the strips: across or along"},
      {{"--sheet", "--force=yes"}, "option '--force' takes no value"},
      {{"--fabric-width", "wide"},
       "fabric width 'wide' is not a width from 1 to 400 in: use inches up to 120, or a number "
       "and in, cm or m (45, 45 in, 150cm, 1.5m)"},
  };
  for (const Case& c : cases) {
    const CommandLine line = parse(c.args);
    // The expected message labels the row, as it tells more than the action would.
    EXPECT_EQ(line.action, CommandLine::Action::Wrong) << c.error;
    EXPECT_EQ(line.error, c.error);
  }
}

// A design named on the command line, before or after the options; after
// "--" a name may begin with '-'.
TEST(CommandLine, OneArgumentThatIsNoOptionNamesTheDesign) {
  struct Case {
    std::vector<const char*> args;
    CommandLine::Action action;
    std::optional<std::string> design;
    std::optional<std::string> sheet;
  };
  // The order of words matters after --sheet: in "--sheet s.pdf rugs" the first word is the file
  // and the second the design, while "rugs --sheet" leaves the sheet its default name. After "--"
  // even "--sheet" is a design, so no sheet is asked for. A "--" with nothing behind it names no
  // design and is no mistake.
  const Case cases[] = {
      {{"rugs/vortell.txt"}, CommandLine::Action::Interactive, "rugs/vortell.txt", std::nullopt},
      {{"rugs", "--sheet"}, CommandLine::Action::WriteFiles, "rugs", "vortell-sheet.pdf"},
      {{"--sheet", "s.pdf", "rugs"}, CommandLine::Action::WriteFiles, "rugs", "s.pdf"},
      {{"--", "-x"}, CommandLine::Action::Interactive, "-x", std::nullopt},
      {{"--", "--sheet"}, CommandLine::Action::Interactive, "--sheet", std::nullopt},
      {{"-"}, CommandLine::Action::Interactive, "-", std::nullopt},
      {{"--paper", "letter", "--", "-"}, CommandLine::Action::Interactive, "-", std::nullopt},
      {{"--"}, CommandLine::Action::Interactive, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    // back() needs at least one argument, so a row with an empty list can't be added here as it
    // can in the first table.
    SCOPED_TRACE(c.args.back());
    const CommandLine line = parse(c.args);
    EXPECT_EQ(line.action, c.action) << line.error;
    EXPECT_EQ(line.design, c.design);
    EXPECT_EQ(line.sheetFile, c.sheet);
  }
}

TEST(CommandLine, FabricWidthInInchesOrCentimetres) {
  struct Case {
    const char* text;
    // Empty where the text must be refused.
    std::optional<float> inches;
  };
  // A bare number counts as inches only up to 120, so "121" is refused, while a number with its
  // unit may go up to 400 in: "150in" passes and "401in" does not. Units are read in either case
  // and after a space, but not with a space inside them. Forms that the C library's number reading
  // would accept, such as "1e2", "nan" and "inf", are refused.
  const Case cases[] = {
      {"45", 45.0F},           {"45in", 45.0F},          {"150cm", 150 / 2.54F},
      {"44.5", 44.5F},         {"45 in", 45.0F},         {"45IN", 45.0F},
      {"150 CM", 150 / 2.54F}, {"1.5m", 150 / 2.54F},    {"120", 120.0F},
      {"121", std::nullopt},   {"150", std::nullopt},    {"150in", 150.0F},
      {"=45", std::nullopt},   {"45yd", std::nullopt},   {"0", std::nullopt},
      {"-45", std::nullopt},   {"401in", std::nullopt},  {"nan", std::nullopt},
      {"inf", std::nullopt},   {"", std::nullopt},       {"cm", std::nullopt},
      {"1e2", std::nullopt},   {"45 i n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<float> width = parseFabricWidth(c.text);
    // Stops the test on a mismatch, so that the comparison below never dereferences an empty
    // expected value.
    ASSERT_EQ(width.has_value(), c.inches.has_value());
    if (width) {
      // 1.5m and 150cm are the same width, about 59.06 in, but may be reached by different float
      // arithmetic, so the comparison allows for rounding.
      EXPECT_FLOAT_EQ(*width, *c.inches);
    }
  }
  // The same reading through the whole command line, where the width is held in inches whatever
  // unit was typed.
  EXPECT_FLOAT_EQ(parse({"--sheet", "--fabric-width=150cm"}).sheet.fabricWidth, 150 / 2.54F);
  EXPECT_FLOAT_EQ(parse({"--fabric-width", "60", "--sheet"}).sheet.fabricWidth, 60.0F);
  EXPECT_FLOAT_EQ(parse({"--sheet"}).sheet.fabricWidth, kDefaultFabricWidth);
  EXPECT_EQ(parse({"--sheet"}).sheet.units, Units::Inches);
  EXPECT_EQ(parse({"--sheet", "--units", "cm"}).sheet.units, Units::Centimetres);
}

// The allowance is held in inches, so 2.5cm becomes about 0.98. Take-up is held as the percent
// itself, 12.5 and not 0.125, and may be typed with or without its sign. Both are 0 when not
// given.
TEST(CommandLine, JoinsAndTakeUp) {
  EXPECT_EQ(parse({"--sheet"}).sheet.joinAllowance, 0);
  EXPECT_EQ(parse({"--sheet"}).sheet.takeUp, 0);
  EXPECT_FLOAT_EQ(parse({"--sheet", "--join-allowance", "1.5"}).sheet.joinAllowance, 1.5F);
  EXPECT_FLOAT_EQ(parse({"--sheet", "--join-allowance=2.5cm"}).sheet.joinAllowance, 2.5F / 2.54F);
  EXPECT_FLOAT_EQ(parse({"--sheet", "--join-allowance", "0"}).sheet.joinAllowance, 0);
  EXPECT_FLOAT_EQ(parse({"--sheet", "--take-up", "15"}).sheet.takeUp, 15);
  EXPECT_FLOAT_EQ(parse({"--sheet", "--take-up=12.5%"}).sheet.takeUp, 12.5F);
}

// How the strips are torn and whether outputs are forced: the sheet's
// options, which the planner's sheet key takes too.
TEST(CommandLine, TearingAndForce) {
  EXPECT_EQ(parse({"--sheet"}).sheet.tearing, Tearing::Across);
  EXPECT_EQ(parse({"--sheet", "--tear", "along"}).sheet.tearing, Tearing::Along);
  EXPECT_EQ(parse({"--tear=across", "--sheet"}).sheet.tearing, Tearing::Across);
  // No output is asked for here, so the action stays Interactive, but the sheet's options are
  // still filled in.
  const CommandLine planner = parse({"--tear", "along", "--fabric-width", "60"});
  EXPECT_EQ(planner.action, CommandLine::Action::Interactive);
  EXPECT_EQ(planner.sheet.tearing, Tearing::Along);
  EXPECT_FALSE(parse({"--sheet"}).force);
  EXPECT_TRUE(parse({"--sheet", "--force"}).force);
}

// The settings file named, and which sheet options the line gave, so that
// they stand over the file's and the others do not.
TEST(CommandLine, NamesTheSettingsAndMarksTheOptionsGiven) {
  CommandLine line = parse({"--settings", "hall.txt", "--tear", "along"});
  EXPECT_EQ(line.action, CommandLine::Action::Interactive);
  EXPECT_EQ(line.settingsFile, "hall.txt");
  // The value alone can't tell whether an option was typed: --paper a4 gives the same paper as no
  // --paper at all. Hence the separate marks.
  EXPECT_TRUE(line.given.tearing);
  EXPECT_FALSE(line.given.paper || line.given.fabricWidth);
  // The result is replaced whole, so no mark from the line before carries over.
  line = parse({"--sheet", "--paper=letter", "--fabric-width", "60"});
  EXPECT_EQ(namedSettings(line), std::nullopt);
  EXPECT_TRUE(line.given.paper && line.given.fabricWidth);
  EXPECT_FALSE(line.given.tearing);
  // The spellings with "=" and with a space count as the same option.
  EXPECT_EQ(parse({"--settings=a.txt", "--settings", "b.txt"}).error,
            "option '--settings' is given twice");
}

// Every option --help lists is one the parser takes, in both spellings.
TEST(CommandLine, HelpListsEveryOptionItTakes) {
  const std::string help = helpText();
  for (const char* option :
       {"--sheet", "--cutting-list", "--paper", "--fabric-width", "--tear", "--units",
        "--join-allowance", "--take-up", "--force", "--settings", "-h, --help", "--version"}) {
    // The line break and two spaces demand that the option begins its own line of the help, so a
    // mention inside another option's text does not count. The space after it keeps a longer name
    // with the same beginning from matching.
    EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  }
}

TEST(CommandLine, VersionNamesTheProgramItsCopyrightAndLicence) {
  const std::string version = versionText();
  // Eight characters are the seven of the name and the space that parts it from what follows.
  EXPECT_EQ(version.substr(0, 8), "vortell ");
  // The leading line break requires the notice to start a line of its own; what comes after it is
  // left open.
  EXPECT_NE(version.find("\nCopyright (c) "), std::string::npos);
  EXPECT_NE(version.find("\nLicence: MIT AND GPL-2.0-or-later: "), std::string::npos);
}

}  // namespace
}  // namespace vortell
