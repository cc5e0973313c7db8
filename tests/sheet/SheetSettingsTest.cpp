// Settings files as weavers write them and as they go wrong: the whole
// file read into the settings, and every refusal naming its line, with
// nothing of a refused file kept.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "sheet/SheetSettings.h"

namespace vortell {
namespace {

// Feeds settings texts to sheetSettingsOf and checks the two halves of what it returns: the
// settings with their list of lines, or one error with its line number. The text below mixes the
// spellings, spacing and line endings that must be accepted, and the first tests check the values
// it turns into, with lengths in inches. The later tests run tables of bad texts and compare whole
// messages, so a change of wording in the parser has to be made here too. The first of those
// tables also checks that a refusal leaves the settings empty, even when earlier lines were good.
constexpr std::string_view kWholeFile =
    "# The rug for the hall\r\n"
    "paper = letter\r\n"
    "Fabric  Width = 150 cm\r\n"
    "\r\n"
    "colour 1 = old jeans, 58 in, 2 yd\r\n"
    "colour 4 = red flannel, 54 in\r\n"
    "color 14 = yellow sheeting, , 1.5 m\r\n"
    "colour 0 = black wool, 3 yd on hand, 60 in wide\r\n"
    "colour 2 = Blåbär linne\r\n"
    "sett = 12\r\n"
    "edge ends = 4\r\n"
    "rugs on the warp = 3\r\n"
    "warp take-up = 10 %\r\n"
    "\t  fringe = 6 in  \r\n"
    "loom waste = 27 in";

// The text's lines end in CR LF and its last line has no ending at all; neither may leak into a
// value. A stray CR would show up in a name such as "Blåbär linne", which ends its line.
TEST(SheetSettings, AWholeFile) {
  const SheetSettingsRead read = sheetSettingsOf(kWholeFile);
  ASSERT_EQ(read.error, "");
  const SheetSettings& s = read.settings;
  EXPECT_EQ(s.paper, Paper::Letter);
  EXPECT_DOUBLE_EQ(*s.fabricWidth, 150 / 2.54);
  // Lengths on hand are kept in inches like widths: 2 yd is 2 x 36 = 72.
  EXPECT_EQ(s.colours[1], (WeaversFabric{"old jeans", 58, 72}));
  EXPECT_EQ(s.colours[4], (WeaversFabric{"red flannel", 54, std::nullopt}));
  ASSERT_TRUE(s.colours[14]);
  EXPECT_EQ(s.colours[14]->name, "yellow sheeting");
  // The empty place between the two commas leaves the width unset and keeps 1.5 m as the length on
  // hand, 150 / 2.54 or about 59.06 in.
  EXPECT_FALSE(s.colours[14]->width);
  EXPECT_DOUBLE_EQ(*s.colours[14]->onHand, 150 / 2.54);
  // The words "on hand" and "wide" say which measure is which, so the reversed order still gives a
  // width of 60 and 3 x 36 = 108 on hand.
  EXPECT_EQ(s.colours[0], (WeaversFabric{"black wool", 60, 108}));
  EXPECT_EQ(s.colours[2], (WeaversFabric{"Blåbär linne", std::nullopt, std::nullopt}));
  EXPECT_FALSE(s.colours[3]);
  ASSERT_TRUE(s.warp.sett);
  EXPECT_EQ(s.warp.sett->ends, 12);
  EXPECT_EQ(s.warp.sett->unit, SettUnit::PerInch);
  EXPECT_EQ(s.warp.edgeEnds, 4);
  EXPECT_EQ(s.warp.rugs, 3);
  EXPECT_EQ(s.warp.takeUp, 10);
  EXPECT_EQ(s.warp.fringe, 6);
  // A fringe is given, so the hem stays at 0; a file with both is refused, as a later case shows.
  EXPECT_EQ(s.warp.hem, 0);
  EXPECT_EQ(s.warp.loomWaste, 27);
  // The text has 15 lines; the comment and the blank one are not recorded, which leaves 13.
  ASSERT_EQ(s.lines.size(), 13U);
  // The name is stored in its plain form, though the file writes "Fabric  Width" with capitals and
  // two spaces. The line number still counts the comment above it, so it is 3 while the index is
  // 1.
  EXPECT_EQ(s.lines[1].name, "fabric width");
  EXPECT_EQ(s.lines[1].line, 3);
  EXPECT_EQ(s.lines[1].value, "150 cm");
}

TEST(SheetSettings, NothingGivenIsTheDefaults) {
  // The last text is a UTF-8 byte order mark alone, which must be skipped and not taken for a
  // setting's name.
  for (const std::string_view text :
       {"", "\n\n", "# only a comment\n   # and another", "\xEF\xBB\xBF"}) {
    const SheetSettingsRead read = sheetSettingsOf(text);
    EXPECT_EQ(read.error, "");
    EXPECT_FALSE(read.settings.paper);
    EXPECT_FALSE(read.settings.fabricWidth);
    EXPECT_EQ(read.settings.warp, WarpSettings{});
    EXPECT_TRUE(read.settings.lines.empty());
  }
}

// The sheet's options read as the command line reads them: a bare join
// allowance is inches there too.
TEST(SheetSettings, TheSheetsOptions) {
  const SheetSettings s =
      sheetSettingsOf("units = cm\ntear = Along\njoin allowance = 1.5\ntake-up = 15 %\n").settings;
  EXPECT_EQ(s.units, Units::Centimetres);
  EXPECT_EQ(s.tearing, Tearing::Along);
  // units = cm in the same text does not change how the bare 1.5 is read: it stays 1.5 in and is
  // not divided by 2.54.
  EXPECT_DOUBLE_EQ(*s.joinAllowance, 1.5);
  EXPECT_DOUBLE_EQ(*s.takeUp, 15);
  EXPECT_DOUBLE_EQ(*sheetSettingsOf("join allowance = 2.5 cm").settings.joinAllowance, 2.5 / 2.54);
  EXPECT_EQ(sheetSettingsOf("units = mm").error, "line 1: units are in or cm, not 'mm'");
  EXPECT_EQ(sheetSettingsOf("join allowance = 13").error,
            "line 1: join allowance is a length up to 12 in (1, 1 in, 2.5 cm), not '13'");
}

// One row of the refusal tables: a text and the exact error expected for it. Both are views, so
// they must refer to string literals or something else that outlives the loop.
struct BadFile {
  std::string_view text;
  std::string_view error;
};

TEST(SheetSettings, RefusedLinesSayWhereAndWhy) {
  // Duplicates are found after names are brought to one form, so "color 04" clashes with "colour
  // 4" and SETT with sett, and the message uses that form. Wrong values are quoted as written. In
  // the overlong fabric name the fortieth character is the space after "past", which is not shown
  // before the dots.
  const BadFile cases[] = {
      {"sett = 12\nbogus = 3\n",
       "line 2: no setting is called 'bogus' (see man vortell for the settings)"},
      {"sett 12", "line 1: 'sett 12' is not a setting: write its name, '=' and its value"},
      {"# a\n\n = 4", "line 3: a setting's name is missing before '='"},
      {"sett =  ", "line 1: 'sett' has no value after '='"},
      {"sett = 12\nSETT = 10", "line 2: 'sett' is given twice (first on line 1)"},
      {"colour 4 = a\ncolor 04 = b", "line 2: 'colour 4' is given twice (first on line 1)"},
      {"paper = b5", "line 1: paper is a4 or letter, not 'b5'"},
      {"fabric width = 150", "line 1: fabric width: '150': give the unit, 150 cm or 150 in"},
      {"fabric width = 0.5 in",
       "line 1: fabric width: a width from 1 to 400 in (45 in, 150 cm, 1.5 m), not '0.5 in'"},
      {"sett = 0",
       "line 1: sett is the warp's ends per inch or per cm, at most 200 per in (12, 12 per in, "
       "5 per cm), not '0'"},
      {"edge ends = 2.5",
       "line 1: edge ends is a whole number of ends at each edge, 0 to 500, not '2.5'"},
      {"rugs on the warp = 0", "line 1: rugs on the warp is a whole number from 1 to 100, not '0'"},
      {"warp take-up = 150%",
       "line 1: warp take-up is a percent from 0 to 100 (10, 10 %), not '150%'"},
      {"fringe = 6",
       "line 1: fringe is a length at each end of a rug with its unit, up to 40 in (6 in, 15 cm), "
       "not '6'"},
      {"hem = 2 in\nsett = 8\nfringe = 4 in",
       "line 3: a rug's ends have a fringe or a hem: give one of them"},
      {"loom waste = 11 yd",
       "line 1: loom waste is a length with its unit, up to 10 yd (27 in, 70 cm), not '11 yd'"},
      {"colour 16 = x", "line 1: no colour '16': colours are 0 to 15"},
      {"colour red = x", "line 1: no colour 'red': colours are 0 to 15"},
      {"colour 4 = , 54 in",
       "line 1: the fabric's name comes first: colour 4 = red flannel, 54 in, 3 yd"},
      {"colour 4 = =HYPERLINK(1)",
       "line 1: the fabric's name '=HYPERLINK(1)' may not begin with ="},
      {"colour 4 = red flannel, 150",
       "line 1: the width of 'red flannel': '150': give the unit, "
       "150 cm or 150 in"},
      {"colour 4 = red flannel, 54 ft",
       "line 1: the width of 'red flannel': a width from 1 to "
       "400 in (45 in, 150 cm, 1.5 m), not '54 ft'"},
      {"colour 4 = red flannel, 54 in, 3",
       "line 1: the length of 'red flannel' on hand is a length with its unit, up to 1000 yd (3 "
       "yd, "
       "2.5 m), not '3'"},
      {"colour 4 = a, 54 in, 3 yd, 2 yd",
       "line 1: a colour takes its fabric's name, its width and the length on hand, no more, not "
       "'a, 54 in, 3 yd, 2 yd'"},
      {"colour 4 = a fabric whose name runs on and on past forty",
       "line 1: the fabric's name 'a fabric whose name runs on and on past...' is longer than 40 "
       "characters"},
  };
  for (const BadFile& c : cases) {
    const SheetSettingsRead read = sheetSettingsOf(c.text);
    EXPECT_EQ(read.error, c.error) << c.text;
    EXPECT_FALSE(read.settings.warp.sett) << c.text;
    EXPECT_TRUE(read.settings.lines.empty()) << c.text;
  }
}

TEST(SheetSettings, BytesThatAreNoTextAreRefused) {
  // The first text needs its length of 21 bytes, 10 for "sett = 12" with its newline and 11 for
  // the second line; without it the view would end at the NUL. A CR is accepted only as part of a
  // line's ending, so the doubled one is refused as code 13. The bytes F4 90 80 80 would encode a
  // value above U+10FFFF, the last code point Unicode has.
  const BadFile cases[] = {
      {std::string_view("sett = 12\nhem\0 = 2 in", 21), "line 2: a NUL byte stands in the line"},
      {"sett = 12\x1b[2J", "line 1: a control character (code 27) stands in the line"},
      {"paper = a4\r\rsett = 1", "line 1: a control character (code 13) stands in the line"},
      {"colour 4 = caf\xE9", "line 1: the line is not UTF-8 text"},       // Latin-1
      {"colour 4 = \xC0\xAF", "line 1: the line is not UTF-8 text"},      // overlong "/"
      {"colour 4 = \xED\xA0\x80", "line 1: the line is not UTF-8 text"},  // a surrogate
      {"colour 4 = \xF4\x90\x80\x80", "line 1: the line is not UTF-8 text"},
      {"colour 4 = ab\xE2\x82", "line 1: the line is not UTF-8 text"},  // cut short
      {"\xFF\xFE"
       "s\0e\0t\0t\0",
       "line 1: the line is not UTF-8 text"},  // UTF-16
  };
  for (const BadFile& c : cases) {
    EXPECT_EQ(sheetSettingsOf(c.text).error, c.error);
  }
  const std::string longLine = "colour 4 = " + std::string(2000, 'x');
  EXPECT_EQ(sheetSettingsOf("\n" + longLine).error,
            "line 2: the line is longer than 1000 characters");
  // A name of two-byte characters, cut for the message between whole
  // characters: 6 bytes of "bogus " and 17 of the 30 "ä" make the 40.
  const auto repeated = [](std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
      out += text;
    }
    return out;
  };
  // Here the cut falls exactly at 40 bytes, 6 + 17 x 2. With the extra x in the next check the
  // start takes 7, so 16 characters reach 39 and a seventeenth would end at 41; it is left out
  // whole, since half of it would make the message invalid UTF-8.
  EXPECT_EQ(sheetSettingsOf("\n\nbogus " + repeated("ä", 30) + " = 1").error,
            "line 3: no setting is called 'bogus " + repeated("ä", 17) +
                "...' (see man vortell for the settings)");
  // A cut that would fall inside a character moves before it.
  EXPECT_EQ(sheetSettingsOf("bogus x" + repeated("ä", 30) + " = 1").error,
            "line 1: no setting is called 'bogus x" + repeated("ä", 16) +
                "...' (see man vortell for the settings)");
}

}  // namespace
}  // namespace vortell
