/*
 * Prints text and numbers at a cursor counted from 1, as cells in the picture while onPicture()
 * holds and through the Platform's text output otherwise. Text goes through writeCharacters to
 * putCharacter; row changes go through lineEnd and rowAfter, which scrolls. Cursor and
 * function-key flag belong to one display, so writing and cursor calls first run followDisplay,
 * which resets them once the switch count has moved.
 */
#include "services/Console.h"

#include <string>

#include "services/ConsoleCells.h"
#include "services/FatalError.h"
#include "services/NumberText.h"

namespace vortell {
namespace {

constexpr int kLastViewRow = kTextRows - 1;
// One past the last column, 81: the row is full but the cursor has not wrapped yet. Text that
// exactly fills a row and then ends its line therefore moves down one row, not two.
constexpr int kPendingColumn = kTextColumns + 1;
constexpr int kMaxColor = 15;
constexpr int kPlainColor = 15;
constexpr std::string_view kTextLineEnd = "\r\n";
// The function-key line: the numbers of the ten function keys, eight
// columns apart.
constexpr std::string_view kFunctionKeyLegend =
    "F1      F2      F3      F4      F5      F6      F7      F8      F9      F10     ";
static_assert(kFunctionKeyLegend.size() == kTextColumns);

}  // namespace

Console::Console(GraphicsScreen& screen, Platform& platform)
    : screen_(screen), platform_(platform), displaySwitchesSeen_(screen.displaySwitches()) {}

void Console::followDisplay() {
  if (screen_.displaySwitches() == displaySwitchesSeen_) {
    return;
  }
  displaySwitchesSeen_ = screen_.displaySwitches();
  row_ = 1;
  column_ = 1;
  functionKeyLine_ = false;
}

void Console::clear() {
  followDisplay();
  if (onPicture()) {
    screen_.clear();
  } else {
    platform_.textClear();
  }
  row_ = 1;
  column_ = 1;
}

void Console::moveTo(int row, int column, SourcePlace place) {
  followDisplay();
  const int lastRow = functionKeyLine_ ? kLastViewRow : kTextRows;
  if (row < 1 || row > lastRow || column < 1 || column > kTextColumns) {
    throw FatalError(ErrorCode::IllegalFunctionCall, place);
  }
  row_ = row;
  column_ = column;
}

void Console::setColor(int color, SourcePlace place) {
  followDisplay();
  if (color < 0 || color > kMaxColor) {
    throw FatalError(ErrorCode::IllegalFunctionCall, place);
  }
  screen_.setForeground(color);
}

void Console::writeText(std::string_view text, bool endLine) {
  followDisplay();
  // Text that does not fit the rest of the row starts on a new one: at column 71 ten characters
  // still fit (81 - 71), eleven do not. From column 1 a new row would gain nothing, so longer text
  // wraps in putCharacter.
  if (column_ != 1 && text.size() > static_cast<std::size_t>(kPendingColumn - column_)) {
    lineEnd();
  }
  writeCharacters(text, screen_.foreground());
  if (endLine) {
    lineEnd();
  }
}

void Console::writeNumber(float value, bool endLine) {
  writeText(NumberText::printed(value).view(), endLine);
}

void Console::writePlain(std::string_view text) {
  followDisplay();
  // Color 0 is replaced for this text only; the screen's foreground stays as set.
  const int color = screen_.foreground() == 0 ? kPlainColor : screen_.foreground();
  writeCharacters(text, color);
}

void Console::writeCharacters(std::string_view text, int color) {
  for (const char c : text) {
    putCharacter(static_cast<std::uint8_t>(c), color);
  }
  // Reported once for the whole text, not for each cell.
  if (onPicture() && !text.empty()) {
    screen_.changed();
  }
}

void Console::putCharacter(std::uint8_t byte, int color) {
  if (column_ == kPendingColumn) {
    lineEnd();
  }
  if (onPicture()) {
    drawCell(screen_.mutableTextRows(row_, row_, column_, column_), row_, column_, byte,
             static_cast<std::uint8_t>(color));
  } else {
    const char c = static_cast<char>(byte);
    platform_.textWrite(std::string_view(&c, 1));
  }
  ++column_;
}

void Console::lineEnd() {
  followDisplay();
  row_ = rowAfter(row_);
  column_ = 1;
  if (!onPicture()) {
    platform_.textWrite(kTextLineEnd);
  }
}

int Console::rowAfter(int row) {
  if (row < kLastViewRow) {
    return row + 1;
  }
  // The bottom row stays out of the scroll, which keeps the function-key line in place. A cursor
  // that moveTo put on the bottom row also comes back to kLastViewRow.
  if (onPicture()) {
    scrollRows(screen_.mutableTextRows(1, kLastViewRow), 1, kLastViewRow);
    screen_.changed();
  }
  return kLastViewRow;
}

void Console::beep() { platform_.bell(); }

void Console::setFunctionKeyLine(bool on) {
  functionKeyLine_ = on;
  if (!onPicture()) {
    return;
  }
  Framebuffer& pixels = screen_.mutableTextRows(kTextRows, kTextRows);
  if (on) {
    const auto color = static_cast<std::uint8_t>(screen_.foreground());
    for (int c = 1; c <= kTextColumns; ++c) {
      drawCell(pixels, kTextRows, c, static_cast<std::uint8_t>(kFunctionKeyLegend[c - 1]), color);
    }
  } else {
    blankRow(pixels, kTextRows);
  }
  screen_.changed();
}

}  // namespace vortell
