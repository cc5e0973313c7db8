// Console is the 80 by 30 text grid laid over the graphics screen: cursor,
// text colour, printing with its wrap and scroll rules, prompted numeric
// input through a line editor, and the bell. Before the graphics screen is
// selected it writes to the platform's start-up text screen.
// The console draws into screen and reads keys from platform; both must
// outlive it.
#pragma once

#include <source_location>
#include <string_view>

#include "platform/Platform.h"
#include "services/GraphicsScreen.h"

namespace vortell {

inline constexpr int kTextRows = 30;
inline constexpr int kTextColumns = 80;

class Console {
 public:
  Console(GraphicsScreen& screen, Platform& platform);

  void clear();
  // Row 1-30 (30 only while the function-key line is off), column 1-80;
  // otherwise "Illegal function call".
  void moveTo(int row, int column, std::source_location place = std::source_location::current());
  // 0-15, otherwise "Illegal function call". Also the drawing foreground.
  void setColor(int color, std::source_location place = std::source_location::current());
  void writeText(std::string_view text, bool endLine = false);
  void writeNumber(float value, bool endLine = false);
  void lineEnd();
  // Prints prompt and reads one number with the line editor, asking again
  // until a valid number is typed. The break key ends the program
  // (ProgramExit::breakEnd), and so does a close request; the end of
  // redirected input is "Input past end of file".
  float inputNumber(std::string_view prompt);
  void beep();

  int row() const { return row_; }
  int column() const { return column_; }
  // Writes text at the cursor as plain characters, with none of the wrap
  // and scroll rules (the program's end report).
  void writePlain(std::string_view text);

 private:
  GraphicsScreen& screen_;
  Platform& platform_;
  int row_ = 1;
  int column_ = 1;
  bool functionKeyLine_ = false;
};

}  // namespace vortell
