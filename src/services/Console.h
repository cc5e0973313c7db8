// Console is the 80 by 30 text grid laid over the graphics screen: cursor,
// text colour, printing with its wrap and scroll rules, prompted numeric
// input through a line editor, and the bell. Before the graphics screen is
// selected it writes to the platform's start-up text screen.
//
// The cursor is a row (1-30) and a column (1-81); column 81 means the row is
// full and the next character goes to the next row. A printed item that does
// not fit in the rest of its row starts on the next one, unless it starts in
// column 1. Rows 1-29 scroll; row 30 never moves, and a line end on it goes
// back to row 29. Characters are drawn in the text colour on colour 0. Each
// time the display switches between the picture and the text screen, the
// cursor starts again at row 1, column 1 (and the function-key line is off).
// On the start-up text screen the cursor is kept for the fit check only:
// characters follow one another, line ends are "\r\n" and moveTo only
// records the position.
//
// The console draws into screen and reads keys from platform; both must
// outlive it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/Platform.h"
#include "services/GraphicsScreen.h"
#include "services/SourcePlace.h"

namespace vortell {

inline constexpr int kTextRows = 30;
inline constexpr int kTextColumns = 80;

class LineEditor;

class Console {
 public:
  Console(GraphicsScreen& screen, Platform& platform);

  // The whole screen colour 0 and the cursor at row 1, column 1.
  void clear();
  // Row 1-30 (30 only while the function-key line is off), column 1-80;
  // otherwise "Illegal function call". Cancels a pending wrap.
  void moveTo(int row, int column, SourcePlace place = SourcePlace::current());
  // 0-15, otherwise "Illegal function call". Also the drawing foreground.
  void setColor(int color, SourcePlace place = SourcePlace::current());
  void writeText(std::string_view text, bool endLine = false);
  // The printed form of the number (sign, digits, one trailing blank).
  void writeNumber(float value, bool endLine = false);
  void lineEnd();
  // Prints prompt and reads one number with the line editor, asking again
  // until a valid number is typed. The break key ends the program
  // (ProgramExit::breakEnd) after "*Break*" is shown behind the typed text,
  // and a close request ends it too (ProgramExit::closeEnd); the end of
  // redirected input is "Input past end of file".
  // REQUIRES: the graphics screen is selected (the line editor draws there).
  float inputNumber(std::string_view prompt);
  // What F1 to F12 do while a line is read on the graphics screen: the line
  // editor ignores them, and the console hands them to action as well, if
  // one is set. Nothing else of the prompt changes. An empty action clears.
  void setFunctionKeyAction(std::function<void(SpecialKey)> action) {
    functionKeyAction_ = std::move(action);
  }
  void beep();

  int row() const { return row_; }
  int column() const { return column_; }
  bool functionKeyLine() const { return functionKeyLine_; }
  // Discards the keys typed ahead and shows "*Break*" at the cursor.
  void showBreak();
  // Writes text at the cursor as plain characters, with no fit check (the
  // program's end report). It is drawn in the text colour, or in colour 15
  // when the text colour is 0, so that the report can always be read; past
  // column 80 it goes on at the start of the next row.
  void writePlain(std::string_view text);

 private:
  // The screen rows the input line occupies: the line's character i stands
  // in column (offset + i) % 80 + 1 of rows[(offset + i) / 80].
  static constexpr int kMaxInputRows = 5;
  struct InputLayout {
    std::array<int, kMaxInputRows> rows{};
    int count = 0;
    int offset = 0;
  };
  struct Cell {
    int row = 0;
    int column = 0;
  };

  bool onPicture() const { return screen_.selected(); }
  void followDisplay();
  void writeCharacters(std::string_view text, int color);
  void putCharacter(std::uint8_t byte, int color);
  // The row below, scrolling the view where the rule says so.
  int rowAfter(int row);
  void setFunctionKeyLine(bool on);

  std::string readLine();
  Cell inputCell(InputLayout& layout, std::size_t index);
  void showDamage(InputLayout& layout, const LineEditor& editor, std::size_t from, std::size_t to);
  void moveBehindLine(const InputLayout& layout, std::size_t length);
  // Discards the keys typed ahead, shows "*Break*" at the cursor and ends.
  [[noreturn]] void breakAt();

  GraphicsScreen& screen_;
  Platform& platform_;
  std::function<void(SpecialKey)> functionKeyAction_;
  int row_ = 1;
  int column_ = 1;
  bool functionKeyLine_ = false;
  std::uint32_t displaySwitchesSeen_ = 0;
};

}  // namespace vortell
