/*
 * Translates one key press into at most one program key by trying the cases in a fixed order:
 * presses left to the page, named keys, other special keys, Ctrl characters, and last plain text.
 * The first case that applies decides. The order matters because a browser puts names and typed
 * characters in the same field, and because Ctrl must be dealt with before a character is taken as
 * typed.
 */
#include "web/WebKeyMap.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/ControlCodes.h"
#include "platform/Cp437.h"

namespace vortell {
namespace {

using namespace controlCode;

// One row of the table below: the key's browser name and what it gives without and with Ctrl. A
// key with no Ctrl form of its own repeats the plain one, so the lookup needs no special case.
struct NamedKey {
  std::string_view name;
  Key plain;
  Key withCtrl;
};

constexpr Key special(SpecialKey s) { return Key::of(s); }
constexpr Key character(std::uint8_t c) { return Key::character(c); }

// Names must match exactly, capitals included. F12 has no row because translateWebKey() turns
// picture keys away before it searches here.
constexpr std::array kNamedKeys = {
    NamedKey{"Enter", character(kEnter), character(kLineFeed)},
    NamedKey{"Backspace", character(kBackspace), character(kBackspace)},
    NamedKey{"Tab", character(kTab), character(kTab)},
    NamedKey{"Escape", character(kEscape), character(kEscape)},
    NamedKey{"ArrowLeft", special(SpecialKey::Left), special(SpecialKey::CtrlLeft)},
    NamedKey{"ArrowRight", special(SpecialKey::Right), special(SpecialKey::CtrlRight)},
    NamedKey{"ArrowUp", special(SpecialKey::Up), special(SpecialKey::Up)},
    NamedKey{"ArrowDown", special(SpecialKey::Down), special(SpecialKey::Down)},
    NamedKey{"Home", special(SpecialKey::Home), special(SpecialKey::CtrlHome)},
    NamedKey{"End", special(SpecialKey::End), special(SpecialKey::CtrlEnd)},
    NamedKey{"PageUp", special(SpecialKey::PageUp), special(SpecialKey::CtrlPageUp)},
    NamedKey{"PageDown", special(SpecialKey::PageDown), special(SpecialKey::CtrlPageDown)},
    NamedKey{"Insert", special(SpecialKey::Insert), special(SpecialKey::Insert)},
    NamedKey{"Delete", special(SpecialKey::Delete), special(SpecialKey::Delete)},
    NamedKey{"F1", special(SpecialKey::F1), special(SpecialKey::F1)},
    NamedKey{"F2", special(SpecialKey::F2), special(SpecialKey::F2)},
    NamedKey{"F3", special(SpecialKey::F3), special(SpecialKey::F3)},
    NamedKey{"F4", special(SpecialKey::F4), special(SpecialKey::F4)},
    NamedKey{"F5", special(SpecialKey::F5), special(SpecialKey::F5)},
    NamedKey{"F6", special(SpecialKey::F6), special(SpecialKey::F6)},
    NamedKey{"F7", special(SpecialKey::F7), special(SpecialKey::F7)},
    NamedKey{"F8", special(SpecialKey::F8), special(SpecialKey::F8)},
    NamedKey{"F9", special(SpecialKey::F9), special(SpecialKey::F9)},
    NamedKey{"F10", special(SpecialKey::F10), special(SpecialKey::F10)},
    NamedKey{"F11", special(SpecialKey::F11), special(SpecialKey::F11)},
    // Ctrl+Pause is reported as "Cancel" by some systems.
    NamedKey{"Pause", special(SpecialKey::Other), special(SpecialKey::Break)},
    NamedKey{"Cancel", special(SpecialKey::Break), special(SpecialKey::Break)},
};

// Keys the program knows only as some other special key.
constexpr std::array<std::string_view, 15> kOtherKeys = {
    "F13", "F14", "F15", "F16", "F17",         "F18",        "F19",   "F20",
    "F21", "F22", "F23", "F24", "ContextMenu", "ScrollLock", "Clear",
};

// The control characters of Ctrl with a punctuation or digit key, by the
// character the key shows with or without Shift.
constexpr std::array<std::pair<char, std::uint8_t>, 10> kControlPunctuation = {{
    {'[', 27},
    {'{', 27},
    {'\\', 28},
    {'|', 28},
    {']', 29},
    {'}', 29},
    {'6', 30},
    {'^', 30},
    {'-', 31},
    {'_', 31},
}};

// The single code point of text, if it is exactly one well-formed one.
std::optional<char32_t> singleCodePoint(std::string_view text) {
  if (text.empty()) {
    return std::nullopt;
  }
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 1;
  char32_t value = lead;
  // The lead byte tells the length and holds the top bits of the value. For "é", bytes C3 A9, the
  // length is 2 and the value starts as 3; the loop below makes it 3 * 64 + 0x29 = 0xE9.
  if (lead >= 0xF0 && lead < 0xF8) {
    length = 4;
    value = lead & 0x07U;
  } else if (lead >= 0xE0) {
    // Leads from 0xF8 up also come here, and length 0 marks them as malformed.
    length = lead < 0xF0 ? 3 : 0;
    value = lead & 0x0FU;
  } else if (lead >= 0xC0) {
    length = 2;
    value = lead & 0x1FU;
  } else if (lead >= 0x80) {
    // 0x80 to 0xBF can only continue a character, not begin one.
    length = 0;
  }
  // This also drops the names of keys in no table: "Shift" begins with a one-byte character but is
  // five bytes long, so a modifier pressed alone types nothing.
  if (length == 0 || text.size() != length) {
    return std::nullopt;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0U) != 0x80U) {
      return std::nullopt;
    }
    value = (value << 6U) | (next & 0x3FU);
  }
  return value;
}

// The control character typed with Ctrl and a character key, if any.
std::optional<Key> controlCharacter(const WebKeyPress& press) {
  // A single byte is an ASCII character here; letters of other alphabets take two bytes or more in
  // UTF-8 and go on to the test of the key's place.
  if (press.key.size() == 1) {
    const char c = press.key[0];
    if (c >= 'a' && c <= 'z') {
      return Key::character(static_cast<std::uint8_t>(c - 'a' + 1));
    }
    if (c >= 'A' && c <= 'Z') {
      // Capitals give the same codes as small letters, so Shift and Caps Lock make no difference:
      // both 'c' and 'C' give 3.
      return Key::character(static_cast<std::uint8_t>(c - 'A' + 1));
    }
    for (const auto& [shown, control] : kControlPunctuation) {
      if (c == shown) {
        return Key::character(control);
      }
    }
    // Ctrl+@ traditionally stands for character 0; here it becomes a special key, so no zero
    // character enters the queue this way.
    if (c == '2' || c == '@') {
      return Key::of(SpecialKey::Other);
    }
  }
  // Layouts without Latin letters: the letter printed at that place.
  constexpr std::string_view kLetterPlace = "Key";
  // The length is checked first, so the code is "Key" and exactly one more character, which back()
  // then reads.
  if (press.code.size() == kLetterPlace.size() + 1 && press.code.starts_with(kLetterPlace)) {
    const char letter = press.code.back();
    // An ASCII character has already had its chance above, so the place does not override it. On a
    // Cyrillic layout the key at KeyC shows a two-byte letter, and Ctrl with it gives 3.
    if (letter >= 'A' && letter <= 'Z' && (press.key.size() != 1 || press.key[0] >= 0x7F)) {
      return Key::character(static_cast<std::uint8_t>(letter - 'A' + 1));
    }
  }
  return std::nullopt;
}

}  // namespace

// Looks only at the key's name, so the answer is the same with any modifier held.
bool isPictureKey(const WebKeyPress& press) {
  return press.key == "PrintScreen" || press.key == "F12";
}

void translateWebKey(const WebKeyPress& press, std::deque<Key>& keys) {
  // Tested before the tables, so that even a named key such as Enter gives nothing while Meta is
  // held.
  if (press.meta || isPictureKey(press)) {
    return;
  }
  const bool ctrl = press.ctrl;
  for (const NamedKey& named : kNamedKeys) {
    if (press.key == named.name) {
      // Alt is not looked at for named keys: Ctrl+Alt+Enter gives the same line feed as
      // Ctrl+Enter.
      keys.push_back(ctrl ? named.withCtrl : named.plain);
      return;
    }
  }
  for (const std::string_view other : kOtherKeys) {
    if (press.key == other) {
      keys.push_back(Key::of(SpecialKey::Other));
      return;
    }
  }
  // With Alt as well (AltGr on some systems) the key's character is taken.
  if (ctrl && !press.alt) {
    if (const auto control = controlCharacter(press)) {
      keys.push_back(*control);
    }
    // Returns even when no control character was found, so that Ctrl+5, for example, gives nothing
    // instead of typing a 5.
    return;
  }
  if (const auto codePoint = singleCodePoint(press.key)) {
    // Control codes are not accepted as text; Enter, Tab and the like come from the table of named
    // keys, the others from Ctrl.
    if (*codePoint >= 0x20) {
      if (const auto byte = unicodeToCp437(*codePoint)) {
        keys.push_back(Key::character(*byte));
      }
    }
  }
}

}  // namespace vortell
