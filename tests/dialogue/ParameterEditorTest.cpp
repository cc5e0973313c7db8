// The editing screens as the weaver sees them: every screen is read back
// from the picture at its prompt, with the keys scripted on a fake platform.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogue/ParameterEditor.h"
#include "support/ExampleDesign.h"
#include "support/FakePlatform.h"
#include "support/ScreenReader.h"

namespace vortell {
namespace {

using test::FakePlatform;

using test::exampleDesign;
using test::expectSameDesign;

// One text row as it should read (trailing blanks dropped) and its colour.
struct Line {
  std::string text;
  // The default matches the colour the Editing constructor sets, so a screen table names a colour
  // only for a row that differs, such as the warning in colour 14.
  int color = 15;
};
using Screen = std::map<int, Line>;

// The palette boxes cover parts of text rows 4 and 5.
const std::set<int> kPaletteRows{4, 5};

// Every row of the picture reads as expected, in its colour; rows not
// named are empty. Rows in skip are not looked at.
void expectScreen(const Framebuffer& pixels, const Screen& expected,
                  const std::set<int>& skip = {}) {
  for (int row = 1; row <= kTextRows; ++row) {
    if (skip.contains(row)) {
      continue;
    }
    // A row missing from the table is still checked: it must hold no text and report colour 0.
    // Stray text left over from an earlier screen therefore fails the test.
    const auto found = expected.find(row);
    const Line line = found == expected.end() ? Line{"", 0} : found->second;
    EXPECT_EQ(test::rowTrimmed(pixels, row), line.text) << "row " << row << " of\n"
                                                        << test::screenDump(pixels);
    // An empty row must read as colour 0 whatever colour its entry carries, so the default of 15
    // in Line does no harm there.
    EXPECT_EQ(test::rowColor(pixels, row), line.text.empty() ? 0 : line.color) << "row " << row;
  }
}

constexpr std::string_view kPaletteNumbers =
    "            1   2    3   4   5    6   7   8    9   10  11   12  13  14  15";

// Both corners belong to the box, which makes it 26 pixels wide and high: box 1 runs from x = 85
// to 110 and box 15 from 575 to 600. Neighbours start 35 pixels apart, which leaves a gap of 9.
test::PixelRect paletteBox(int color) { return {35 * color + 50, 50, 35 * color + 75, 75}; }

// Fifteen 26 by 26 boxes in colours 1 to 15 and nothing else above the
// number row.
void expectPalette(const Framebuffer& pixels) {
  // Three checks together settle the area above the numbers: each box is solid in its colour, that
  // colour has exactly 26 * 26 = 676 pixels there and so occurs nowhere outside its box, and what
  // remains is colour 0.
  const test::PixelRect above = test::textRowsRect(1, 5);
  for (int color = 1; color <= 15; ++color) {
    const auto c = static_cast<std::uint8_t>(color);
    EXPECT_TRUE(test::isFilled(pixels, paletteBox(color), c)) << "box " << color;
    EXPECT_EQ(test::countColor(pixels, c, above), 26 * 26) << "box " << color;
  }
  EXPECT_EQ(test::countColor(pixels, 0, above), above.area() - 15 * 26 * 26);
  EXPECT_EQ(test::rowTrimmed(pixels, 6), kPaletteNumbers);
  EXPECT_EQ(test::rowColor(pixels, 6), 15);
}

// A fresh program for one case: the fake machine, the screen, the console
// and the editor over the example design.
struct Editing {
  // Pictures have to be recorded before the first prompt, since shown() reads them by prompt
  // number. Colour 15 is what expectScreen assumes for rows that name no colour.
  Editing() {
    platform.recordPromptScreens(true);
    screen.select();
    console.setColor(15);
  }

  // Types each answer followed by ENTER.
  void answer(std::initializer_list<std::string_view> lines) {
    // The keys are queued before the editor runs, so a test scripts the whole dialogue ahead. An
    // empty answer is a bare ENTER. keysLeft() being 0 afterwards shows that the editor asked for
    // as many answers as were scripted.
    for (const std::string_view line : lines) {
      platform.type(line);
      platform.type("\r");
    }
  }

  // The picture as it stood when prompt number index (from 0) began.
  const Framebuffer& shown(std::size_t index) const {
    const auto& screens = platform.promptScreens();
    // A missing prompt or a prompt without a picture is reported as a failure, and the blank
    // picture is returned so that the caller still has a valid reference and the remaining checks
    // run.
    if (index >= screens.size() || !screens[index].pixels) {
      ADD_FAILURE() << "no picture at prompt " << index << " of " << screens.size();
      return blank;
    }
    return *screens[index].pixels;
  }
  std::size_t prompts() const { return platform.promptScreens().size(); }
  const Framebuffer& display() const { return screen.pixels(); }

  // The order of these members matters: they are constructed from top to bottom, and the screen,
  // the console and the editor each take references to members above them. They are destroyed in
  // reverse, so nothing outlives what it was built on.
  FakePlatform platform;
  GraphicsScreen screen{platform};
  Console console{screen, platform};
  ParameterEditor editor{console, screen};
  RugDesign design = exampleDesign();
  Framebuffer blank{};
};

// The rows shared by the value and change screens. valueScreen and changeScreen work on a copy and
// fill in row 10; changeScreen also replaces the wording of row 14.
const Screen kKeepOrChangeRows = {
    {12, {"    Hit ENTER to keep"}},
    {13, {"           OR"}},
    {14, {"    Type new value (+ENTER) to change:"}},
};

Screen valueScreen(std::string heading) {
  Screen screen = kKeepOrChangeRows;
  screen[10] = {"    " + std::move(heading)};
  return screen;
}

// Lists are not retyped in place: 99 at this prompt leads on to separate entry screens, hence the
// different row 14.
Screen changeScreen(std::string row10) {
  Screen screen = kKeepOrChangeRows;
  screen[10] = {"    " + std::move(row10)};
  screen[14] = {"    Type 99 (+ENTER) to change:"};
  return screen;
}

const Screen kIncrementScreen = {
    {8, {"    Vortell:"}},
    {10, {"    Increment in strip length (as PERCENT of first strip) is now  .2"}},
    {12, {"      Hit ENTER to keep"}},
    {13, {"           OR"}},
    {14, {"    Type new value (+ENTER) to change:"}},
    {16, {"       ! ! to change to zero increment, type 99 ! !", 14}},
    {20, {"    NOTE: Value of .2 means 2/10 of one percent"}},
};

TEST(ParameterEditorTest, EnterOnEveryScreenKeepsTheDesignAndShowsEachScreenOnce) {
  Editing e;
  // One ENTER per screen: five single values, the segment count, the sizes, the colours and the
  // increment make nine.
  e.answer({"", "", "", "", "", "", "", "", ""});
  e.editor.editDesign(e.design);

  expectSameDesign(e.design, exampleDesign());
  EXPECT_EQ(e.platform.keysLeft(), 0U);
  EXPECT_EQ(e.platform.bells(), 0);
  ASSERT_EQ(e.prompts(), 9U);
  expectScreen(e.shown(0), valueScreen("Width of rug is now 30 inches"));
  expectScreen(e.shown(1), valueScreen("Length of rug is now 48 inches"));
  expectScreen(e.shown(2), valueScreen("Picks per inch is now 10"));
  expectScreen(e.shown(3), valueScreen("Width of unwoven strip is now 1 inches"));
  expectScreen(e.shown(4), valueScreen("Ratio: (first strip length) / (rug width) is now 1.5"));
  expectScreen(e.shown(5), valueScreen("Number of color segments is now  3"));
  expectScreen(e.shown(6), changeScreen("Segment sizes are now  20  30  50"));

  Screen colors = changeScreen("Colors for the 3 segments are now: 1  4  14");
  colors[6] = {std::string(kPaletteNumbers)};
  expectScreen(e.shown(7), colors, kPaletteRows);
  expectPalette(e.shown(7));

  expectScreen(e.shown(8), kIncrementScreen);
  // The increment screen stays up for the picture to clear.
  EXPECT_EQ(test::rowTrimmed(e.display(), 8), "    Vortell:");

  // Colour 14 appears only in the warning line and in palette box 14.
  for (std::size_t i = 0; i < e.prompts(); ++i) {
    // If the pixels of colour 14 in the two permitted places add up to the count for the whole
    // picture, none lie elsewhere. The two checks after it tie the warning to prompt 8, the
    // increment, and the box to prompt 7, the colours.
    const int inWarningRow = test::countColor(e.shown(i), 14, test::textRowsRect(16, 16));
    const int inBox = test::countColor(e.shown(i), 14, paletteBox(14));
    EXPECT_EQ(test::countColor(e.shown(i), 14), inWarningRow + inBox) << "prompt " << i;
    EXPECT_EQ(inWarningRow > 0, i == 8) << "prompt " << i;
    EXPECT_EQ(inBox > 0, i == 7) << "prompt " << i;
  }
}

// A text position counted from 1, so the default (0, 0) lies off the screen and can stand for a
// mark that was not found.
struct Cell {
  int row = 0;
  int column = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Lets a failed comparison of cursor lists print positions as "(14, 40)".
std::ostream& operator<<(std::ostream& out, const Cell& cell) {
  return out << "(" << cell.row << ", " << cell.column << ")";
}

// The cell under the line editor's cursor mark (a full block), if any.
std::optional<Cell> cursorMark(const Framebuffer& pixels) {
  // The cast gives the constant the same type as the character read from the cell. 219 compared as
  // an int would never match where char is signed.
  constexpr char kFullBlock = static_cast<char>(219);
  for (int row = 1; row <= kTextRows; ++row) {
    for (int column = 1; column <= kTextColumns; ++column) {
      if (test::cellChar(pixels, row, column) == kFullBlock) {
        return Cell{row, column};
      }
    }
  }
  return std::nullopt;
}

// Every prompt carries its own trailing blanks, so typing begins where they
// end: the cursor stands there when each prompt waits for its first key.
TEST(ParameterEditorTest, TypingBeginsRightAfterEachPrompt) {
  // Each column is the prompt's visible length plus its trailing blanks plus 1. Row 14 of a value
  // screen has 38 characters and one blank, so typing starts in column 40; "    Size of segment #
  // 1" has 23 characters and four blanks, so it starts in column 28.
  constexpr Cell kValue{14, 40};
  constexpr Cell kChange{14, 33};
  constexpr Cell kSize{16, 28};
  constexpr Cell kReinput{12, 38};
  constexpr Cell kColor{14, 29};
  struct Case {
    std::vector<std::string_view> answers;
    std::vector<Cell> cursors;
  };
  // The second run reaches the remaining prompts: count 2, then sizes 10 and 10, which total 20
  // and bring up the re-input prompt, then 50 and 50, two colours and the increment.
  const Case cases[] = {
      {{"", "", "", "", "", "", "", "", ""},
       {kValue, kValue, kValue, kValue, kValue, kValue, kChange, kChange, kValue}},
      {{"", "", "", "", "", "2", "10", "10", "", "50", "50", "1", "2", ""},
       {kValue, kValue, kValue, kValue, kValue, kValue, kSize, kSize, kReinput, kSize, kSize,
        kColor, kColor, kValue}},
  };
  for (const Case& c : cases) {
    Editing e;
    for (const std::string_view line : c.answers) {
      e.answer({line});
    }
    std::vector<Cell> cursors;
    int lastPrompt = 0;
    e.platform.setWaitKeyHook([&](const FakePlatform& platform) {
      // The hook can run several times during one line input. Comparing the input's number with
      // the last one seen records the cursor only at the first wait, before any typed character
      // has moved it.
      if (platform.lineInputs() == lastPrompt) {
        return;
      }
      lastPrompt = platform.lineInputs();
      // A prompt without a mark is recorded as (0, 0), which matches no expected cell, so it shows
      // up as a difference instead of shortening the list.
      cursors.push_back(cursorMark(*platform.display()).value_or(Cell{}));
    });
    e.editor.editDesign(e.design);
    EXPECT_EQ(cursors, c.cursors);
  }
}

TEST(ParameterEditorTest, ATypedValueReplacesTheFieldUnlessItIsZero) {
  struct Case {
    std::string_view typed;
    float expected;
  };
  // Zero counts as no answer, like a bare ENTER, so this screen cannot set a field to 0. A
  // negative value is taken as it stands.
  for (const Case& c : {Case{"", 30}, Case{"0", 30}, Case{"-2", -2}, Case{"12.5", 12.5F}}) {
    SCOPED_TRACE(c.typed);
    Editing e;
    float width = 30;
    e.answer({c.typed});
    e.editor.editValue("Width of rug is now", "inches", width);
    EXPECT_EQ(width, c.expected);
    EXPECT_FALSE(test::inkBounds(e.display()).has_value()) << "the screen is cleared afterwards";
  }
}

TEST(ParameterEditorTest, ZeroOrTheCurrentCountKeepsTheCountAndShowsTheSizes) {
  for (const std::string_view typed : {"0", "3"}) {
    SCOPED_TRACE(typed);
    Editing e;
    // The two bare ENTERs answer the change prompts for sizes and colours, which follow when the
    // count is kept.
    e.answer({typed, "", ""});
    e.editor.editSegments(e.design);

    expectSameDesign(e.design, exampleDesign());
    ASSERT_EQ(e.prompts(), 3U);
    expectScreen(e.shown(1), changeScreen("Segment sizes are now  20  30  50"));
    EXPECT_EQ(test::rowTrimmed(e.shown(2), 10), "    Colors for the 3 segments are now: 1  4  14");
  }
}

TEST(ParameterEditorTest, AnyNumberButZeroAtTheChangePromptStartsTheEntry) {
  for (const std::string_view typed : {"99", "1", "-5"}) {
    SCOPED_TRACE(typed);
    Editing e;
    // The answers in order: keep the count, open the size entry, three sizes that total 100, open
    // the colour entry, three colours. That makes nine prompts, with the sizes at indexes 2 to 4
    // and the colours at 6 to 8.
    e.answer({"", typed, "50", "30", "20", typed, "2", "3", "5"});
    e.editor.editSegments(e.design);

    RugDesign expected = exampleDesign();
    expected.segmentSizes[1] = 50;
    expected.segmentSizes[2] = 30;
    expected.segmentSizes[3] = 20;
    expected.segmentColors[1] = 2;
    expected.segmentColors[2] = 3;
    expected.segmentColors[3] = 5;
    expectSameDesign(e.design, expected);
    EXPECT_EQ(e.platform.bells(), 0);
    ASSERT_EQ(e.prompts(), 9U);

    expectScreen(e.shown(2),
                 {{10, {"    Enter new segment sizes:"}}, {16, {"    Size of segment # 1"}}});
    expectScreen(e.shown(4),
                 {{10, {"    Enter new segment sizes:"}}, {16, {"    Size of segment # 3"}}});
    // The palette and the kept colours stay while the new ones are typed.
    const Screen colorEntry = {
        {6, {std::string(kPaletteNumbers)}},
        {10, {"    Colors for the 3 segments are now: 1  4  14"}},
        {12, {"    Enter new color numbers:"}},
        {14, {"    Color of segment # 2"}},
    };
    // Prompt 7 asks for the second colour. The first has already been typed as 2, yet row 10 still
    // lists the colours held before the entry, 1, 4 and 14.
    expectScreen(e.shown(7), colorEntry, kPaletteRows);
    expectPalette(e.shown(7));
    EXPECT_FALSE(test::inkBounds(e.display()).has_value()) << "the screen is cleared afterwards";
  }
}

TEST(ParameterEditorTest, ANewCountAsksEverySizeAndColourWithoutAKeepOption) {
  Editing e;
  // A count that differs from the current 3 goes straight to the entry screens: one prompt for the
  // count, two for sizes and two for colours, with no change prompt between them.
  e.answer({"2", "60", "40", "7", "9"});
  e.editor.editSegments(e.design);

  RugDesign expected = exampleDesign();
  expected.segmentCount = 2;
  expected.segmentSizes[1] = 60;
  expected.segmentSizes[2] = 40;
  expected.segmentColors[1] = 7;
  expected.segmentColors[2] = 9;
  expectSameDesign(e.design, expected);  // entry 3 keeps what it held
  EXPECT_EQ(e.platform.keysLeft(), 0U);
  ASSERT_EQ(e.prompts(), 5U);

  expectScreen(e.shown(1),
               {{10, {"    Enter  2  segment sizes:"}}, {16, {"    Size of segment # 1"}}});
  expectScreen(e.shown(2),
               {{10, {"    Enter  2  segment sizes:"}}, {16, {"    Size of segment # 2"}}});
  const Screen colorEntry = {
      {6, {std::string(kPaletteNumbers)}},
      {12, {"    Enter color numbers:"}},
      {14, {"    Color of segment # 1"}},
  };
  expectScreen(e.shown(3), colorEntry, kPaletteRows);
  expectPalette(e.shown(3));
  EXPECT_EQ(test::rowTrimmed(e.shown(4), 14), "    Color of segment # 2");
  EXPECT_FALSE(test::inkBounds(e.display()).has_value()) << "the screen is cleared afterwards";
}

TEST(ParameterEditorTest, SizesMissingTheTotalAreAllAskedForAgain) {
  struct Case {
    SegmentPath path;
    std::string heading;
    std::string error;
  };
  // The path selects both the heading and the error text, and both are compared letter for letter.
  const Case cases[] = {
      {SegmentPath::KeptCount,
       "    Enter new segment sizes:", "         ERROR: Sizes to not toal 100 !"},
      {SegmentPath::NewCount,
       "    Enter  3  segment sizes:", "         ERROR: Sizes to not total 100 !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    Editing e;
    // Their running total lands one step above 100; the other order makes it.
    e.answer({"16.2", "48.4", "35.4", "", "35.4", "48.4", "16.2"});
    e.editor.enterSizes(e.design, c.path);

    EXPECT_EQ(e.design.segmentSizes[1], 35.4F);
    EXPECT_EQ(e.design.segmentSizes[2], 48.4F);
    EXPECT_EQ(e.design.segmentSizes[3], 16.2F);
    EXPECT_EQ(e.platform.bells(), 1);
    EXPECT_EQ(e.platform.keysLeft(), 0U);
    ASSERT_EQ(e.prompts(), 7U);
    expectScreen(e.shown(3), {{10, {c.error}}, {12, {"         Hit ENTER to re-input sizes"}}});
    // After the error the entry starts over at segment 1 with the same heading, so the seven
    // prompts are three sizes, the ENTER to go on, and three sizes.
    expectScreen(e.shown(4), {{10, {c.heading}}, {16, {"    Size of segment # 1"}}});
  }
}

TEST(ParameterEditorTest, TheIncrementScreenTurns99IntoZero) {
  struct Case {
    float fromFile;
    std::string_view typed;
    float expected;
  };
  // The test for 99 applies to the value left after the prompt, not just to what was typed: 99
  // from the file becomes 0 on a bare ENTER, but typing 5 over it gives 5. As 0 means keep, 99 is
  // the way to ask for no increment.
  const Case cases[] = {
      {.2F, "99", 0}, {.2F, "", .2F}, {.2F, "0", .2F}, {.2F, "-1", -1}, {99, "", 0}, {99, "5", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fromFile << " then '" << c.typed << "'");
    Editing e;
    e.design.increment = c.fromFile;
    e.answer({c.typed});
    e.editor.editIncrement(e.design);
    EXPECT_EQ(e.design.increment, c.expected);
  }
}

TEST(ParameterEditorTest, ACountThatIsNoWholeNumberFrom1To500IsRefused) {
  // One value below the range, one fraction and one just above the range. Zero is absent because
  // it keeps the current count.
  for (const std::string_view typed : {"-1", "2.5", "501"}) {
    SCOPED_TRACE(typed);
    Editing e;
    // The first ENTER answers the repeated count prompt and keeps 3; the other two keep the sizes
    // and the colours.
    e.answer({typed, "", "", ""});
    e.editor.editSegments(e.design);

    expectSameDesign(e.design, exampleDesign());
    EXPECT_EQ(e.platform.bells(), 1);
    EXPECT_EQ(e.platform.keysLeft(), 0U);
    ASSERT_EQ(e.prompts(), 4U);
    // A refusal shows the same screen again with the current count, 3, not the refused number, and
    // adds the reason in row 16.
    Screen again = valueScreen("Number of color segments is now  3");
    again[16] = {"    Number of color segments must be a whole number from 1 to 500"};
    expectScreen(e.shown(1), again);
    EXPECT_EQ(test::rowTrimmed(e.shown(2), 10), "    Segment sizes are now  20  30  50");
  }
}

TEST(ParameterEditorTest, CountsOf1And500AreTaken) {
  for (const int count : {1, 500}) {
    SCOPED_TRACE(count);
    Editing e;
    // With a count of 500 there are 1001 prompts: the count, 500 sizes and 500 colours. No picture
    // is looked at here, so none need be kept.
    e.platform.recordPromptScreens(false);
    e.platform.type(std::to_string(count) + "\r");
    e.answer({"100"});  // the first size, the others empty
    // An empty answer to a size prompt enters 0 instead of keeping the old size, so the total
    // stays at the 100 typed first. Were the example's 30 and 50 kept, the total would miss 100
    // and the bell would ring.
    for (int i = 2; i <= count; ++i) {
      e.answer({""});
    }
    for (int i = 1; i <= count; ++i) {
      e.answer({"6"});
    }
    e.editor.editSegments(e.design);

    EXPECT_EQ(e.design.segmentCount, static_cast<float>(count));
    EXPECT_EQ(e.design.segmentSizes[1], 100);
    // With a count of 1 the last entry is also the first, so it holds the 100. With 500 it is one
    // of the empty answers. This also checks that index 500 is usable, as the arrays are filled
    // from index 1.
    EXPECT_EQ(e.design.segmentSizes[count], count == 1 ? 100 : 0);
    EXPECT_EQ(e.design.segmentColors[count], 6);
    EXPECT_EQ(e.platform.bells(), 0);
    EXPECT_EQ(e.platform.keysLeft(), 0U);
  }
}

}  // namespace
}  // namespace vortell
