// The manual page and the program's --help name the same options, each with
// the same argument: the options are read from the built program's --help
// and from the entries of the page's OPTIONS section.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/FileBytes.h"
#include "support/SheetFiles.h"

namespace vortell::test {
namespace {

// "--sheet [FILE.pdf]" from "  --sheet [FILE.pdf]         write the ...",
// "-h, --help" with its short form.
std::set<std::string> helpOptions(const std::string& help) {
  std::set<std::string> options;
  std::istringstream lines(help);
  const std::regex entry("^  ((-[^ -], )?--[^ ]+( [^ ]+)?)(  .*)?$");
  std::string line;
  std::smatch match;
  while (std::getline(lines, line)) {
    if (std::regex_match(line, match, entry)) {
      options.insert(match[1]);
    }
  }
  return options;
}

// The text of a font macro's line (.B, .BR, .BI, ...): its arguments, quoted
// or not, joined without blanks as the macro sets them, fonts left out.
std::string macroText(const std::string& arguments) {
  std::string text;
  bool quoted = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const char c = arguments[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (c == ' ' && !quoted) {
      continue;
    } else if (c == '\\' && i + 1 < arguments.size()) {
      const char escape = arguments[++i];
      if (escape == 'f') {
        ++i;  // a font change
      } else {
        text += escape;  // \- and the like
      }
    } else {
      text += c;
    }
  }
  return text;
}

// The tag of every entry (.TP) in the OPTIONS section.
std::set<std::string> pageOptions(const std::string& page) {
  std::set<std::string> options;
  std::istringstream lines(page);
  std::string line;
  bool inOptions = false;
  bool tagNext = false;
  const std::regex fontMacro("^\\.B[RI]? (.*)$");
  std::smatch match;
  while (std::getline(lines, line)) {
    if (line.rfind(".SH", 0) == 0) {
      inOptions = line == ".SH OPTIONS";
    } else if (inOptions && line == ".TP") {
      tagNext = true;
    } else if (tagNext) {
      tagNext = false;
      if (std::regex_match(line, match, fontMacro)) {
        options.insert(macroText(match[1]));
      }
    }
  }
  return options;
}

TEST(ManualPage, ReadsTheTagsOfBothForms) {
  EXPECT_EQ(helpOptions("Usage: vortell [--x]\n  --sheet [FILE.pdf]   write\n"
                        "                       more text\n  --help    show\n"),
            (std::set<std::string>{"--sheet [FILE.pdf]", "--help"}));
  EXPECT_EQ(pageOptions(".SH SYNOPSIS\n.TP\n.B \\-\\-not\n.SH OPTIONS\nText.\n.TP\n"
                        ".BR \\-\\-paper \" \" a4 | letter\nWhat.\n.TP\n"
                        ".BI \\-\\-fabric\\-width \" WIDTH\"\n.SH FILES\n.TP\n.I x\n"),
            (std::set<std::string>{"--paper a4|letter", "--fabric-width WIDTH"}));
}

TEST(ManualPage, NamesEveryOptionOfTheHelpAndNoOther) {
  const std::set<std::string> inHelp =
      helpOptions(runShell(std::string(VORTELL_BINARY) + " --help").output);
  ASSERT_FALSE(inHelp.empty()) << "no options in the program's --help";
  const std::set<std::string> inPage = pageOptions(readBytes(VORTELL_MANUAL_PAGE));
  EXPECT_EQ(inPage, inHelp);
}

// The program's licence, an SPDX expression, is the one the program, its
// manual page, its metainfo and its package's copyright file tell.
TEST(ManualPage, TellsTheLicenceTheProgramAndItsPackageTell) {
  const std::string version = runShell(std::string(VORTELL_BINARY) + " --version").output;
  std::smatch match;
  ASSERT_TRUE(std::regex_search(version, match, std::regex("\nLicence: ([^:]+):")));
  const std::string licence = match[1];
  EXPECT_EQ(licence, "MIT AND GPL-2.0-or-later");
  const std::string source(VORTELL_SOURCE_DIR);
  EXPECT_NE(readBytes(VORTELL_MANUAL_PAGE).find("\n.SH COPYRIGHT\n"), std::string::npos);
  EXPECT_NE(readBytes(VORTELL_MANUAL_PAGE).find(licence), std::string::npos);
  EXPECT_NE(readBytes(source + "/data/org.vortell.Vortell.metainfo.xml")
                .find("<project_license>" + licence + "</project_license>"),
            std::string::npos);
  // Debian's names for the same two licences.
  EXPECT_NE(readBytes(source + "/debian/copyright").find("\nLicense: Expat and GPL-2+\n"),
            std::string::npos);
  EXPECT_NE(readBytes(source + "/LICENSE.glyphs").find("SPDX terms: " + licence),
            std::string::npos);
}

}  // namespace
}  // namespace vortell::test
