#include "services/LineEditor.h"

#include <algorithm>

namespace vortell {
namespace {

bool isWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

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

LineEditor::Action LineEditor::actionOf(Key key) {
  switch (key.kind) {
    case KeyKind::EndOfInput:
      return Action::EndOfInput;
    case KeyKind::Close:
      return Action::Close;
    case KeyKind::Special:
      switch (key.special) {
        case SpecialKey::Left:
          return Action::Left;
        case SpecialKey::Right:
          return Action::Right;
        case SpecialKey::Home:
          return Action::Home;
        case SpecialKey::End:
          return Action::End;
        case SpecialKey::Delete:
          return Action::Delete;
        case SpecialKey::Insert:
          return Action::ToggleInsert;
        case SpecialKey::CtrlLeft:
          return Action::WordLeft;
        case SpecialKey::CtrlRight:
          return Action::WordRight;
        case SpecialKey::CtrlEnd:
          return Action::EraseToEnd;
        case SpecialKey::Break:
          return Action::Break;
        case SpecialKey::F1:
        case SpecialKey::F2:
        case SpecialKey::F3:
        case SpecialKey::F4:
        case SpecialKey::F5:
        case SpecialKey::F6:
        case SpecialKey::F7:
        case SpecialKey::F8:
        case SpecialKey::F9:
        case SpecialKey::F10:
        case SpecialKey::F11:
        case SpecialKey::F12:
          return Action::Ignore;
        default:
          return Action::Beep;
      }
    case KeyKind::Character:
      break;
  }
  switch (key.code) {
    case 13:
      return Action::Enter;
    case 8:
      return Action::Backspace;
    case 9:
      return Action::Tab;
    case 27:
    case 21:
      return Action::EraseLine;
    case 29:
      return Action::Left;
    case 28:
      return Action::Right;
    case 11:
      return Action::Home;
    case 14:
      return Action::End;
    case 6:
      return Action::WordRight;
    case 2:
      return Action::WordLeft;
    case 5:
      return Action::EraseToEnd;
    case 18:
      return Action::ToggleInsert;
    case 10:
      return Action::IgnoreEndingInsert;
    case 20:
      return Action::ToggleFunctionKeys;
    case 3:
      return Action::Break;
    case 7:
    case 12:
    case 0:
      return Action::Beep;
    default:
      return Action::Type;
  }
}

EditOutcome LineEditor::apply(Key key) {
  const Action action = actionOf(key);
  switch (action) {
    case Action::Enter:
    case Action::Left:
    case Action::Right:
    case Action::Home:
    case Action::End:
    case Action::WordRight:
    case Action::WordLeft:
    case Action::EraseToEnd:
    case Action::EraseLine:
    case Action::IgnoreEndingInsert:
    case Action::Break:
      insert_ = false;
      break;
    default:
      break;
  }
  return perform(action, key.code);
}

EditOutcome LineEditor::perform(Action action, std::uint8_t byte) {
  const std::size_t size = text_.size();
  switch (action) {
    case Action::Type:
      return type(byte) ? EditOutcome::Editing : EditOutcome::Beep;
    case Action::Tab:
      do {
        if (!type(' ')) {
          return EditOutcome::Beep;
        }
      } while (cursor_ % kTabWidth != 0);
      return EditOutcome::Editing;
    case Action::Backspace:
      if (cursor_ > 0) {
        --cursor_;
        erase(cursor_);
      } else if (size > 0) {
        erase(0);
      }
      return EditOutcome::Editing;
    case Action::Delete:
      if (cursor_ < size) {
        erase(cursor_);
      }
      return EditOutcome::Editing;
    case Action::Left:
      if (cursor_ > 0) {
        --cursor_;
      }
      return EditOutcome::Editing;
    case Action::Right:
      if (cursor_ < size) {
        ++cursor_;
        return EditOutcome::Editing;
      }
      return type(' ') ? EditOutcome::Editing : EditOutcome::Beep;
    case Action::Home:
      cursor_ = 0;
      return EditOutcome::Editing;
    case Action::End:
      cursor_ = size;
      return EditOutcome::Editing;
    case Action::WordRight: {
      std::size_t i = cursor_;
      while (i < size && isWordCharacter(text_[i])) {
        ++i;
      }
      while (i < size && !isWordCharacter(text_[i])) {
        ++i;
      }
      cursor_ = i;
      return EditOutcome::Editing;
    }
    case Action::WordLeft: {
      std::size_t i = cursor_;
      while (i > 0 && !isWordCharacter(text_[i - 1])) {
        --i;
      }
      while (i > 0 && isWordCharacter(text_[i - 1])) {
        --i;
      }
      cursor_ = i;
      return EditOutcome::Editing;
    }
    case Action::EraseToEnd:
      touch(cursor_, size);
      text_.resize(cursor_);
      return EditOutcome::Editing;
    case Action::EraseLine:
      touch(0, size);
      text_.clear();
      cursor_ = 0;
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
    touch(cursor_, text_.size());
  }
  ++cursor_;
  return true;
}

void LineEditor::erase(std::size_t index) {
  touch(index, text_.size());
  text_.erase(index, 1);
}

void LineEditor::touch(std::size_t from, std::size_t to) {
  if (from >= to) {
    return;
  }
  if (damageFrom_ == damageTo_) {
    damageFrom_ = from;
    damageTo_ = to;
  } else {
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
