/*
 * Tests line editing on two levels. First a LineEditor gets keys alone, and its outcome, text,
 * cursor, insert mode and damage are checked. Then a Console reads numbers from keys queued on a
 * fake platform, and the screen is read back, both at the end and, through a hook, at each wait
 * for a key. Keys must be queued before the input call, because that call consumes them until
 * Enter. The damage joins the levels: it tells which cells of the line need drawing again,
 * including those that a shorter line sets free.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "services/Console.h"
#include "services/FatalError.h"
#include "services/GraphicsScreen.h"
#include "services/LineEditor.h"
#include "support/FakePlatform.h"
#include "support/ScreenReader.h"

namespace vortell {
namespace {

using test::FakePlatform;
using test::rowTrimmed;
using KeyPart = std::variant<const char*, SpecialKey, Key>;

// Keys from typed text (one key per byte) and special keys.
std::vector<Key> keys(std::initializer_list<KeyPart> parts) {
  std::vector<Key> list;
  for (const KeyPart& part : parts) {
    if (const auto* text = std::get_if<const char*>(&part)) {
      // The text ends at its first zero byte, so character 0 cannot be written this way and has to
      // be passed as a Key.
      for (const char* c = *text; *c != '\0'; ++c) {
        // The cast keeps bytes from 0x80 up positive where char is signed.
        list.push_back(Key::character(static_cast<std::uint8_t>(*c)));
      }
    } else if (const auto* special = std::get_if<SpecialKey>(&part)) {
      list.push_back(Key::of(*special));
    } else {
      list.push_back(std::get<Key>(part));
    }
  }
  return list;
}

// --- The editing keys, on the line alone.

struct EditCase {
  const char* name;
  std::vector<Key> keys;
  std::string text;
  // Counted from 0; it equals the length of the text when the cursor stands behind the line.
  std::size_t cursor;
  bool insert;
};

class Editing : public ::testing::TestWithParam<EditCase> {};

TEST_P(Editing, KeysChangeLineAndCursor) {
  const EditCase& c = GetParam();
  LineEditor editor;
  // Every key in these cases must be accepted. Keys that beep or end the line have tests of their
  // own.
  for (const Key& k : c.keys) EXPECT_EQ(editor.apply(k), EditOutcome::Editing);
  EXPECT_EQ(editor.text(), c.text);
  EXPECT_EQ(editor.cursor(), c.cursor);
  EXPECT_EQ(editor.insertMode(), c.insert);
}

using SK = SpecialKey;

// Moves, Esc and even the ignored Ctrl+J end insert mode, while typing, Backspace and Tab keep it.
// In BackspaceKeepsInsert the cursor is at 2 in "abcd"; Backspace removes the b and leaves it at
// 1, and x goes in there, giving "axcd" with the cursor at 2. In "12 abc,de" words start at 0, 3
// and 7, as both the blank and the comma separate them; going right from the last word leads to
// the end at 9. Tab fills with blanks up to the next multiple of eight, over the old text or, in
// insert mode, before it.
INSTANTIATE_TEST_SUITE_P(
    LineEditor, Editing,
    ::testing::Values(
        EditCase{"Typing", keys({"abc"}), "abc", 3, false},
        EditCase{"OverwriteReplaces", keys({"abc", SK::Home, "x"}), "xbc", 1, false},
        EditCase{"InsertMovesTheRestRight", keys({"abc", SK::Home, SK::Insert, "x"}), "xabc", 1,
                 true},
        EditCase{"CtrlRSwitchesInsertToo", keys({"abc\x0B\x12x"}), "xabc", 1, true},
        EditCase{"InsSwitchesBack", keys({"abc", SK::Home, SK::Insert, SK::Insert, "x"}), "xbc", 1,
                 false},
        EditCase{"MovingEndsInsert", keys({"abc", SK::Insert, SK::Left, "x"}), "abx", 3, false},
        EditCase{"BackspaceKeepsInsert",
                 keys({"abcd", SK::Home, SK::Right, SK::Right, SK::Insert, "\b", "x"}), "axcd", 2,
                 true},
        EditCase{"TabKeepsInsert", keys({"ab", SK::Home, SK::Insert, "\t"}), "        ab", 8, true},
        EditCase{"CtrlJIsIgnoredButEndsInsert", keys({"ab", SK::Home, SK::Insert, "\n", "x"}), "xb",
                 1, false},
        EditCase{"BackspaceDeletesLeft", keys({"abc\b"}), "ab", 2, false},
        EditCase{"BackspaceAtStartDeletesUnderCursor", keys({"abc", SK::Home, "\b"}), "bc", 0,
                 false},
        EditCase{"BackspaceOnEmptyLine", keys({"\b"}), "", 0, false},
        EditCase{"DelDeletesUnderCursor", keys({"abc", SK::Home, SK::Delete}), "bc", 0, false},
        EditCase{"DelAtEndDoesNothing", keys({"abc", SK::Delete}), "abc", 3, false},
        EditCase{"LeftStopsAtStart", keys({"a", SK::Left, SK::Left, "\x1D"}), "a", 0, false},
        EditCase{"CtrlBracketIsLeft",
                 keys({"ab\x1D"
                       "x"}),
                 "ax", 2, false},
        EditCase{"RightAtEndAppendsABlank", keys({"ab", SK::Right}), "ab ", 3, false},
        EditCase{"CtrlBackslashIsRight", keys({"ab", SK::Home, "\x1C"}), "ab", 1, false},
        EditCase{"HomeAndEnd", keys({"abc", SK::Home, SK::End}), "abc", 3, false},
        EditCase{"CtrlKAndCtrlN", keys({"abc\x0B"}), "abc", 0, false},
        EditCase{"CtrlNIsEnd", keys({"abc\x0B\x0E"}), "abc", 3, false},
        EditCase{"CtrlEndErasesToTheEnd",
                 keys({"abcdef", SK::Home, SK::Right, SK::Right, SK::CtrlEnd}), "ab", 2, false},
        EditCase{"CtrlEIsCtrlEnd", keys({"abcdef\x0B\x1C\x05"}), "a", 1, false},
        EditCase{"EscErasesTheLine", keys({"abc", SK::Left, "\x1B"}), "", 0, false},
        EditCase{"CtrlUIsEsc", keys({"abc\x15"}), "", 0, false},
        EditCase{"WordRight", keys({"12 abc,de", SK::Home, SK::CtrlRight}), "12 abc,de", 3, false},
        EditCase{"WordRightTwice", keys({"12 abc,de", SK::Home, SK::CtrlRight, "\x06"}),
                 "12 abc,de", 7, false},
        EditCase{"WordRightPastTheLastWord", keys({"12 abc,de", SK::Home, "\x06\x06\x06"}),
                 "12 abc,de", 9, false},
        EditCase{"WordLeft", keys({"12 abc,de", SK::CtrlLeft}), "12 abc,de", 7, false},
        EditCase{"WordLeftFromInsideAWord",
                 keys({"12 abc,de", SK::Left, SK::Left, SK::Left, SK::Left, "\x02"}), "12 abc,de",
                 3, false},
        EditCase{"WordLeftToTheStart", keys({"12 abc,de\x02\x02\x02\x02"}), "12 abc,de", 0, false},
        EditCase{"TabToTheNextMultipleOfEight", keys({"ab\t"}), "ab      ", 8, false},
        EditCase{"TabFromAMultipleOfEight", keys({"abcdefgh\t"}), "abcdefgh        ", 16, false},
        EditCase{"TabOverwritesInTheMiddle", keys({"abcdefghij", SK::Home, "\t"}), "        ij", 8,
                 false},
        EditCase{"ControlBytesAreTyped", keys({"\x01\x7F\x1F"}), "\x01\x7F\x1F", 3, false},
        EditCase{"FunctionKeysAreIgnored", keys({"a", SK::F1, SK::F10, SK::F12}), "a", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LineEditor, KeysThatOnlyBeep) {
  for (const Key& k : keys({SK::Up, SK::Down, SK::CtrlHome, SK::CtrlPageDown, SK::PageUp,
                            SK::PageDown, SK::CtrlPageUp, SK::Other, "\x07\x0C"})) {
    LineEditor editor;
    // Gives the line a character that a wrong key could change or move away from.
    editor.apply(Key::character('5'));
    // Discards the damage from typing, so that whatever is found afterwards comes from the key
    // under test.
    editor.takeDamage();
    EXPECT_EQ(editor.apply(k), EditOutcome::Beep);
    EXPECT_EQ(editor.text(), "5");
    EXPECT_EQ(editor.cursor(), 1U);
    EXPECT_EQ(editor.takeDamage(), (LineDamage{}));
  }
  LineEditor editor;
  EXPECT_EQ(editor.apply(Key::character(0)), EditOutcome::Beep);  // Ctrl+2
  EXPECT_EQ(editor.text(), "");
}

TEST(LineEditor, KeysThatEndTheLine) {
  struct Case {
    Key key;
    EditOutcome outcome;
  };
  for (const Case& c :
       {Case{Key::character(13), EditOutcome::Enter}, Case{Key::character(3), EditOutcome::Break},
        Case{Key::of(SK::Break), EditOutcome::Break}, Case{Key::close(), EditOutcome::Close},
        Case{Key::endOfInput(), EditOutcome::EndOfInput},
        Case{Key::character(20), EditOutcome::ToggleFunctionKeys}}) {
    LineEditor editor;
    // These three keys leave the cursor at the start with insert mode on, so it shows whether the
    // ending key switches the mode off.
    editor.apply(Key::character('1'));
    editor.apply(Key::of(SK::Home));
    editor.apply(Key::of(SK::Insert));
    EXPECT_EQ(editor.apply(c.key), c.outcome);
    // The ending key itself never enters the text, and the line stays readable after it.
    EXPECT_EQ(editor.text(), "1");
    // Enter and break end insert mode; Ctrl+T does not.
    EXPECT_EQ(editor.insertMode(), c.outcome == EditOutcome::ToggleFunctionKeys ||
                                       c.outcome == EditOutcome::Close ||
                                       c.outcome == EditOutcome::EndOfInput);
  }
}

TEST(LineEditor, LineHoldsAtMost255Characters) {
  // Serves as a model: each check below works on its own copy, so the keys of one do not affect
  // the next.
  LineEditor full;
  for (int i = 0; i < 255; ++i) full.apply(Key::character('7'));
  ASSERT_EQ(full.text().size(), 255U);
  full.takeDamage();

  LineEditor typed = full;
  EXPECT_EQ(typed.apply(Key::character('8')), EditOutcome::Beep);
  EXPECT_EQ(typed.text(), std::string(255, '7'));
  EXPECT_EQ(typed.takeDamage(), (LineDamage{}));

  LineEditor right = full;
  // At the end of the line the right arrow appends a blank, and a full line has no room for it.
  EXPECT_EQ(right.apply(Key::of(SK::Right)), EditOutcome::Beep);
  EXPECT_EQ(right.text().size(), 255U);

  LineEditor inserted = full;
  inserted.apply(Key::of(SK::Home));
  inserted.apply(Key::of(SK::Insert));
  // Inserting would push the last character past the limit, so the key is refused and nothing is
  // lost from the end.
  EXPECT_EQ(inserted.apply(Key::character('8')), EditOutcome::Beep);
  EXPECT_EQ(inserted.text(), std::string(255, '7'));

  LineEditor overwritten = full;
  overwritten.apply(Key::of(SK::Home));
  // Overwriting does not lengthen the line, so it still works when the line is full.
  EXPECT_EQ(overwritten.apply(Key::character('8')), EditOutcome::Editing);
  EXPECT_EQ(overwritten.text(), "8" + std::string(254, '7'));

  LineEditor tab;
  for (int i = 0; i < 254; ++i) tab.apply(Key::character('7'));
  // From 254 the next multiple of eight is 256, two blanks away. The first still fits; the second
  // meets the limit and beeps, so the line has changed in spite of the beep.
  EXPECT_EQ(tab.apply(Key::character('\t')), EditOutcome::Beep);
  EXPECT_EQ(tab.text(), std::string(254, '7') + " ");
}

struct DamageCase {
  const char* name;
  std::vector<Key> before;  // damage taken after these
  std::vector<Key> keys;
  // First changed position and the one behind the last, counted from the start of the line. Equal
  // numbers mean that nothing needs drawing.
  LineDamage damage;
};

class Damage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(Damage, CoversTheChangedCharactersAndTheCellsFreed) {
  const DamageCase& c = GetParam();
  LineEditor editor;
  for (const Key& k : c.before) editor.apply(k);
  // Empties the record, so the keys in before only set the scene.
  editor.takeDamage();
  for (const Key& k : c.keys) editor.apply(k);
  EXPECT_EQ(editor.takeDamage(), c.damage);
  // Taking the damage also clears it; otherwise the same cells would be reported again after the
  // next key.
  EXPECT_EQ(editor.takeDamage(), (LineDamage{}));
}

// The range reaches to the longer of the old and the new line. Deleting c from "abcd" moves d to 2
// and frees cell 3, hence 2 to 4. Over several keys the ranges join into one: deleting d from
// "abcdef" gives 3 to 6, the x at the start gives 0 to 1, and together they make 0 to 6. Moving
// the cursor alone damages nothing.
INSTANTIATE_TEST_SUITE_P(
    LineEditor, Damage,
    ::testing::Values(
        DamageCase{"Append", keys({"abc"}), keys({"d"}), {3, 4}},
        DamageCase{"Overwrite", keys({"abc", SK::Home}), keys({"x"}), {0, 1}},
        DamageCase{"Insert", keys({"abc", SK::Home, SK::Insert}), keys({"x"}), {0, 4}},
        DamageCase{"BackspaceInTheMiddle", keys({"abcd", SK::Left}), keys({"\b"}), {2, 4}},
        DamageCase{"Escape", keys({"abcd"}), keys({"\x1B"}), {0, 4}},
        DamageCase{"CtrlEnd", keys({"abcd", SK::Home, SK::Right}), keys({SK::CtrlEnd}), {1, 4}},
        DamageCase{"MovesOnly", keys({"abcd"}), keys({SK::Home, SK::CtrlRight, SK::End}), {0, 0}},
        DamageCase{"SeveralKeys",
                   keys({"abcdef"}),
                   keys({SK::Left, SK::Left, "\b", SK::Home, "x"}),
                   {0, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The line on the screen.

struct OnPicture {
  // Declared in the order of need, since the screen is built from the platform and the console
  // from both.
  FakePlatform platform;
  GraphicsScreen screen{platform};
  Console console{screen, platform};
  OnPicture() { screen.select(); }
  std::string row(int r) const { return rowTrimmed(screen.pixels(), r); }
  void push(std::initializer_list<KeyPart> parts) {
    for (const Key& k : keys(parts)) platform.push(k);
  }
};

TEST(LineOnScreen, RunsOverSeveralRowsAndEndsBelowTheCursorRow) {
  // The leading zeros make the line long without changing its value.
  const std::string digits = std::string(99, '0') + "7";  // 100 characters, the number 7
  struct Case {
    const char* name;
    std::vector<Key> beforeEnter;
    int rowAfter;
  };
  // The prompt and 100 digits make 102 characters: 80 on row 5 and 22 on row 6. With the cursor at
  // the end, Enter goes to row 7. After Home the cursor is on row 5, so Enter goes to row 6,
  // although the line's own tail stands there.
  for (const Case& c :
       {Case{"CursorAtTheEnd", {}, 7}, Case{"CursorOnTheFirstRow", keys({SK::Home}), 6}}) {
    SCOPED_TRACE(c.name);
    OnPicture s;
    s.console.moveTo(5, 1);
    s.platform.type(digits);
    for (const Key& k : c.beforeEnter) s.platform.push(k);
    s.platform.type("\r");
    EXPECT_EQ(s.console.inputNumber("? "), 7.0F);
    EXPECT_EQ(s.row(5), "? " + digits.substr(0, 78));
    // In the second case the cursor ends on this row, and the tail must still be there.
    EXPECT_EQ(s.row(6), digits.substr(78));
    EXPECT_EQ(s.console.row(), c.rowAfter);
    EXPECT_EQ(s.console.column(), 1);
  }
}

TEST(LineOnScreen, ALineEndsByTheRowsItHoldsNotTheRowsItOnceHeld) {
  // "? " and 78 characters fill row 14 exactly. A line that ran onto row 15
  // and was cut back to fill row 14 again ends as the same line typed
  // straight: Enter goes to row 15, "Redo from start" to row 16. So does a
  // line cut back from a third row to fill two exactly.
  const std::string fills(78, 'x');
  // With the two characters of the prompt this makes 160, exactly two rows.
  const std::string fillsTwo(158, 'x');
  const std::string runsOn = fills + "yz";
  const std::string runsOnTwo = fillsTwo + "yz";
  struct Case {
    const char* name;
    std::vector<Key> typed;
    std::string line;
    int redoRow;
  };
  // Cases with the same final line must end on the same row however it was typed. An
  // implementation that remembered the greatest number of rows would put the message one row too
  // low for the lines that were cut back.
  for (const Case& c : {
           Case{"TypedStraight", keys({fills.c_str()}), fills, 16},
           Case{"CutBackByBackspace", keys({runsOn.c_str(), "\b", "\b"}), fills, 16},
           Case{"CutBackByCtrlEnd", keys({runsOn.c_str(), SK::Left, SK::Left, SK::CtrlEnd}), fills,
                16},
           Case{"TwoRowsTypedStraight", keys({fillsTwo.c_str()}), fillsTwo, 17},
           Case{"TwoRowsCutBack", keys({runsOnTwo.c_str(), "\b", "\b"}), fillsTwo, 17},
       }) {
    SCOPED_TRACE(c.name);
    OnPicture s;
    s.console.moveTo(14, 1);
    for (const Key& k : c.typed) s.platform.push(k);
    // The first Enter submits the letters, which are no number and bring the message; the 9
    // answers the prompt that follows.
    s.platform.type("\r9\r");
    EXPECT_EQ(s.console.inputNumber("? "), 9.0F);
    EXPECT_EQ(s.row(14), "? " + c.line.substr(0, 78));
    EXPECT_EQ(s.row(15), c.line.substr(std::min<std::size_t>(78, c.line.size())));
    // A line that fills its last row exactly leaves one empty row before the message.
    EXPECT_EQ(s.row(c.redoRow - 1), "") << test::screenDump(s.screen.pixels());
    EXPECT_EQ(s.row(c.redoRow), "Redo from start") << test::screenDump(s.screen.pixels());
    EXPECT_EQ(s.row(c.redoRow + 1), "? 9");
  }
}

TEST(LineOnScreen, LongLineAtTheBottomScrollsTheViewButNotRow30) {
  OnPicture s;
  // Marks the first row, so its disappearance shows that the view scrolled; "second" then has to
  // arrive there.
  s.console.writeText("top");
  s.console.moveTo(2, 1);
  s.console.writeText("second");
  s.console.moveTo(30, 1);
  s.console.writeText("bottom");
  s.console.moveTo(29, 1);
  // The literal is split because a hex escape takes every hex digit that follows: written
  // together, the 3 would become part of the escape and not be typed.
  s.platform.type(std::string(100, '1') +
                  "\x1B"
                  "3\r");
  EXPECT_EQ(s.console.inputNumber("? "), 3.0F);
  // The line took rows 28 and 29 after one scroll; Esc blanked both; Enter
  // on row 28 went to row 29 without scrolling again.
  EXPECT_EQ(s.row(1), "second");
  EXPECT_EQ(s.row(28), "? 3");
  EXPECT_EQ(s.row(29), "");
  // Row 30 lies outside the scrolling view, so its text stays although the line above it ran over.
  EXPECT_EQ(s.row(30), "bottom");
  EXPECT_EQ(s.console.row(), 29);
}

TEST(LineOnScreen, LineStartingOnRow30GoesOnInTheView) {
  OnPicture s;
  s.console.moveTo(30, 1);
  // The row takes the prompt and 78 zeros, and seven zeros are left over. Below it there is no
  // row, so they must go on in the view above.
  s.platform.type(std::string(85, '0') + "\r");
  EXPECT_EQ(s.console.inputNumber("? "), 0.0F);
  EXPECT_EQ(s.row(30), "? " + std::string(78, '0'));
  EXPECT_EQ(s.row(28), std::string(7, '0'));
  // The cursor stands below the rest of the line and not below row 30.
  EXPECT_EQ(s.console.row(), 29);
}

TEST(LineOnScreen, EditingRedrawsAndBlanksFreedCells) {
  OnPicture s;
  s.console.moveTo(3, 1);
  s.platform.recordPromptScreens(true);
  std::vector<std::string> rows;
  // Runs at each wait, before the next key is taken, so entry n shows the row after n keys.
  s.platform.setWaitKeyHook(
      [&rows](const FakePlatform& p) { rows.push_back(rowTrimmed(*p.display(), 3)); });
  // The two deletions leave "345"; End and Left put the cursor on the 5, and the inserted 9 makes
  // "3495".
  s.push({"12345", SK::Home, SK::Delete, SK::Delete, SK::End, SK::Left, SK::Insert, "9", "\r"});
  EXPECT_EQ(s.console.inputNumber("? "), 3495.0F);
  // Five digits, seven editing keys and Enter make 13 waits. ASSERT stops here if entries are
  // missing, before they are indexed.
  ASSERT_EQ(rows.size(), 13U);
  // Each row as shown while waiting for a key: the cursor mark reads as the
  // full block behind the line and as '?' over a character.
  EXPECT_EQ(rows[0], "? \xDB");
  EXPECT_EQ(rows[5], "? 12345\xDB");
  EXPECT_EQ(rows[6], "? ?2345");
  EXPECT_EQ(rows[7], "? ?345");  // the freed cell is blank again
  EXPECT_EQ(rows[8], "? ?45");
  EXPECT_EQ(rows[9], "? 345\xDB");
  EXPECT_EQ(rows[10], "? 34?");
  EXPECT_EQ(rows[12], "? 349?");
  EXPECT_EQ(s.row(3), "? 3495");
}

TEST(LineOnScreen, CursorMarkIsAnExclusiveOrBlock) {
  OnPicture s;
  s.console.setColor(14);
  s.console.moveTo(3, 1);
  std::vector<Framebuffer> seen;
  // Copies the whole picture each time, since the display goes on changing with later keys.
  s.platform.setWaitKeyHook([&seen](const FakePlatform& p) { seen.push_back(*p.display()); });
  s.push({"1", SK::Home, SK::Insert, SK::End, "\r"});
  s.console.inputNumber("? ");
  // The pictures show the empty line, then the line after 1, Home, Insert and End.
  ASSERT_EQ(seen.size(), 5U);
  const test::PixelRect cell = test::cellRect(3, 3);
  // A cell is 16 rows high, so its lower half starts eight rows down.
  const test::PixelRect lowerHalf{cell.left, cell.top + 8, cell.right, cell.bottom};
  // Refers to the live picture, which no longer has a mark once the input is over, and so serves
  // as the plain glyph to compare with.
  const Framebuffer& after = s.screen.pixels();
  // Overwrite mode behind the line: the full block in the text colour.
  EXPECT_EQ(test::cellChar(seen[0], 3, 3), '\xDB');
  EXPECT_EQ(test::cellColor(seen[0], 3, 3), 14);
  EXPECT_EQ(test::cellChar(seen[1], 3, 4), '\xDB');
  // Over a character the glyph comes out inverted: every pixel that is 14
  // with the mark is 0 without it, and the other way round.
  EXPECT_EQ(test::countColor(seen[2], 14, cell) + test::countColor(after, 14, cell), cell.area());
  EXPECT_EQ(test::countColor(seen[2], 0, cell) + test::countColor(after, 0, cell), cell.area());
  // Insert mode: the lower half block; the upper half shows the glyph as it
  // is, the lower half inverted.
  for (int y = cell.top; y < lowerHalf.top; ++y) {
    for (int x = cell.left; x <= cell.right; ++x) {
      ASSERT_EQ(test::pixelAt(seen[3], x, y), test::pixelAt(after, x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(test::countColor(seen[3], 14, lowerHalf) + test::countColor(after, 14, lowerHalf),
            lowerHalf.area());
  // End switched insert mode off: the full block again.
  EXPECT_EQ(test::cellChar(seen[4], 3, 4), '\xDB');
  // Once a key has come the mark is gone.
  EXPECT_EQ(s.row(3), "? 1");
  EXPECT_EQ(test::cellColor(after, 3, 3), 14);
  EXPECT_EQ(test::cellChar(after, 3, 4), ' ');
}

TEST(LineOnScreen, BehindAFullRowTheWrapWaitsForTheFirstCharacter) {
  // The prompt fills row 4: the cursor waits at column 81 with no mark and
  // no new row; the first character goes to row 5, the mark behind it.
  OnPicture s;
  s.console.moveTo(4, 1);
  std::vector<Framebuffer> seen;
  s.platform.setWaitKeyHook([&seen](const FakePlatform& p) { seen.push_back(*p.display()); });
  // The second Enter stays queued for the later call, which reads an empty line.
  s.platform.type("7\r\r");
  const std::string prompt(80, '>');
  EXPECT_EQ(s.console.inputNumber(prompt), 7.0F);
  ASSERT_EQ(seen.size(), 2U);
  EXPECT_EQ(test::rowTrimmed(seen[0], 4), prompt);
  // The new row must not be begun, or the view scrolled, before there is a character to put there.
  EXPECT_EQ(test::rowTrimmed(seen[0], 5), "");
  EXPECT_EQ(test::cellChar(seen[1], 5, 1), '7');
  EXPECT_EQ(test::cellChar(seen[1], 5, 2), '\xDB');
  EXPECT_EQ(s.console.row(), 6);
  // An empty line behind the full row: Enter goes to the very next row.
  s.console.moveTo(4, 1);
  // An empty line reads as zero and brings no message.
  EXPECT_EQ(s.console.inputNumber(prompt), 0.0F);
  EXPECT_EQ(s.console.row(), 5);
  EXPECT_EQ(s.console.column(), 1);
}

TEST(LineOnScreen, The256thCharacterBeepsAndIsNotShown) {
  OnPicture s;
  s.console.moveTo(1, 1);
  // The number stays zero however many digits are accepted, so the beep and the rows below have to
  // show where the line stopped.
  s.platform.type(std::string(256, '0') + "\r");
  EXPECT_EQ(s.console.inputNumber("? "), 0.0F);
  // Only the last zero is refused; the Enter after it is still accepted and ends the line.
  EXPECT_EQ(s.platform.bells(), 1);
  // 2 + 255 characters: rows 1 to 3 full, 17 on row 4.
  EXPECT_EQ(s.row(3), std::string(80, '0'));
  EXPECT_EQ(s.row(4), std::string(17, '0'));
}

TEST(LineOnScreen, TabAndRightArrowTypeBlanks) {
  OnPicture s;
  s.console.moveTo(1, 1);
  // Tab goes from position 1 to 8 with seven blanks, and the right arrow behind the 2 adds one
  // more. The number still reads 123, so blanks between digits do not count.
  s.push({"1\t2", SK::Right, "3\r"});
  EXPECT_EQ(s.console.inputNumber("? "), 123.0F);
  EXPECT_EQ(s.row(1), "? 1       2 3");
}

TEST(LineOnScreen, CtrlTShowsAndHidesTheFunctionKeyLine) {
  OnPicture s;
  s.console.moveTo(5, 1);
  std::vector<std::string> bottom;
  s.platform.setWaitKeyHook(
      [&bottom](const FakePlatform& p) { bottom.push_back(rowTrimmed(*p.display(), 30)); });
  // Ctrl+T is handled while the input goes on: the line is not ended, and the 4 typed after it is
  // read as usual.
  s.push({"\x14", "4", "\r"});
  EXPECT_EQ(s.console.inputNumber("? "), 4.0F);
  ASSERT_EQ(bottom.size(), 3U);
  EXPECT_EQ(bottom[0], "");
  EXPECT_EQ(bottom[1].substr(0, 10), "F1      F2");
  EXPECT_TRUE(s.console.functionKeyLine());
  // While it is shown, the function key line owns row 30 and the cursor may not go there.
  EXPECT_THROW(s.console.moveTo(30, 1), FatalError);
  // Row 29 stays within reach; an exception here would fail the test.
  s.console.moveTo(29, 1);

  // Switches the line off and ends the input in one go.
  s.push({"\x14\r"});
  s.console.inputNumber("? ");
  EXPECT_FALSE(s.console.functionKeyLine());
  EXPECT_EQ(s.row(30), "");
  // The row is free again, so this call must not throw as it did above.
  s.console.moveTo(30, 1);
}

}  // namespace
}  // namespace vortell
