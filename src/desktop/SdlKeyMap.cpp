#include "desktop/SdlKeyMap.h"

#include <SDL.h>

#include <optional>
#include <string_view>

#include "platform/ControlCodes.h"
#include "platform/Cp437.h"

namespace vortell {
namespace {

using namespace controlCode;

// The key of a cursor or editing key, in its plain or its Ctrl form.
std::optional<Key> navigationKey(SDL_Keycode sym, bool ctrl) {
  const auto pick = [ctrl](SpecialKey plain, SpecialKey withCtrl) {
    return Key::of(ctrl ? withCtrl : plain);
  };
  switch (sym) {
    case SDLK_LEFT:
      return pick(SpecialKey::Left, SpecialKey::CtrlLeft);
    case SDLK_RIGHT:
      return pick(SpecialKey::Right, SpecialKey::CtrlRight);
    case SDLK_UP:
      return Key::of(SpecialKey::Up);
    case SDLK_DOWN:
      return Key::of(SpecialKey::Down);
    case SDLK_HOME:
      return pick(SpecialKey::Home, SpecialKey::CtrlHome);
    case SDLK_END:
      return pick(SpecialKey::End, SpecialKey::CtrlEnd);
    case SDLK_PAGEUP:
      return pick(SpecialKey::PageUp, SpecialKey::CtrlPageUp);
    case SDLK_PAGEDOWN:
      return pick(SpecialKey::PageDown, SpecialKey::CtrlPageDown);
    case SDLK_INSERT:
      return Key::of(SpecialKey::Insert);
    case SDLK_DELETE:
      return Key::of(SpecialKey::Delete);
    default:
      return std::nullopt;
  }
}

// With Num Lock off the keypad's digits are the cursor keys printed on them.
std::optional<SDL_Keycode> keypadNavigation(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_KP_0:
      return SDLK_INSERT;
    case SDLK_KP_PERIOD:
      return SDLK_DELETE;
    case SDLK_KP_1:
      return SDLK_END;
    case SDLK_KP_2:
      return SDLK_DOWN;
    case SDLK_KP_3:
      return SDLK_PAGEDOWN;
    case SDLK_KP_4:
      return SDLK_LEFT;
    case SDLK_KP_6:
      return SDLK_RIGHT;
    case SDLK_KP_7:
      return SDLK_HOME;
    case SDLK_KP_8:
      return SDLK_UP;
    case SDLK_KP_9:
      return SDLK_PAGEUP;
    default:
      return std::nullopt;
  }
}

// The control character typed with Ctrl and a character key, if any.
std::optional<Key> controlCharacter(const SDL_Keysym& key) {
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
    return Key::character(static_cast<std::uint8_t>(key.sym - SDLK_a + 1));
  }
  // Layouts without Latin letters: the letter printed at that place.
  if (key.scancode >= SDL_SCANCODE_A && key.scancode <= SDL_SCANCODE_Z &&
      (key.sym < 0x20 || key.sym > 0x7E)) {
    return Key::character(static_cast<std::uint8_t>(key.scancode - SDL_SCANCODE_A + 1));
  }
  switch (key.sym) {
    case SDLK_LEFTBRACKET:
      return Key::character(27);
    case SDLK_BACKSLASH:
      return Key::character(28);
    case SDLK_RIGHTBRACKET:
      return Key::character(29);
    case SDLK_6:
      return Key::character(30);
    case SDLK_MINUS:
      return Key::character(31);
    case SDLK_2:
      return Key::of(SpecialKey::Other);
    default:
      return std::nullopt;
  }
}

// Left Alt makes no key of the editor's table with anything. The right Alt
// key is AltGr on many layouts, and Ctrl with Alt stands for it on some:
// both type characters.
bool withAlt(const SDL_Keysym& key) {
  return (key.mod & KMOD_LALT) != 0 && (key.mod & KMOD_CTRL) == 0;
}

bool isModifier(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
      return true;
    default:
      return false;
  }
}

std::optional<Key> keyDown(const SDL_Keysym& key) {
  const bool ctrl = (key.mod & KMOD_CTRL) != 0;
  const bool shift = (key.mod & KMOD_SHIFT) != 0;
  SDL_Keycode sym = key.sym;
  if (isModifier(sym)) {
    return std::nullopt;
  }
  if (withAlt(key)) {
    return Key::of(SpecialKey::Other);
  }
  if ((key.mod & KMOD_NUM) == 0) {
    if (const auto navigation = keypadNavigation(sym)) {
      sym = *navigation;
    }
  }
  // Keys the table knows only without Ctrl or Shift.
  if ((ctrl && (sym == SDLK_DELETE || sym == SDLK_BACKSPACE)) || (shift && sym == SDLK_TAB)) {
    return Key::of(SpecialKey::Other);
  }
  if (auto navigation = navigationKey(sym, ctrl)) {
    return navigation;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F12) {
    return Key::of(static_cast<SpecialKey>(static_cast<int>(SpecialKey::F1) + (sym - SDLK_F1)));
  }
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::character(ctrl ? kLineFeed : kEnter);
    case SDLK_BACKSPACE:
      return Key::character(kBackspace);
    case SDLK_TAB:
      return Key::character(kTab);
    case SDLK_ESCAPE:
      return Key::character(kEscape);
    case SDLK_PAUSE:
      return Key::of(ctrl ? SpecialKey::Break : SpecialKey::Other);
    case SDLK_F13:
    case SDLK_F14:
    case SDLK_F15:
    case SDLK_F16:
    case SDLK_F17:
    case SDLK_F18:
    case SDLK_F19:
    case SDLK_F20:
    case SDLK_F21:
    case SDLK_F22:
    case SDLK_F23:
    case SDLK_F24:
    case SDLK_APPLICATION:
    case SDLK_SCROLLLOCK:
      return Key::of(SpecialKey::Other);
    default:
      break;
  }
  // With Alt as well the key's text, if it makes any, is the character.
  if (ctrl && (key.mod & KMOD_ALT) == 0) {
    return controlCharacter(key);
  }
  return std::nullopt;
}

// The code points of UTF-8 text; a byte that is no character is dropped.
template <typename Visit>
void forEachCodePoint(std::string_view text, Visit visit) {
  while (!text.empty()) {
    const Utf8Character character = decodeUtf8(text);
    if (character.cutShort) {
      return;
    }
    if (character.codePoint) {
      visit(*character.codePoint);
    }
    text.remove_prefix(character.length);
  }
}

}  // namespace

void SdlKeyMap::translate(const SDL_Event& event, std::deque<Key>& keys) {
  if (event.type == SDL_KEYDOWN) {
    const SDL_Keysym& key = event.key.keysym;
    // A key pressed with Ctrl (and not with Alt, which some layouts need
    // to reach their characters) is taken here; text it also makes is not.
    dropNextText_ = withAlt(key) || ((key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0);
    if (const auto mapped = keyDown(key)) {
      keys.push_back(*mapped);
    }
  } else if (event.type == SDL_TEXTINPUT) {
    if (dropNextText_) {
      dropNextText_ = false;
      return;
    }
    forEachCodePoint(event.text.text, [&keys](char32_t codePoint) {
      if (const auto byte = unicodeToCp437(codePoint)) {
        keys.push_back(Key::character(*byte));
      }
    });
  }
}

}  // namespace vortell
