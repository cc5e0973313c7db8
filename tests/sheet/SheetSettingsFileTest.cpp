// The options a sheet is made with: the settings file's, the command
// line's over them, and the file found beside the design or named, read or
// refused with its name in the message.
#include <gtest/gtest.h>

#include <string>

#include "files/PosixFileSystem.h"
#include "sheet/SheetSettingsFile.h"
#include "support/ProgramRunner.h"

namespace vortell {
namespace {

// Merges a parsed settings text with command-line options and checks both the resulting
// SheetOptions and settingsUsed, the sentence saying where they came from. sheetSettingsOf turns
// the text into settings, and withSettings lays the command line's options over them as its flags
// direct. The later tests enter through withSettingsFile, which starts from paths instead of text,
// so they write real files into a folder and check either the options or the error. The order of
// those writes matters, since the same path is tried before and after its file exists.
constexpr const char* kFile =
    "paper = letter\n"
    "fabric width = 150 cm\n"
    "units = cm\n"
    "tear = along\n"
    "join allowance = 1 in\n"
    "take-up = 15 %\n"
    "colour 4 = red flannel\n"
    "sett = 12\n";

TEST(SheetSettingsFile, TheCommandLinesOptionsStandOverTheFiles) {
  const SheetSettings settings = sheetSettingsOf(kFile).settings;
  // The same four values go into each case and differ from the file's, so the flags in given alone
  // decide which side wins. With no flag set, A4 loses to the file's letter and 60 in loses to 150
  // / 2.54, about 59.06 in.
  SheetOptions line;
  line.paper = Paper::A4;
  line.fabricWidth = 60;
  line.units = Units::Inches;
  line.takeUp = 20;
  struct Case {
    SheetOptionsGiven given;
    Paper paper;
    float fabricWidth;
    Units units;
    float takeUp;
    std::string used;
  };
  const Case cases[] = {
      {{},
       Paper::Letter,
       static_cast<float>(150 / 2.54),
       Units::Centimetres,
       15,
       "Settings: vortell-sheet.txt (paper, fabric width, units, tear, join allowance, take-up, "
       "colour 4 and sett)."},
      {{.fabricWidth = true},
       Paper::Letter,
       60,
       Units::Centimetres,
       15,
       "Settings: vortell-sheet.txt (paper, fabric width, units, tear, join allowance, take-up, "
       "colour 4 and sett); the command line's fabric width stands over the file's."},
      {{.paper = true, .units = true, .takeUp = true},
       Paper::A4,
       static_cast<float>(150 / 2.54),
       Units::Inches,
       20,
       "Settings: vortell-sheet.txt (paper, fabric width, units, tear, join allowance, take-up, "
       "colour 4 and sett); the command line's paper, units and take-up stand over the file's."},
  };
  for (const Case& c : cases) {
    const SheetOptions options = withSettings(line, c.given, settings, "vortell-sheet.txt");
    EXPECT_EQ(options.paper, c.paper) << c.used;
    EXPECT_FLOAT_EQ(options.fabricWidth, c.fabricWidth) << c.used;
    EXPECT_EQ(options.units, c.units) << c.used;
    EXPECT_FLOAT_EQ(options.takeUp, c.takeUp) << c.used;
    // What the command line cannot give comes from the file alone.
    EXPECT_EQ(options.tearing, Tearing::Along);
    EXPECT_FLOAT_EQ(options.joinAllowance, 1);
    EXPECT_EQ(options.fabrics[4]->name, "red flannel");
    EXPECT_EQ(options.warp.sett->ends, 12);
    EXPECT_EQ(options.settingsUsed, c.used);
  }
  // Without a file, the command line's and the sheet's own.
  const SheetOptions alone = withSettings(line, {.fabricWidth = true}, {}, "");
  EXPECT_EQ(alone.fabricWidth, 60);
  // The paper flag is not set here, yet A4 stands: a value without its flag gives way only where
  // the settings hold one of their own.
  EXPECT_EQ(alone.paper, Paper::A4);
  EXPECT_FALSE(alone.fabrics[4]);
  EXPECT_FALSE(alone.warp.sett);
  EXPECT_EQ(alone.settingsUsed,
            "Settings: the sheet's own and the command line's; there is no vortell-sheet.txt "
            "beside the design.");
}

// Page 1 in other words: the web page's settings, its paper over theirs.
TEST(SheetSettingsFile, TheSentenceInAnotherPlacesWords) {
  // The wording's phrases fill fixed places in the sentence: settings before the bracketed list,
  // over before the options that win, under at the end. none is a whole sentence, used when there
  // are no settings.
  const SettingsWording page{.settings = "the page's sheet settings",
                             .over = "the page's",
                             .under = "the settings'",
                             .none = "Settings: none kept."};
  const SheetSettings settings = sheetSettingsOf(kFile).settings;
  const SheetOptions options =
      withSettings({.paper = Paper::A4}, {.paper = true}, settings, "vortell-sheet.txt", page);
  EXPECT_EQ(options.paper, Paper::A4);
  EXPECT_EQ(options.units, Units::Centimetres);
  EXPECT_EQ(options.settingsUsed,
            "Settings: the page's sheet settings (paper, fabric width, units, tear, join "
            "allowance, take-up, colour 4 and sett); the page's paper stands over the settings'.");
  // The paper flag is set, but with no settings there is nothing for it to stand over, so the
  // sentence does not mention paper.
  EXPECT_EQ(withSettings({}, {.paper = true}, {}, "", page).settingsUsed, "Settings: none kept.");

  test::ProgramRunner folder;
  PosixFileSystem files;
  const std::string beside = folder.path("vortell-sheet.txt").string();
  // This must run before the file is written below: the path is already known but nothing is
  // there, which counts as no settings and not as an error.
  EXPECT_EQ(withSettingsFile(files, {}, {}, std::nullopt, beside, page).options.settingsUsed,
            "Settings: none kept.");
  folder.writeFile("vortell-sheet.txt", "sett = twelve\n");
  const SheetOptionsRead refused = withSettingsFile(files, {}, {}, std::nullopt, beside, page);
  // The wording's settings phrase takes the place of the path in the message. Only the beginning
  // is compared, so the rest of the text about sett may change without touching this test.
  EXPECT_TRUE(refused.error.starts_with("the page's sheet settings line 1: sett is"))
      << refused.error;
}

TEST(SheetSettingsFile, FoundNamedMissingOrRefused) {
  test::ProgramRunner folder;
  PosixFileSystem files;
  const std::string beside = folder.path("vortell-sheet.txt").string();
  const std::string named = folder.path("hall rug.txt").string();

  // No file beside the design: the sheet's own settings.
  SheetOptionsRead read = withSettingsFile(files, {}, {}, std::nullopt, beside);
  EXPECT_EQ(read.error, "");
  EXPECT_FALSE(read.options.warp.sett);
  // A file named must be there.
  read = withSettingsFile(files, {}, {}, named, beside);
  // Neither file exists yet. The default path may be absent without complaint, but a path given by
  // name is an error that begins with that path.
  EXPECT_EQ(read.error, named + ": no such file");

  folder.writeFile("vortell-sheet.txt", "sett = 12\n");
  folder.writeFile("hall rug.txt", "sett = 8\nloom waste = 27\n");
  read = withSettingsFile(files, {}, {}, std::nullopt, beside);
  EXPECT_EQ(read.error, "");
  EXPECT_EQ(read.options.warp.sett->ends, 12);
  // The file named stands in place of the one beside the design.
  read = withSettingsFile(files, {}, {}, named, beside);
  EXPECT_EQ(read.error,
            named +
                " line 2: loom waste is a length with its unit, up to 10 yd (27 in, 70 cm), not "
                "'27'");

  // One byte over the limit. The content is a single line far longer than the parser takes, so
  // getting the message about size shows that the size is checked before the text is parsed.
  folder.writeFile("hall rug.txt", std::string(kLargestSettingsFile + 1, '#'));
  read = withSettingsFile(files, {}, {}, named, beside);
  EXPECT_EQ(read.error, named + ": larger than 64 KiB; no settings file is so long");
  // A folder where the file should be.
  read = withSettingsFile(files, {}, {}, folder.directory().string(), beside);
  // The words after the path are the operating system's own for opening or reading a directory as
  // a file, so this expectation depends on the platform's message text.
  EXPECT_EQ(read.error, folder.directory().string() + ": Is a directory");
}

}  // namespace
}  // namespace vortell
