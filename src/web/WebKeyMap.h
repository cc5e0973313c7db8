// WebKeyMap turns a key press of a web page (the key and code of a
// KeyboardEvent and its modifier keys) into the program's keys, the way
// SdlKeyMap does for the window: a printable character is its code page 437
// byte (characters the code page lacks are dropped); Ctrl+letter is its
// control character (Ctrl+A 1 to Ctrl+Z 26, Ctrl+C included); Enter,
// Backspace, Tab and Esc are 13, 8, 9 and 27 (Ctrl+Enter is a line feed); the
// cursor and editing keys, their Ctrl forms and F1 to F12 are special keys,
// and Ctrl+Pause is the break key. The browser has already applied Num Lock
// to the keypad. Modifier keys alone, dead keys and keys pressed with the
// Meta (Command) key give nothing, so the browser keeps its own shortcuts.
//
// Print Screen and F12 are the page's picture keys: isPictureKey says so,
// and they give no key to the program.
#pragma once

#include <deque>
#include <string_view>

#include "platform/Platform.h"

namespace vortell {

struct WebKeyPress {
  std::string_view key;   // KeyboardEvent.key: "a", "Enter", "ArrowLeft", ...
  std::string_view code;  // KeyboardEvent.code: the key's place, "KeyA", ...
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// Appends the keys that press stands for to keys, in order.
void translateWebKey(const WebKeyPress& press, std::deque<Key>& keys);

// Whether press asks for a picture of the screen.
bool isPictureKey(const WebKeyPress& press);

}  // namespace vortell
