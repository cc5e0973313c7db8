// SdlKeyMap turns the window's key and text events into the program's keys.
// Printable characters come from text events, as UTF-8 turned into code page
// 437 (characters the code page lacks are dropped); Ctrl+letter is its
// control character (Ctrl+A 1 to Ctrl+Z 26, Ctrl+C included); Enter,
// Backspace, Tab and Esc are 13, 8, 9 and 27; the cursor and editing keys,
// their Ctrl forms and F1 to F12 are special keys, and Ctrl+Pause is the
// break key. The keypad follows Num Lock. Modifier keys alone, and Print
// Screen, give nothing. Keys outside the editor's table are SpecialKey::Other
// (the editor beeps): anything with the left Alt key (without Ctrl), Shift+Tab, Ctrl+Del
// and Ctrl+Backspace.
//
// A key pressed with Ctrl or the left Alt key may also produce a text event;
// the map drops the text event that follows such a key press, so no key
// arrives twice.
#pragma once

#include <deque>

#include "platform/Platform.h"

union SDL_Event;

namespace vortell {

class SdlKeyMap {
 public:
  // Appends the keys that event stands for to keys, in order.
  void translate(const SDL_Event& event, std::deque<Key>& keys);

 private:
  bool dropNextText_ = false;
};

}  // namespace vortell
