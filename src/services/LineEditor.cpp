/*
 * Turns one key at a time into a change of the line, the cursor or the insert mode, and reports
 * the outcome to the caller. A key is first mapped to an action through two tables, then apply()
 * settles insert mode, and perform() edits, moves or just returns an outcome. Every change of text
 * goes through touch(), which widens one pending damage range until takeDamage() hands it over and
 * empties it. Cursor moves leave no damage, so a caller has to read cursor() as well.
 */
#include "services/LineEditor.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace vortell {
namespace {

// Decides where the word moves stop: only ASCII letters and digits form words, so an underscore,
// punctuation and bytes from 128 up all separate them.
bool isWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// Completes the enum that the header only declares. Ignore and IgnoreEndingInsert do the same in
// perform(); they differ only in that the second is listed in kEndingInsert.
enum class LineEditor::Action : std::uint8_t {
  Type,
  Enter,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  WordRight,
  WordLeft,
  EraseToEnd,
  EraseLine,
  ToggleInsert,
  Tab,
  Ignore,
  IgnoreEndingInsert,
  ToggleFunctionKeys,
  Break,
  Beep,
  Close,
  EndOfInput,
};

namespace {

using Action = LineEditor::Action;

struct KeyAction {
  std::uint8_t key;
  Action action;
};

// The control bytes that edit, move, erase or act; every other byte is typed.
constexpr std::array<KeyAction, 19> kControlActions{{
    {13, Action::Enter},
    {8, Action::Backspace},
    {9, Action::Tab},
    {27, Action::EraseLine},  // Esc
    {21, Action::EraseLine},  // Ctrl+U
    {29, Action::Left},       // Ctrl+]
    {28, Action::Right},      // Ctrl+backslash
    {11, Action::Home},       // Ctrl+K
    {14, Action::End},        // Ctrl+N
    {6, Action::WordRight},   // Ctrl+F
    {2, Action::WordLeft},    // Ctrl+B
    {5, Action::EraseToEnd},  // Ctrl+E
    {18, Action::ToggleInsert},
    {10, Action::IgnoreEndingInsert},  // Ctrl+J
    {20, Action::ToggleFunctionKeys},  // Ctrl+T
    {3, Action::Break},                // Ctrl+C
    {7, Action::Beep},
    {12, Action::Beep},
    {0, Action::Beep},
}};

// The special keys that act; every other one beeps.
constexpr std::array<std::pair<SpecialKey, Action>, 22> kSpecialActions{{
    {SpecialKey::Left, Action::Left},          {SpecialKey::Right, Action::Right},
    {SpecialKey::Home, Action::Home},          {SpecialKey::End, Action::End},
    {SpecialKey::Delete, Action::Delete},      {SpecialKey::Insert, Action::ToggleInsert},
    {SpecialKey::CtrlLeft, Action::WordLeft},  {SpecialKey::CtrlRight, Action::WordRight},
    {SpecialKey::CtrlEnd, Action::EraseToEnd}, {SpecialKey::Break, Action::Break},
    {SpecialKey::F1, Action::Ignore},          {SpecialKey::F2, Action::Ignore},
    {SpecialKey::F3, Action::Ignore},          {SpecialKey::F4, Action::Ignore},
    {SpecialKey::F5, Action::Ignore},          {SpecialKey::F6, Action::Ignore},
    {SpecialKey::F7, Action::Ignore},          {SpecialKey::F8, Action::Ignore},
    {SpecialKey::F9, Action::Ignore},          {SpecialKey::F10, Action::Ignore},
    {SpecialKey::F11, Action::Ignore},         {SpecialKey::F12, Action::Ignore},
}};

// The actions that switch insert mode off before they act.
constexpr std::array kEndingInsert{
    Action::Enter,     Action::Left,
    Action::Right,     Action::Home,
    Action::End,       Action::WordRight,
    Action::WordLeft,  Action::EraseToEnd,
    Action::EraseLine, Action::IgnoreEndingInsert,
    Action::Break,
};

}  // namespace

// The kind of the key picks the table, so a special key is never looked up by its byte. The
// fallbacks differ: an unlisted special key beeps, an unlisted character is typed.
LineEditor::Action LineEditor::actionOf(Key key) {
  switch (key.kind) {
    case KeyKind::EndOfInput:
      return Action::EndOfInput;
    case KeyKind::Close:
      return Action::Close;
    case KeyKind::Special: {
      const auto* found =
          std::find_if(kSpecialActions.begin(), kSpecialActions.end(),
                       [key](const auto& entry) { return entry.first == key.special; });
      return found == kSpecialActions.end() ? Action::Beep : found->second;
    }
    case KeyKind::Character:
      break;
  }
  const auto* found = std::find_if(kControlActions.begin(), kControlActions.end(),
                                   [key](const KeyAction& entry) { return entry.key == key.code; });
  return found == kControlActions.end() ? Action::Type : found->action;
}

EditOutcome LineEditor::apply(Key key) {
  const Action action = actionOf(key);
  // This has to precede perform(). Type, Tab, Backspace, Delete and ToggleInsert are not in the
  // list, so insert mode lasts through typing and deleting.
  if (std::find(kEndingInsert.begin(), kEndingInsert.end(), action) != kEndingInsert.end()) {
    insert_ = false;
  }
  return perform(action, key.code);
}

EditOutcome LineEditor::perform(Action action, std::uint8_t byte) {
  switch (action) {
    case Action::Type:
      return type(byte) ? EditOutcome::Editing : EditOutcome::Beep;
    case Action::Tab:
      return tab() ? EditOutcome::Editing : EditOutcome::Beep;
    case Action::Right:
      if (cursor_ < text_.size()) {
        ++cursor_;
        return EditOutcome::Editing;
      }
      // At the end of the line there is nothing to step over, so Right lengthens the line by a
      // blank, and beeps once the line is full.
      return type(' ') ? EditOutcome::Editing : EditOutcome::Beep;
    case Action::Backspace:
    case Action::Delete:
    case Action::EraseToEnd:
    case Action::EraseLine:
      eraseBy(action);
      return EditOutcome::Editing;
    case Action::Left:
    case Action::Home:
    case Action::End:
    case Action::WordRight:
    case Action::WordLeft:
      cursor_ = cursorAfter(action);
      return EditOutcome::Editing;
    case Action::ToggleInsert:
      insert_ = !insert_;
      return EditOutcome::Editing;
    case Action::Ignore:
    case Action::IgnoreEndingInsert:
      return EditOutcome::Editing;
    case Action::ToggleFunctionKeys:
      return EditOutcome::ToggleFunctionKeys;
    case Action::Enter:
      return EditOutcome::Enter;
    case Action::Break:
      return EditOutcome::Break;
    case Action::Beep:
      return EditOutcome::Beep;
    case Action::Close:
      return EditOutcome::Close;
    case Action::EndOfInput:
      return EditOutcome::EndOfInput;
  }
  return EditOutcome::Editing;
}

// Types blanks up to the next multiple of kTabWidth, at least one: from column 3 five blanks, from
// column 8 eight. With insert mode off they overwrite what is there. Blanks typed before a refusal
// stay: at the end of a 250-character line five go in, then the sixth is refused.
bool LineEditor::tab() {
  do {
    if (!type(' ')) {
      return false;
    }
  } while (cursor_ % kTabWidth != 0);
  return true;
}

std::size_t LineEditor::cursorAfter(Action move) const {
  const std::size_t size = text_.size();
  std::size_t i = cursor_;
  switch (move) {
    case Action::Left:
      return i > 0 ? i - 1 : 0;
    case Action::Home:
      return 0;
    case Action::End:
      return size;
    // Skips the rest of the current word, then the separators: in "ab, cd" the cursor goes from 0
    // over 2 to 4, the start of "cd".
    case Action::WordRight:
      while (i < size && isWordCharacter(text_[i])) {
        ++i;
      }
      while (i < size && !isWordCharacter(text_[i])) {
        ++i;
      }
      return i;
    // Tests the character before the cursor, so it ends on the first letter of a word: in "ab, cd"
    // from 4 back to 0.
    case Action::WordLeft:
      while (i > 0 && !isWordCharacter(text_[i - 1])) {
        --i;
      }
      while (i > 0 && isWordCharacter(text_[i - 1])) {
        --i;
      }
      return i;
    default:
      return i;
  }
}

void LineEditor::eraseBy(Action erasure) {
  const std::size_t size = text_.size();
  switch (erasure) {
    case Action::Backspace:
      if (cursor_ > 0) {
        --cursor_;
        erase(cursor_);
      } else if (size > 0) {
        erase(0);
      }
      break;
    case Action::Delete:
      if (cursor_ < size) {
        erase(cursor_);
      }
      break;
    case Action::EraseToEnd:
      // The range needs the old length, so it is recorded before the text shrinks; the vacated
      // places are then shown as blanks.
      touch(cursor_, size);
      text_.resize(cursor_);
      break;
    case Action::EraseLine:
      touch(0, size);
      text_.clear();
      cursor_ = 0;
      break;
    default:
      break;
  }
}

// Overwrites under the cursor, or inserts when insert mode is on or the cursor is at the end. The
// length limit applies only to growth, so a full line can still be overwritten.
bool LineEditor::type(std::uint8_t byte) {
  const char c = static_cast<char>(byte);
  if (!insert_ && cursor_ < text_.size()) {
    text_[cursor_] = c;
    touch(cursor_, cursor_ + 1);
  } else {
    if (text_.size() >= kMaxLength) {
      return false;
    }
    text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(cursor_), c);
    // The size already counts the new character, so the whole shifted tail is covered: inserting
    // at 1 in "abc" marks 1 to 4.
    touch(cursor_, text_.size());
  }
  ++cursor_;
  return true;
}

// Callers pass an index below the length. Touching first includes the place the last character
// leaves: erasing index 1 of "abcd" marks 1 to 4, and index 3 becomes a blank.
void LineEditor::erase(std::size_t index) {
  touch(index, text_.size());
  text_.erase(index, 1);
}

void LineEditor::touch(std::size_t from, std::size_t to) {
  if (from >= to) {
    return;
  }
  // Equal ends mean nothing is pending. The range is then replaced, since merging with 0 would
  // stretch it to the start of the line.
  if (damageFrom_ == damageTo_) {
    damageFrom_ = from;
    damageTo_ = to;
  } else {
    // One range spans all changes, including untouched places between them: 2 to 3 and 7 to 9
    // become 2 to 9.
    damageFrom_ = std::min(damageFrom_, from);
    damageTo_ = std::max(damageTo_, to);
  }
}

LineDamage LineEditor::takeDamage() {
  const LineDamage damage{damageFrom_, damageTo_};
  damageFrom_ = damageTo_ = 0;
  return damage;
}

}  // namespace vortell
