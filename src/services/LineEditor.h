// LineEditor holds the line being typed at a prompt and applies the editing
// keys to it, one key at a time: the characters (at most 255), the editing
// cursor (0 to the line's length) and the insert mode, which is off when a
// line begins. It draws nothing; after each key takeDamage() tells which
// part of the line the screen has to show anew.
//
// Keys: Enter (13) ends the line; Backspace (8), Del, Tab (9), Ins and
// Ctrl+R (18) edit; Left/Ctrl+], Right/Ctrl+\, Home/Ctrl+K, End/Ctrl+N,
// Ctrl+Right/Ctrl+F and Ctrl+Left/Ctrl+B move; Ctrl+End/Ctrl+E and
// Esc/Ctrl+U erase; Ctrl+J is ignored; Ctrl+T asks for the function-key
// line; Ctrl+C and the break key break; Ctrl+G, Ctrl+L, Ctrl+2 (byte 0),
// Up, Down, Ctrl+Home, the page keys and unknown special keys only beep;
// F1 to F12 are ignored. The keys that end the line, move, erase or break,
// and Ctrl+J, switch insert mode off before they act. Every other byte is
// typed into the line as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace vortell {

enum class EditOutcome : std::uint8_t {
  Editing,             // the key was applied, or had nothing to do
  Beep,                // the key was refused or is not an editing key
  ToggleFunctionKeys,  // Ctrl+T
  Enter,               // the line is complete
  Break,               // Ctrl+C or the break key
  Close,               // the program is asked to stop
  EndOfInput,          // redirected input has ended
};

// Indexes from to to - 1 of the line are to be shown again; those at or past
// the line's length as blanks. Nothing when from == to.
struct LineDamage {
  std::size_t from = 0;
  std::size_t to = 0;
  friend bool operator==(const LineDamage&, const LineDamage&) = default;
};

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;
  static constexpr std::size_t kTabWidth = 8;

  EditOutcome apply(Key key);

  std::string_view text() const { return text_; }
  std::size_t cursor() const { return cursor_; }
  bool insertMode() const { return insert_; }
  // The part of the line changed since the last call.
  LineDamage takeDamage();

  // What a key does; the tables of keys to actions are the editor's own.
  enum class Action : std::uint8_t;

 private:
  static Action actionOf(Key key);
  EditOutcome perform(Action action, std::uint8_t byte);
  bool type(std::uint8_t byte);
  bool tab();
  std::size_t cursorAfter(Action move) const;
  void eraseBy(Action erasure);
  void erase(std::size_t index);
  void touch(std::size_t from, std::size_t to);

  std::string text_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
  std::size_t damageFrom_ = 0;
  std::size_t damageTo_ = 0;
};

}  // namespace vortell
