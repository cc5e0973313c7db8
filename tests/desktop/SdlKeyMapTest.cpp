// The window's keys as the line editor receives them: SDL key and text
// events pushed into the queue of an open window, read back through the
// platform in order.
#include <gtest/gtest.h>

#include "DesktopTestSupport.h"

namespace vortell::test {
namespace {

// One row of the table: a batch of window events and the complete list of keys it must turn into.
// The comparison is of whole lists, so a key too many fails a row just as a missing one does.
struct KeyCase {
  const char* name;
  // Pushed as one batch before anything is read, so a key press and the text that belongs to it
  // are both waiting when the platform takes the first of them.
  std::vector<SDL_Event> events;
  // Empty where the events must give no key at all, as for Shift or Caps Lock pressed alone.
  std::vector<Key> keys;
};

// The code is a byte of code page 437, not Unicode: the text C3 A9 (e with an acute accent) is
// expected as 0x82. Control codes go through here too, such as 13 for Enter.
Key ch(std::uint8_t code) { return Key::character(code); }
Key sp(SpecialKey key) { return Key::of(key); }

// The rows run in order on one platform. Text straight after a Ctrl key press is swallowed as that
// key's own (Ctrl+A with "a" gives only 1), so a row that starts with text should not follow one
// that ends in a Ctrl key press.
std::vector<KeyCase> keyCases() {
  const Uint16 ctrl = KMOD_LCTRL;
  // Num Lock decides what a keypad press means: with it, keypad 4 gives nothing itself and its
  // text gives '4'; without it, the same press is Left.
  const Uint16 num = KMOD_NUM;
  // Ctrl with a letter gives the letter's place in the alphabet: A is 1, T is 20, Z is 26. On the
  // Cyrillic layout the key symbol 0x0444 is no Latin letter, so the expected 1 comes from the
  // scancode, that of A.
  return {
      {"a letter is its text", {keyDown(SDLK_a), textInput("a")}, {ch('a')}},
      {"text in code page 437", {textInput("\xC3\xA9\xC2\xBD")}, {ch(0x82), ch(0xAB)}},
      {"text the code page lacks is dropped",
       {textInput("x\xE2\x82\xAC"
                  "y")},
       {ch('x'), ch('y')}},
      {"Ctrl+A with its text is 1, once", {keyDown(SDLK_a, ctrl), textInput("a")}, {ch(1)}},
      {"Ctrl+C is 3", {keyDown(SDLK_c, ctrl)}, {ch(3)}},
      {"Ctrl+Shift+Z is 26", {keyDown(SDLK_z, ctrl | KMOD_LSHIFT), textInput("Z")}, {ch(26)}},
      {"Ctrl+letter on a Cyrillic layout",
       {keyDown(0x0444, ctrl, SDL_SCANCODE_A), textInput("\xD1\x84")},
       {ch(1)}},
      {"the text after a Ctrl key is taken when another key came between",
       {keyDown(SDLK_t, ctrl), keyDown(SDLK_b), textInput("b")},
       {ch(20), ch('b')}},
      {"Ctrl+Alt leaves the layout's character",
       {keyDown(SDLK_q, KMOD_LCTRL | KMOD_LALT), textInput("@")},
       {ch('@')}},
      {"Ctrl+[ \\ ]",
       {keyDown(SDLK_LEFTBRACKET, ctrl), keyDown(SDLK_BACKSLASH, ctrl),
        keyDown(SDLK_RIGHTBRACKET, ctrl)},
       {ch(27), ch(28), ch(29)}},
      {"Ctrl+2 is a special key", {keyDown(SDLK_2, ctrl), textInput("2")}, {sp(SpecialKey::Other)}},
      {"Enter, Backspace, Tab, Esc",
       {keyDown(SDLK_RETURN), keyDown(SDLK_KP_ENTER, num), keyDown(SDLK_BACKSPACE),
        keyDown(SDLK_TAB), keyDown(SDLK_ESCAPE)},
       {ch(13), ch(13), ch(8), ch(9), ch(27)}},
      {"Ctrl+Enter is a line feed", {keyDown(SDLK_RETURN, ctrl)}, {ch(10)}},
      {"cursor and editing keys",
       {keyDown(SDLK_LEFT), keyDown(SDLK_RIGHT), keyDown(SDLK_UP), keyDown(SDLK_DOWN),
        keyDown(SDLK_HOME), keyDown(SDLK_END), keyDown(SDLK_DELETE), keyDown(SDLK_INSERT),
        keyDown(SDLK_PAGEUP), keyDown(SDLK_PAGEDOWN)},
       {sp(SpecialKey::Left), sp(SpecialKey::Right), sp(SpecialKey::Up), sp(SpecialKey::Down),
        sp(SpecialKey::Home), sp(SpecialKey::End), sp(SpecialKey::Delete), sp(SpecialKey::Insert),
        sp(SpecialKey::PageUp), sp(SpecialKey::PageDown)}},
      {"their Ctrl forms",
       {keyDown(SDLK_LEFT, ctrl), keyDown(SDLK_RIGHT, KMOD_RCTRL), keyDown(SDLK_HOME, ctrl),
        keyDown(SDLK_END, ctrl), keyDown(SDLK_PAGEUP, ctrl), keyDown(SDLK_PAGEDOWN, ctrl),
        keyDown(SDLK_UP, ctrl)},
       {sp(SpecialKey::CtrlLeft), sp(SpecialKey::CtrlRight), sp(SpecialKey::CtrlHome),
        sp(SpecialKey::CtrlEnd), sp(SpecialKey::CtrlPageUp), sp(SpecialKey::CtrlPageDown),
        sp(SpecialKey::Up)}},
      {"function keys",
       {keyDown(SDLK_F1), keyDown(SDLK_F7), keyDown(SDLK_F11), keyDown(SDLK_F13)},
       {sp(SpecialKey::F1), sp(SpecialKey::F7), sp(SpecialKey::F11), sp(SpecialKey::Other)}},
      {"Ctrl+Pause is the break key, Pause alone another special key",
       {keyDown(SDLK_PAUSE, ctrl), keyDown(SDLK_PAUSE)},
       {sp(SpecialKey::Break), sp(SpecialKey::Other)}},
      {"modifier and lock keys alone give nothing",
       {keyDown(SDLK_LSHIFT, KMOD_LSHIFT), keyDown(SDLK_LCTRL, ctrl), keyDown(SDLK_LALT, KMOD_LALT),
        keyDown(SDLK_CAPSLOCK), keyDown(SDLK_NUMLOCKCLEAR)},
       {}},
      {"keypad without Num Lock is the cursor keys",
       {keyDown(SDLK_KP_4), keyDown(SDLK_KP_7), keyDown(SDLK_KP_1, ctrl), keyDown(SDLK_KP_0),
        keyDown(SDLK_KP_PERIOD)},
       {sp(SpecialKey::Left), sp(SpecialKey::Home), sp(SpecialKey::CtrlEnd), sp(SpecialKey::Insert),
        sp(SpecialKey::Delete)}},
      {"keypad with Num Lock is its digits",
       {keyDown(SDLK_KP_4, num), textInput("4"), keyDown(SDLK_KP_PERIOD, num), textInput(".")},
       {ch('4'), ch('.')}},
      {"keys outside the table are another special key, and type nothing",
       {keyDown(SDLK_a, KMOD_LALT), textInput("a"), keyDown(SDLK_LEFT, KMOD_LALT),
        keyDown(SDLK_TAB, KMOD_LSHIFT), keyDown(SDLK_DELETE, ctrl), keyDown(SDLK_BACKSPACE, ctrl)},
       {sp(SpecialKey::Other), sp(SpecialKey::Other), sp(SpecialKey::Other), sp(SpecialKey::Other),
        sp(SpecialKey::Other)}},
      {"AltGr still types its characters", {keyDown(SDLK_q, KMOD_RALT), textInput("@")}, {ch('@')}},
      {"order is kept across kinds",
       {textInput("1"), keyDown(SDLK_LEFT), textInput("2"), keyDown(SDLK_a, ctrl),
        keyDown(SDLK_RETURN)},
       {ch('1'), sp(SpecialKey::Left), ch('2'), ch(1), ch(13)}},
  };
}

TEST(SdlKeyMap, WindowEventsBecomeTheEditorsKeysInOrder) {
  useDummyDrivers();
  // The null device does not count as redirected input, so the keys are taken from the window;
  // with a pipe here the pushed events would give none.
  Fd null = openDevNull();
  Framebuffer pixels{};
  SdlPlatform platform({null.get(), null.get()});
  ASSERT_TRUE(platform.openDisplay(pixels));
  drainKeys(platform);  // the window's own start-up events
  // The loop keeps the returned vector alive until it ends, so the reference into it stays valid.
  for (const KeyCase& c : keyCases()) {
    SCOPED_TRACE(c.name);
    for (const SDL_Event& event : c.events) {
      push(event);
    }
    // Draining also leaves the queue empty for the next row, and a mismatch does not stop the rows
    // after it.
    EXPECT_EQ(drainKeys(platform), c.keys);
  }
}

}  // namespace
}  // namespace vortell::test
