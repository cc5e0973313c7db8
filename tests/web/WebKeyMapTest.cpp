// The web page's key presses as the line editor receives them: each press,
// with its key, code and modifiers, turned into the program's keys.
#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <string>
#include <vector>

#include "web/WebKeyMap.h"

namespace vortell {
namespace {

// One row of the table: a press and the exact keys it must give, in order. An empty `keys` means
// the press must give nothing at all. Rows are brace-initialized, so the order of the fields
// matters.
struct WebKeyCase {
  // Also the source of the test's name, so two names must still differ once their punctuation has
  // become underscores: "Ctrl+[ is Esc" and "Ctrl+] is 29" stay apart only by their endings.
  const char* name;
  WebKeyPress press;
  std::vector<Key> keys;
};

Key ch(std::uint8_t code) { return Key::character(code); }
Key sp(SpecialKey key) { return Key::of(key); }

WebKeyPress plain(std::string_view key, std::string_view code = "") { return {key, code}; }
// The flags follow the order Ctrl, Alt, Meta. Shift has no flag here; it shows only in the key's
// text, as in "Z" or "_".
WebKeyPress ctrl(std::string_view key, std::string_view code = "") {
  return {key, code, true, false, false};
}

class WebKeyMapTest : public testing::TestWithParam<WebKeyCase> {};

TEST_P(WebKeyMapTest, GivesTheKeysOfThePress) {
  // Starts empty for each row, so whatever it holds afterwards came from this one press.
  std::deque<Key> keys;
  translateWebKey(GetParam().press, keys);
  // Copied into a vector because a deque does not compare with one. The comparison covers number
  // and order, so a surplus key fails the row too.
  EXPECT_EQ(std::vector<Key>(keys.begin(), keys.end()), GetParam().keys);
}

// The expected control codes are the low five bits of the ASCII character: 'c' is 0x63 and gives
// 3, '[' is 0x5B and gives 27, '_' is 0x5F and gives 31. On the Cyrillic layout the text is no
// Latin letter, so the 1 can only come from the code "KeyA". The two Numpad7 rows show the
// reverse: one code gives Home or '7', depending on the text.
INSTANTIATE_TEST_SUITE_P(
    Presses, WebKeyMapTest,
    testing::Values(
        WebKeyCase{"a letter is its character", plain("a", "KeyA"), {ch('a')}},
        WebKeyCase{"a digit and a point", plain(".", "Period"), {ch('.')}},
        WebKeyCase{"a character in code page 437", plain("\xC3\xA9"), {ch(0x82)}},
        WebKeyCase{"a character the code page lacks is dropped", plain("\xE2\x82\xAC"), {}},
        WebKeyCase{"two code points in one key are no character", plain("e\xCC\x81"), {}},
        WebKeyCase{"a malformed key text is no character", plain("\xC3"), {}},
        WebKeyCase{"Enter is 13", plain("Enter", "Enter"), {ch(13)}},
        WebKeyCase{"the keypad's Enter is 13", plain("Enter", "NumpadEnter"), {ch(13)}},
        WebKeyCase{"Ctrl+Enter is a line feed", ctrl("Enter"), {ch(10)}},
        WebKeyCase{"Backspace is 8", plain("Backspace"), {ch(8)}},
        WebKeyCase{"Tab is 9", plain("Tab"), {ch(9)}},
        WebKeyCase{"Esc is 27", plain("Escape"), {ch(27)}},
        WebKeyCase{"Ctrl+C is 3", ctrl("c", "KeyC"), {ch(3)}},
        WebKeyCase{"Ctrl+Shift+Z is 26", ctrl("Z", "KeyZ"), {ch(26)}},
        WebKeyCase{"Ctrl+letter on a Cyrillic layout", ctrl("\xD1\x84", "KeyA"), {ch(1)}},
        WebKeyCase{"Ctrl+[ is Esc", ctrl("[", "BracketLeft"), {ch(27)}},
        WebKeyCase{"Ctrl+] is 29", ctrl("]", "BracketRight"), {ch(29)}},
        WebKeyCase{"Ctrl+6 is 30", ctrl("6", "Digit6"), {ch(30)}},
        WebKeyCase{"Ctrl+Shift+- is 31", ctrl("_", "Minus"), {ch(31)}},
        WebKeyCase{"Ctrl+2 is a special key", ctrl("2", "Digit2"), {sp(SpecialKey::Other)}},
        WebKeyCase{"Ctrl+1 is nothing", ctrl("1", "Digit1"), {}},
        WebKeyCase{
            "Ctrl+Alt leaves the layout's character", {"@", "KeyQ", true, true, false}, {ch('@')}},
        WebKeyCase{"a key with Meta is the browser's", {"c", "KeyC", false, false, true}, {}},
        WebKeyCase{"the arrows", plain("ArrowLeft"), {sp(SpecialKey::Left)}},
        WebKeyCase{"Ctrl+Right arrow", ctrl("ArrowRight"), {sp(SpecialKey::CtrlRight)}},
        WebKeyCase{"Ctrl+Up arrow is the Up arrow", ctrl("ArrowUp"), {sp(SpecialKey::Up)}},
        WebKeyCase{"Home", plain("Home", "Numpad7"), {sp(SpecialKey::Home)}},
        WebKeyCase{"Ctrl+End", ctrl("End"), {sp(SpecialKey::CtrlEnd)}},
        WebKeyCase{"Ctrl+Page Down", ctrl("PageDown"), {sp(SpecialKey::CtrlPageDown)}},
        WebKeyCase{"Ins", plain("Insert"), {sp(SpecialKey::Insert)}},
        WebKeyCase{"Del", plain("Delete"), {sp(SpecialKey::Delete)}},
        WebKeyCase{"the keypad's digits with Num Lock", plain("7", "Numpad7"), {ch('7')}},
        WebKeyCase{"F1", plain("F1"), {sp(SpecialKey::F1)}},
        WebKeyCase{"F11", plain("F11"), {sp(SpecialKey::F11)}},
        WebKeyCase{"F9, the sheet key", plain("F9"), {sp(SpecialKey::F9)}},
        WebKeyCase{"F12 is the picture key", plain("F12"), {}},
        WebKeyCase{"Print Screen is the picture key", plain("PrintScreen"), {}},
        WebKeyCase{"Ctrl+Pause is the break key", ctrl("Pause"), {sp(SpecialKey::Break)}},
        WebKeyCase{"Ctrl+Pause reported as Cancel", ctrl("Cancel"), {sp(SpecialKey::Break)}},
        WebKeyCase{"Pause alone is some other key", plain("Pause"), {sp(SpecialKey::Other)}},
        WebKeyCase{"F13 is some other key", plain("F13"), {sp(SpecialKey::Other)}},
        WebKeyCase{"a modifier alone is nothing", plain("Shift", "ShiftLeft"), {}},
        WebKeyCase{"Ctrl alone is nothing", ctrl("Control", "ControlLeft"), {}},
        WebKeyCase{"a dead key is nothing", plain("Dead", "BracketLeft"), {}},
        WebKeyCase{"an unknown named key is nothing", plain("AudioVolumeUp"), {}}),
    [](const testing::TestParamInfo<WebKeyCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameterized test's name,
      // and the names must be unique within the suite.
      std::string name;
      for (const char c : std::string_view(info.param.name)) {
        // The cast is needed because `isalnum` is undefined for a negative `char` other than EOF.
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
      }
      return name;
    });

// Complements the table, where these same two keys give no program keys: they are recognized
// through this predicate instead. F11 marks the border, as it must still reach the program.
TEST(WebPictureKey, IsPrintScreenOrF12) {
  EXPECT_TRUE(isPictureKey(plain("PrintScreen")));
  EXPECT_TRUE(isPictureKey(plain("F12")));
  EXPECT_FALSE(isPictureKey(plain("F11")));
  EXPECT_FALSE(isPictureKey(plain("p", "KeyP")));
}

}  // namespace
}  // namespace vortell
