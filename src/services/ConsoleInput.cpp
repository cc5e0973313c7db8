// The console's prompted numeric input: the prompt, the line editor on the
// screen with its cursor mark, and the "Redo from start" rule.

#include <string>

#include "services/Console.h"
#include "services/ConsoleCells.h"
#include "services/FatalError.h"
#include "services/LineEditor.h"
#include "services/NumberText.h"
#include "services/ProgramExit.h"

namespace vortell {
namespace {

constexpr std::uint8_t kOverwriteMark = 219;  // full block
constexpr std::uint8_t kInsertMark = 220;     // lower half block
constexpr std::string_view kRedo = "Redo from start";
constexpr std::string_view kBreak = "*Break*";

bool onGrid(int row) { return row >= 1 && row <= kTextRows; }

// Whether the editing cursor, at character index of a line that begins at
// offset and so far holds rowsMade rows, waits behind a line that fills its
// last row exactly: column 81 of that row, a wrap pending, as after any
// character written in column 80. The next row is made only when something
// more is written.
bool wrapPending(int offset, int rowsMade, std::size_t index) {
  const int position = offset + static_cast<int>(index);
  return position > 0 && position % kTextColumns == 0 && position / kTextColumns == rowsMade;
}

// The rows a line of length characters that begins at offset holds now:
// those its characters lie on, at least the one it begins on. A line cut
// back holds fewer than it once ran onto.
int rowsHeld(int offset, std::size_t length) {
  const int end = offset + static_cast<int>(length);
  return end <= kTextColumns ? 1 : (end + kTextColumns - 1) / kTextColumns;
}

}  // namespace

float Console::inputNumber(std::string_view prompt) {
  followDisplay();
  for (;;) {
    writeCharacters(prompt, screen_.foreground());
    platform_.lineInputBegins();
    const std::string line = readLine();
    try {
      const NumberScan scan = NumberText::scan(line);
      if (scan.next == NumberText::kEndOfText) {
        return scan.value;
      }
    } catch (const FatalError& error) {
      if (error.code() != ErrorCode::Overflow && error.code() != ErrorCode::TypeMismatch) {
        throw;
      }
      lineEnd();
      writeText(errorMessage(error.code()));
    }
    lineEnd();
    writeText(kRedo);
    lineEnd();
  }
}

std::string Console::readLine() {
  LineEditor editor;
  InputLayout layout;
  layout.rows[0] = row_;
  layout.count = 1;
  layout.offset = column_ - 1;
  for (;;) {
    // A pending cursor has no cell to mark.
    const bool pending = wrapPending(layout.offset, layout.count, editor.cursor());
    const Cell at = pending ? Cell{} : inputCell(layout, editor.cursor());
    const std::uint8_t mark = editor.insertMode() ? kInsertMark : kOverwriteMark;
    const auto markColor = static_cast<std::uint8_t>(screen_.foreground());
    const bool marked = !pending && onGrid(at.row);
    if (marked) {
      xorCell(screen_.mutableTextRows(at.row, at.row, at.column, at.column), at.row, at.column,
              mark, markColor);
      screen_.changed();
    }
    const Key key = platform_.waitKey();
    if (marked) {
      xorCell(screen_.mutableTextRows(at.row, at.row, at.column, at.column), at.row, at.column,
              mark, markColor);
      screen_.changed();
    }
    if (key.kind == KeyKind::Special && key.special >= SpecialKey::F1 &&
        key.special <= SpecialKey::F12 && functionKeyAction_) {
      functionKeyAction_(key.special);
    }

    const EditOutcome outcome = editor.apply(key);
    const LineDamage damage = editor.takeDamage();
    if (damage.from < damage.to) {
      showDamage(layout, editor, damage.from, damage.to);
    }

    switch (outcome) {
      case EditOutcome::Editing:
        break;
      case EditOutcome::Beep:
        beep();
        break;
      case EditOutcome::ToggleFunctionKeys:
        setFunctionKeyLine(!functionKeyLine_);
        break;
      case EditOutcome::Enter: {
        // The line end is made from the row the cursor stands on; behind a
        // line that fills the last row it holds now, from that row.
        const int rows = rowsHeld(layout.offset, editor.text().size());
        row_ = wrapPending(layout.offset, rows, editor.cursor())
                   ? layout.rows[static_cast<std::size_t>(rows - 1)]
                   : inputCell(layout, editor.cursor()).row;
        lineEnd();
        return std::string(editor.text());
      }
      case EditOutcome::Break:
        moveBehindLine(layout, editor.text().size());
        breakAt();
      case EditOutcome::Close:
        ProgramExit::closeEnd();
      case EditOutcome::EndOfInput:
        throw FatalError(ErrorCode::InputPastEndOfFile);
    }
  }
}

void Console::showBreak() {
  platform_.discardTypeAhead();
  writeCharacters(kBreak, screen_.foreground());
}

void Console::breakAt() {
  showBreak();
  ProgramExit::breakEnd();
}

Console::Cell Console::inputCell(InputLayout& layout, std::size_t index) {
  const int position = layout.offset + static_cast<int>(index);
  const int rowIndex = position / kTextColumns;
  while (layout.count <= rowIndex) {
    // The line runs on into a new row, as printed text does: a line end from
    // its last row, which may scroll the rows it already holds.
    const int last = layout.rows[static_cast<std::size_t>(layout.count - 1)];
    if (last >= kTextRows - 1) {
      for (int i = 0; i < layout.count; ++i) {
        int& r = layout.rows[static_cast<std::size_t>(i)];
        if (r <= kTextRows - 1) {
          --r;
        }
      }
    }
    layout.rows[static_cast<std::size_t>(layout.count)] = rowAfter(last);
    ++layout.count;
  }
  return {layout.rows[static_cast<std::size_t>(rowIndex)], position % kTextColumns + 1};
}

void Console::showDamage(InputLayout& layout, const LineEditor& editor, std::size_t from,
                         std::size_t to) {
  const std::string_view text = editor.text();
  const auto color = static_cast<std::uint8_t>(screen_.foreground());
  for (std::size_t i = from; i < to; ++i) {
    const Cell cell = inputCell(layout, i);
    if (!onGrid(cell.row)) {
      continue;
    }
    const auto byte = i < text.size() ? static_cast<std::uint8_t>(text[i]) : std::uint8_t{' '};
    drawCell(screen_.mutableTextRows(cell.row, cell.row, cell.column, cell.column), cell.row,
             cell.column, byte, color);
  }
  screen_.changed();
}

void Console::moveBehindLine(const InputLayout& layout, std::size_t length) {
  const int position = layout.offset + static_cast<int>(length);
  const int rowIndex = position / kTextColumns;
  if (rowIndex < layout.count) {
    row_ = layout.rows[static_cast<std::size_t>(rowIndex)];
    column_ = position % kTextColumns + 1;
  } else {
    // The line fills its last row exactly: the cursor waits at its end.
    row_ = layout.rows[static_cast<std::size_t>(layout.count - 1)];
    column_ = kTextColumns + 1;
  }
}

}  // namespace vortell
