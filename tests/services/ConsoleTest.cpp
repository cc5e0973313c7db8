/*
 * Checks how the console places text on a grid of 80 columns and 30 rows, and how its number
 * prompt accepts, refuses or breaks off a line. Tests on the picture start from a fresh OnPicture,
 * drive its console, and read the result back from the framebuffer, the cursor position and the
 * fake platform's counters. Prompt tests queue their keys before calling inputNumber, which goes
 * on asking until a line is accepted or an exception ends it. Two rules run through the expected
 * numbers: column 81 means a full row whose wrap is still pending, and a scroll moves rows 1 to 29
 * while row 30 stays.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/Console.h"
#include "services/FatalError.h"
#include "services/GraphicsScreen.h"
#include "services/NumberText.h"
#include "services/ProgramExit.h"
#include "support/FakePlatform.h"
#include "support/ScreenReader.h"

namespace vortell {
namespace {

using test::FakePlatform;
using test::rowTrimmed;

// The prompt is 35 characters long, its last one a blank. The tests count on this: 45 typed
// characters fill the row exactly, and a row showing just the prompt reads back without the final
// blank.
constexpr const char* kPrompt = "Type new value (+ENTER) to change: ";

// What a row reads as when it holds text: without trailing blanks.
std::string trimmed(std::string text) {
  // For a text of blanks alone, or an empty one, find_last_not_of gives npos; adding 1 wraps it to
  // 0, so the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A console on the selected graphics screen.
struct OnPicture {
  // The order of these members matters: the screen refers to the platform and the console to both,
  // so each must be built after the ones it uses.
  FakePlatform platform;
  GraphicsScreen screen{platform};
  Console console{screen, platform};
  // Without select() the console would write to the platform's text screen and the framebuffer
  // checks would see nothing of it.
  OnPicture() { screen.select(); }
  const Framebuffer& pixels() const { return screen.pixels(); }
  std::string row(int r) const { return rowTrimmed(pixels(), r); }
  // Paints text row r with a box of the colour, as the picture would.
  void paintRow(int r, std::int16_t color) {
    screen.draw({0, static_cast<float>((r - 1) * 16)}, {639, static_cast<float>(r * 16 - 1)}, color,
                kSolidLine, ShapeKind::FilledBox);
  }
};

// --- Printing: the fit check, the pending wrap and wrapping.

struct FitCase {
  const char* name;
  int startColumn;  // 81: after 80 characters, with the wrap pending
  std::string text;
  std::optional<float> number;  // printed instead of text when set
  int firstRow, firstColumn;    // where the item's first character lands
  int endRow, endColumn;        // the cursor afterwards
};

class FitCheck : public ::testing::TestWithParam<FitCase> {};

// Puts the cursor at the start column, prints one item and checks where its first character and
// the cursor end up. Column 81 is reached by writing 80 characters, because moveTo refuses it.
TEST_P(FitCheck, ItemLandsWhereItFits) {
  const FitCase& c = GetParam();
  OnPicture s;
  if (c.startColumn == 81) {
    s.console.writeText(std::string(80, '-'));
  } else {
    s.console.moveTo(1, c.startColumn);
  }
  ASSERT_EQ(s.console.column(), c.startColumn);
  if (c.number) {
    s.console.writeNumber(*c.number);
  } else {
    s.console.writeText(c.text);
  }
  // The expected characters of a number come from NumberText, so the blanks around its digits
  // count as part of the item. The column is counted from 1 and the string index from 0, hence the
  // subtraction below.
  const std::string item = c.number ? std::string(NumberText::printed(*c.number).view()) : c.text;
  if (!item.empty()) {
    EXPECT_EQ(test::rowText(s.pixels(), c.firstRow)[c.firstColumn - 1], item[0])
        << test::screenDump(s.pixels());
  }
  EXPECT_EQ(s.console.row(), c.endRow);
  EXPECT_EQ(s.console.column(), c.endColumn);
}

// 123 prints as five characters, a blank on either side. From column 77 it would need column 81,
// so it moves to row 2 and leaves the cursor in column 6; from column 76 it ends in column 80 and
// the wrap stays pending. A hundred characters from column 1 fit no row, so they are split: 80 in
// row 1, 20 in row 2, cursor in column 21.
INSTANTIATE_TEST_SUITE_P(
    Console, FitCheck,
    ::testing::Values(
        FitCase{"NumberTooLongForColumn77", 77, "", 123.0F, 2, 1, 2, 6},
        FitCase{"NumberFitsFromColumn76", 76, "", 123.0F, 1, 76, 1, 81},
        FitCase{"LongTextFromColumn1IsNotMoved", 1, std::string(100, 'x'), std::nullopt, 1, 1, 2,
                21},
        FitCase{"TenCharactersFromColumn75MoveOn", 75, "0123456789", std::nullopt, 2, 1, 2, 11},
        FitCase{"SixCharactersFromColumn75Fit", 75, "012345", std::nullopt, 1, 75, 1, 81},
        FitCase{"EmptyTextAlwaysFits", 81, "", std::nullopt, 1, 81, 1, 81},
        FitCase{"PendingWrapMovesTheNextItem", 81, "x", std::nullopt, 2, 1, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The line end uses up the pending wrap instead of adding to it. If both counted, "b" would land
// in row 3 and leave row 2 empty.
TEST(Console, TextEndingInColumn80ThenLineEndGoesToTheVeryNextRow) {
  OnPicture s;
  s.console.writeText(std::string(80, 'a'), true);
  s.console.writeText("b");
  EXPECT_EQ(s.row(1), std::string(80, 'a'));
  EXPECT_EQ(s.row(2), "b");
  EXPECT_EQ(s.row(3), "");
}

// No text here carries a blank of its own at the joins: both blanks around 60 come from the
// printed number. A negative number has its minus sign where the leading blank would be.
TEST(Console, ItemsJoinWithTheBlanksOfPrintedNumbers) {
  OnPicture s;
  s.console.writeText("Width of rug is now");
  s.console.writeNumber(60);
  s.console.writeText("inches", true);
  s.console.writeNumber(-2, true);
  EXPECT_EQ(s.row(1), "Width of rug is now 60 inches");
  EXPECT_EQ(s.row(2), "-2");
  EXPECT_EQ(s.console.row(), 3);
  EXPECT_EQ(s.console.column(), 1);
}

// --- Line ends and scrolling.

struct LineEndCase {
  int fromRow;
  int toRow;
  bool scrolls;
};

class LineEnds : public ::testing::TestWithParam<LineEndCase> {};

// Row 2 is painted in colour 4 so that a scroll can be followed in the picture as well as in the
// text. From rows 1 and 28 the cursor just moves down; from 29 and from 30 it ends in row 29 with
// one scroll. Starting in column 7 shows that the line end also returns to column 1.
TEST_P(LineEnds, MoveDownAndScrollRowsOneTo29) {
  const LineEndCase& c = GetParam();
  OnPicture s;
  s.console.writeText("first");
  s.paintRow(2, 4);
  s.console.moveTo(30, 1);
  s.console.writeText("thirty");
  s.console.moveTo(c.fromRow, 7);
  s.console.lineEnd();
  EXPECT_EQ(s.console.row(), c.toRow);
  EXPECT_EQ(s.console.column(), 1);
  const auto& px = s.pixels();
  if (c.scrolls) {
    // Row 2's picture now fills row 1; row 29 is blank; row 30 stays.
    EXPECT_TRUE(test::isFilled(px, test::textRowsRect(1, 1), 4));
    EXPECT_EQ(test::countColor(px, 4, test::textRowsRect(2, 29)), 0);
    EXPECT_EQ(s.row(29), "");
  } else {
    EXPECT_EQ(s.row(1), "first");
    EXPECT_TRUE(test::isFilled(px, test::textRowsRect(2, 2), 4));
  }
  EXPECT_EQ(s.row(30), "thirty");
}

INSTANTIATE_TEST_SUITE_P(Console, LineEnds,
                         ::testing::Values(LineEndCase{1, 2, false}, LineEndCase{28, 29, false},
                                           LineEndCase{29, 29, true}, LineEndCase{30, 29, true}));

TEST(Console, ScrollMovesTextAndPictureUpOneRow) {
  OnPicture s;
  for (int r = 1; r <= 29; ++r) {
    s.console.moveTo(r, 1);
    s.console.writeText("row " + std::to_string(r));
  }
  // Painted after the text, so the box covers "row 15"; the scroll must carry it to row 14.
  s.paintRow(15, 2);
  s.console.writeText(std::string(80, 'z'));  // does not fit behind "row 29": scrolls
  EXPECT_EQ(s.row(1), "row 2");
  EXPECT_EQ(s.row(13), "row 14");
  EXPECT_TRUE(test::isFilled(s.pixels(), test::textRowsRect(14, 14), 2));
  // One text row is 640 by 16 pixels, so this exact count also rules out a second copy of the box
  // left behind in row 15.
  EXPECT_EQ(test::countColor(s.pixels(), 2), 640 * 16);
  EXPECT_EQ(s.row(28), "row 29");
  EXPECT_EQ(s.row(29), std::string(80, 'z'));
  // The 80 characters fill row 29 and leave the wrap pending. A second scroll at this point would
  // have moved them to row 28.
  EXPECT_EQ(s.console.row(), 29);
  EXPECT_EQ(s.console.column(), 81);
}

TEST(Console, LineEndWritesNothingIntoTheRowsItPasses) {
  OnPicture s;
  s.paintRow(2, 5);
  s.console.lineEnd();
  s.console.lineEnd();
  EXPECT_TRUE(test::isFilled(s.pixels(), test::textRowsRect(2, 2), 5));
}

// --- Positions, colours and clearing.

struct PositionCase {
  int row;
  int column;
  bool legal;
};

// moveTo takes rows 1 to 30 and columns 1 to 80. The pending position 81 comes about by writing
// and cannot be asked for.
class Positions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(Positions, OutsideTheGridIsAnIllegalFunctionCall) {
  const PositionCase& c = GetParam();
  OnPicture s;
  if (c.legal) {
    s.console.moveTo(c.row, c.column);
    EXPECT_EQ(s.console.row(), c.row);
    EXPECT_EQ(s.console.column(), c.column);
    return;
  }
  try {
    s.console.moveTo(c.row, c.column);
    FAIL() << "no error";
  } catch (const FatalError& e) {
    EXPECT_EQ(errorMessage(e.code()), "Illegal function call");
  }
}

INSTANTIATE_TEST_SUITE_P(Console, Positions,
                         ::testing::Values(PositionCase{30, 1, true}, PositionCase{1, 80, true},
                                           PositionCase{30, 80, true}, PositionCase{0, 1, false},
                                           PositionCase{31, 1, false}, PositionCase{1, 0, false},
                                           PositionCase{1, 81, false},
                                           PositionCase{-5, -5, false}));

TEST(Console, ColoursOutside0To15AreIllegal) {
  OnPicture s;
  for (int color : {-1, 16, 255}) {
    try {
      s.console.setColor(color);
      ADD_FAILURE() << color << " accepted";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.code(), ErrorCode::IllegalFunctionCall) << color;
    }
  }
  // A refused colour must leave the foreground as it was; 15 is the colour in force after
  // select().
  EXPECT_EQ(s.screen.foreground(), 15);
}

// Console and screen share one foreground: a colour set through the console is the one that
// drawing with kForegroundColor picks up.
TEST(Console, TextColourIsTheDrawingForeground) {
  OnPicture s;
  s.console.setColor(9);
  EXPECT_EQ(s.screen.foreground(), 9);
  s.screen.draw({0, 100}, {10, 100}, kForegroundColor, kSolidLine, ShapeKind::Line);
  EXPECT_TRUE(test::isFilled(s.pixels(), {0, 100, 10, 100}, 9));
}

// The number takes three cells, blank, digit, blank, and each is overwritten in full, so none of
// colour 4 shows through. The fourth cell was not printed on and keeps the box.
TEST(Console, PrintingOverThePictureBlanksWholeCells) {
  OnPicture s;
  s.paintRow(1, 4);
  s.console.setColor(14);
  s.console.writeNumber(5);
  EXPECT_EQ(s.row(1).substr(0, 3), " 5 ");
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(test::countColor(s.pixels(), 4, test::cellRect(1, c)), 0) << c;
  }
  EXPECT_EQ(test::cellColor(s.pixels(), 1, 2), 14);
  EXPECT_TRUE(test::isFilled(s.pixels(), test::cellRect(1, 4), 4));
}

TEST(Console, ColourZeroPrintsInvisibleGlyphsThatStillBlankTheirCells) {
  OnPicture s;
  s.paintRow(1, 4);
  s.console.setColor(0);
  s.console.writeText("ab");
  // Two cells of 8 by 16 pixels make 256, so every pixel of both must have become colour 0, glyph
  // and background alike.
  EXPECT_EQ(test::countColor(s.pixels(), 0, {0, 0, 15, 15}), 256);
}

// Row 30 is painted because a scroll leaves it alone, whereas a clear must empty it too. The
// cursor returns to the top left and the drawing point to the middle of the screen, while the
// colour set before stays.
TEST(Console, ClearEmptiesTheScreenAndKeepsTheColour) {
  OnPicture s;
  s.console.setColor(3);
  s.paintRow(30, 6);
  s.console.moveTo(12, 40);
  s.console.writeText("text");
  s.console.clear();
  EXPECT_EQ(test::inkBounds(s.pixels()), std::nullopt);
  EXPECT_EQ(s.console.row(), 1);
  EXPECT_EQ(s.console.column(), 1);
  EXPECT_EQ(s.screen.foreground(), 3);
  EXPECT_EQ(s.screen.currentPoint(), (PixelPoint{320, 240}));
}

// The console's own ways of drawing: text on any row and a scroll; a clear
// after either leaves nothing.
TEST(Console, ClearAfterTextAndScrollLeavesNoInk) {
  OnPicture s;
  s.console.moveTo(29, 1);
  s.console.writeText(std::string(80, 'a') + "b");  // scrolls
  s.console.clear();
  EXPECT_EQ(test::inkBounds(s.pixels()), std::nullopt) << "after a scroll";
  s.console.moveTo(2, 79);
  // Three characters do not fit in columns 79 and 80, so the text moves on to row 3 as a whole
  // before the clear.
  s.console.writeText("xyz");
  s.console.clear();
  EXPECT_EQ(test::inkBounds(s.pixels()), std::nullopt) << "after a wrapped text";
}

TEST(Console, BeepRingsTheBellAndDrawsNothing) {
  OnPicture s;
  s.console.moveTo(4, 4);
  s.console.beep();
  EXPECT_EQ(s.platform.bells(), 1);
  EXPECT_EQ(s.console.row(), 4);
  EXPECT_EQ(s.console.column(), 4);
  EXPECT_EQ(test::inkBounds(s.pixels()), std::nullopt);
}

// The same ten characters that writeText would move to the next row are split here, six in columns
// 75 to 80 and four below. The console's colour 0 is not used either: the text appears in colour
// 15.
TEST(Console, PlainTextHasNoFitCheckAndStaysReadable) {
  OnPicture s;
  s.console.setColor(0);
  s.console.moveTo(1, 75);
  s.console.writePlain("0123456789");
  EXPECT_EQ(s.row(1), std::string(74, ' ') + "012345");
  EXPECT_EQ(s.row(2), "6789");
  EXPECT_EQ(test::cellColor(s.pixels(), 2, 1), 15);
}

// Eleven characters fit in columns 70 to 80 of row 30. The wrap from there scrolls and goes to row
// 29, as a line end does, so the rest of the sentence stands above its beginning.
TEST(Console, PlainTextOnTheBottomRowStaysOnTheScreen) {
  OnPicture s;
  s.console.moveTo(30, 70);
  s.console.writePlain("Hit any key to return to system");
  EXPECT_EQ(s.row(30).substr(69), "Hit any key");
  EXPECT_EQ(s.row(29), " to return to system");
  EXPECT_EQ(s.console.row(), 29);
}

// --- The start-up text screen.

TEST(Console, BeforeSelectTheTextScreenIsUsed) {
  FakePlatform platform;
  GraphicsScreen screen(platform);
  Console console(screen, platform);
  console.clear();
  console.beep();
  console.writeText("Segments do not total 100:  correct input file (vortell.txt)", true);
  console.writeText(std::string(75, 'a'));
  console.writeText("0123456789");  // does not fit: a line end first
  EXPECT_EQ(platform.textClears(), 1);
  EXPECT_EQ(platform.bells(), 1);
  // The line end caused by the fit check is sent as a carriage return and line feed, just like a
  // requested one. The cursor is counted here as well: two line ends lead to row 3, and ten
  // characters to column 11.
  EXPECT_EQ(platform.textScreen(),
            "Segments do not total 100:  correct input file (vortell.txt)\r\n" +
                std::string(75, 'a') + "\r\n0123456789");
  EXPECT_EQ(console.row(), 3);
  EXPECT_EQ(console.column(), 11);
}

// The text screen leaves the cursor in row 2, column 2. Selecting the picture must drop that
// position, or "after" would not begin in row 1, column 1.
TEST(Console, SelectingThePictureStartsTheCursorAtTheTopLeft) {
  FakePlatform platform;
  GraphicsScreen screen(platform);
  Console console(screen, platform);
  console.writeText("before", true);
  console.writeText("x");
  screen.select();
  console.writeText("after");
  EXPECT_EQ(rowTrimmed(screen.pixels(), 1), "after");
  EXPECT_EQ(console.row(), 1);
  EXPECT_EQ(console.column(), 6);
}

// --- Prompts: what is accepted, what is refused, and where the rows go.

struct EntryCase {
  const char* name;
  std::string typed;
  std::optional<float> accepted;  // nullopt: refused
  const char* message;            // shown before "Redo from start", or nullptr
};

class Entries : public ::testing::TestWithParam<EntryCase> {};

// Types one line at the prompt in row 14 and checks what became of it. Row 15 is painted
// beforehand so that any writing into it would show. The spare answer 9 is read just when the
// first line is refused, which the number of line inputs confirms.
TEST_P(Entries, AreAcceptedOrRefused) {
  const EntryCase& c = GetParam();
  OnPicture s;
  s.paintRow(15, 1);
  s.console.moveTo(14, 1);
  s.platform.type(c.typed + "\r");
  s.platform.type("9\r");  // the answer to a repeated prompt
  const float value = s.console.inputNumber(kPrompt);
  EXPECT_EQ(s.row(14), trimmed(kPrompt + c.typed)) << test::screenDump(s.pixels());
  // The row below the typed line is passed over, never written.
  EXPECT_TRUE(test::isFilled(s.pixels(), test::textRowsRect(15, 15), 1));
  if (c.accepted) {
    EXPECT_EQ(value, *c.accepted);
    EXPECT_EQ(s.console.row(), 15);
    EXPECT_EQ(s.console.column(), 1);
    EXPECT_EQ(s.platform.lineInputs(), 1);
    return;
  }
  // Enter leads to row 15 and one more line end to row 16, where the message or "Redo from start"
  // appears. With "Overflow" the rows are 16, 17 and 18 for message, redo and new prompt; without
  // a message they are 16 and 17.
  int r = 16;
  if (c.message != nullptr) {
    EXPECT_EQ(s.row(r++), c.message);
  }
  EXPECT_EQ(s.row(r++), "Redo from start");
  EXPECT_EQ(s.row(r), std::string(kPrompt) + "9") << test::screenDump(s.pixels());
  EXPECT_EQ(value, 9.0F);
  EXPECT_EQ(s.console.row(), r + 1);
  EXPECT_EQ(s.platform.lineInputs(), 2);
}

// Blanks are dropped before the number is read, so "1 2" is 12 and a line of blanks counts as
// empty, which is 0. Text that is no single number gets "Redo from start" alone, while a value too
// large for its type is named first.
INSTANTIATE_TEST_SUITE_P(
    Console, Entries,
    ::testing::Values(
        EntryCase{"EmptyLineIsZero", "", 0.0F, nullptr},
        EntryCase{"BlanksAreZero", "    ", 0.0F, nullptr},
        EntryCase{"Number", "36", 36.0F, nullptr},
        EntryCase{"BlanksInsideAreIgnored", "1 2", 12.0F, nullptr},
        EntryCase{"BlanksAround", "  7  ", 7.0F, nullptr},
        EntryCase{"Negative", "-1", -1.0F, nullptr},
        EntryCase{"IntegerSuffix", "5%", 5.0F, nullptr},
        EntryCase{"Letters", "abc", std::nullopt, nullptr},
        EntryCase{"TrailingLetters", "12abc", std::nullopt, nullptr},
        EntryCase{"TwoNumbersWithComma", "1,2", std::nullopt, nullptr},
        EntryCase{"TrailingWord", "1 2 x", std::nullopt, nullptr},
        EntryCase{"TooLarge", "1E39", std::nullopt, "Overflow"},
        EntryCase{"IntegerSuffixTooLarge", "70000%", std::nullopt, "Type mismatch"},
        // The suffix is judged before the value is narrowed.
        EntryCase{"UnsuitedSuffixBeyondTheSingleRange", "3E60@", std::nullopt, "Type mismatch"},
        // 35 + 45 characters end in column 80: the wrap stays
        // pending, and Enter's line end goes to the very next row.
        EntryCase{"LineEndingInColumn80", std::string(45, '0'), 0.0F, nullptr},
        EntryCase{"RefusedLineEndingInColumn80", std::string(45, 'x'), std::nullopt, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// Each snapshot shows the screen as a line begins to be read, before its keys. The second prompt
// stands three rows below the first, at 17, and the third four rows below that, at 21, since
// "Overflow" takes a row of its own.
TEST(Console, RepeatedPromptIsShownAnewEachTime) {
  OnPicture s;
  s.platform.recordPromptScreens(true);
  s.console.moveTo(14, 1);
  s.platform.type("abc\r1E39\r4\r");
  EXPECT_EQ(s.console.inputNumber(kPrompt), 4.0F);
  const auto& shots = s.platform.promptScreens();
  ASSERT_EQ(shots.size(), 3U);
  EXPECT_EQ(rowTrimmed(*shots[0].pixels, 14), trimmed(kPrompt));
  EXPECT_EQ(rowTrimmed(*shots[0].pixels, 15), "");
  EXPECT_EQ(rowTrimmed(*shots[1].pixels, 16), "Redo from start");
  EXPECT_EQ(rowTrimmed(*shots[1].pixels, 17), trimmed(kPrompt));
  EXPECT_EQ(rowTrimmed(*shots[2].pixels, 19), "Overflow");
  EXPECT_EQ(rowTrimmed(*shots[2].pixels, 20), "Redo from start");
  EXPECT_EQ(rowTrimmed(*shots[2].pixels, 21), trimmed(kPrompt));
}

// With a fit check the whole prompt would move to row 4. Instead its first 11 characters fill
// columns 70 to 80, and the other 24 go to row 4 with the answer behind them.
TEST(Console, PromptIsPrintedWithoutFitCheck) {
  OnPicture s;
  s.console.moveTo(3, 70);
  s.platform.type("5\r");
  EXPECT_EQ(s.console.inputNumber(kPrompt), 5.0F);
  EXPECT_EQ(s.row(3).substr(69), std::string(kPrompt).substr(0, 11));
  EXPECT_EQ(s.row(4), std::string(kPrompt).substr(11) + "5");
}

TEST(Console, PromptsAtTheBottomScrollTheView) {
  OnPicture s;
  s.console.writeText("top");
  s.console.moveTo(29, 1);
  s.platform.type("x\r2\r");
  EXPECT_EQ(s.console.inputNumber(kPrompt), 2.0F);
  // Each Enter and both line ends around "Redo from start" scroll once.
  EXPECT_EQ(s.row(25), std::string(kPrompt) + "x");
  EXPECT_EQ(s.row(26), "");
  EXPECT_EQ(s.row(27), "Redo from start");
  EXPECT_EQ(s.row(28), std::string(kPrompt) + "2");
  EXPECT_EQ(s.row(29), "");
  // "top" stood in row 1 and left the screen with the first of the four scrolls.
  EXPECT_EQ(s.row(1), "");
  EXPECT_EQ(s.console.row(), 29);
}

// The prompt's 35 characters and 45 typed ones fill row 29 to column 80. As long as nothing
// follows, the wrap stays pending and the row above must still be in place.
TEST(Console, ALineFillingTheBottomRowScrollsOnlyWhenSomethingMoreIsWritten) {
  OnPicture s;
  s.console.moveTo(28, 1);
  s.console.writeText("above");
  s.console.moveTo(29, 1);
  const std::string full = std::string(kPrompt) + std::string(45, 'x');
  int waits = 0;
  std::string rowsWhileFull;
  // The hook runs at each wait for a key. The first wait comes before any character, so the 46th
  // finds all 45 on the screen and Enter not yet read. The count runs on into the second prompt,
  // so the rows are noted just once.
  s.platform.setWaitKeyHook([&](const FakePlatform&) {
    if (++waits == 46) {  // behind the 45th character
      rowsWhileFull = s.row(28) + "|" + s.row(29);
    }
  });
  s.platform.type(std::string(45, 'x') + "\r2\r");
  EXPECT_EQ(s.console.inputNumber(kPrompt), 2.0F);
  EXPECT_EQ(rowsWhileFull, "above|" + full);
  // Four scrolls, as for a short line: Enter, the two line ends around
  // "Redo from start" and the second Enter.
  EXPECT_EQ(s.row(24), "above");
  EXPECT_EQ(s.row(25), full);
  EXPECT_EQ(s.row(26), "");
  EXPECT_EQ(s.row(27), "Redo from start");
  EXPECT_EQ(s.row(28), std::string(kPrompt) + "2");
}

// --- How a prompt ends the program.

TEST(Console, BreakShowsBreakBehindTheTypedTextAndEnds) {
  // All four key sequences leave "12" on the line but with the cursor in different places.
  // "*Break*" must follow the end of the text even when the cursor stands on its first or second
  // character, and in insert mode.
  const std::vector<std::pair<const char*, std::vector<Key>>> cases = {
      {"CtrlC", {Key::character('1'), Key::character('2'), Key::character(3)}},
      {"BreakKey", {Key::character('1'), Key::character('2'), Key::of(SpecialKey::Break)}},
      {"CursorMovedLeft",
       {Key::character('1'), Key::character('2'), Key::of(SpecialKey::Home), Key::character(3)}},
      {"InInsertMode",
       {Key::character('2'), Key::of(SpecialKey::Home), Key::of(SpecialKey::Insert),
        Key::character('1'), Key::character(3)}},
  };
  for (const auto& [name, keys] : cases) {
    SCOPED_TRACE(name);
    OnPicture s;
    s.console.moveTo(26, 1);
    for (const Key& k : keys) s.platform.push(k);
    s.platform.type("5\r");  // typed ahead, never read
    try {
      s.console.inputNumber(kPrompt);
      ADD_FAILURE() << "no end";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.kind, EndKind::Break);
    }
    EXPECT_EQ(s.row(26), std::string(kPrompt) + "12*Break*");
    // The 5 and Enter behind the break are gone through a single discard, not by being read as an
    // answer.
    EXPECT_EQ(s.platform.keysLeft(), 0U);
    EXPECT_EQ(s.platform.typeAheadDiscards(), 1);
  }
}

// Two characters of prompt and 78 typed ones make a full row with the wrap pending, so "*Break*"
// has no room behind them and starts the next row.
TEST(Console, BreakAfterALineThatFillsItsRowGoesOnOnTheNext) {
  OnPicture s;
  s.console.moveTo(5, 1);
  s.platform.type(std::string(78, '0'));
  s.platform.push(Key::character(3));
  EXPECT_THROW(s.console.inputNumber("? "), ProgramEnd);
  EXPECT_EQ(s.row(5), "? " + std::string(78, '0'));
  EXPECT_EQ(s.row(6), "*Break*");
}

// The keys run out without an Enter. The 12 typed so far is not taken as an answer; the prompt
// raises an error instead of waiting on.
TEST(Console, EndOfRedirectedInputIsInputPastEndOfFile) {
  OnPicture s;
  s.platform.type("12");
  try {
    s.console.inputNumber(kPrompt);
    FAIL() << "no error";
  } catch (const FatalError& e) {
    EXPECT_EQ(errorMessage(e.code()), "Input past end of file");
  }
}

// The close request arrives among the keys, in the middle of a line. It ends the prompt with its
// own kind, so a caller can tell it from a break, and the 1 already typed is not returned.
TEST(Console, CloseRequestEndsTheProgram) {
  OnPicture s;
  s.platform.type("1");
  s.platform.push(Key::close());
  try {
    s.console.inputNumber(kPrompt);
    FAIL() << "no end";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.kind, EndKind::Close);
  }
}

}  // namespace
}  // namespace vortell
