#include "web/WebPlatform.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/BellTone.h"
#include "platform/Cp437.h"
#include "web/ScreenText.h"
#include "web/WebKeyMap.h"

// The page's half of the platform. Every hook lives on Module.vortellPage.

// clang-format off
EM_JS(void, pageScreenText, (const char* utf8), {
  Module.vortellPage.screenText(UTF8ToString(utf8));
});
// The canvas's pixels (640 by 480), of which the rectangle given has changed.
EM_JS(void, pagePresent, (const void* rgba, int x, int y, int width, int height), {
  Module.vortellPage.present(HEAPU8.subarray(rgba, rgba + 640 * 480 * 4), x, y, width, height);
});
EM_JS(void, pagePromptBegins, (int withPicture), {
  Module.vortellPage.promptBegins(withPicture !== 0);
});
EM_JS(void, pageBell, (int hertz, int milliseconds, double level), {
  Module.vortellPage.bell(hertz, milliseconds, level);
});
EM_JS(void, pageProgramEnded, (int status, const char* explanation), {
  Module.vortellPage.programEnded(status, UTF8ToString(explanation));
});
EM_JS(void, pageDiscardPresses, (), { Module.vortellPage.discardPresses(); });
// The next waiting key press into the buffers (key and code as UTF-8), its
// modifiers as the return value (1 Ctrl, 2 Alt, 4 Meta), or -1 when none waits.
EM_JS(int, pageTakePress, (char* key, int keySize, char* code, int codeSize), {
  const press = Module.vortellPage.takePress();
  if (!press) return -1;
  stringToUTF8(press.key, key, keySize);
  stringToUTF8(press.code, code, codeSize);
  return (press.ctrl ? 1 : 0) | (press.alt ? 2 : 0) | (press.meta ? 4 : 0);
});
// Suspends the program until a key press waits in the page's queue.
EM_ASYNC_JS(void, pageAwaitPress, (), { await Module.vortellPage.pressArrives(); });
// Gives the page one turn of its event loop (drawing, events) and comes back.
EM_ASYNC_JS(void, pageYield, (), { await Module.vortellPage.yieldTurn(); });
EM_JS(void, pageOfferSheetKey, (int offered), { Module.vortellPage.offerSheetKey(offered !== 0); });
// 1 when the weaver has chosen US Letter, 0 for A4.
EM_JS(int, pageLetterPaper, (), { return Module.vortellPage.letterPaper() ? 1 : 0; });
EM_JS(void, pageDownload, (const char* name, const void* bytes, int size, const char* type), {
  Module.vortellPage.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size),
                              UTF8ToString(type));
});
EM_JS(void, pageNotice, (const char* text), { Module.vortellPage.notice(UTF8ToString(text)); });
// clang-format on

namespace vortell {
namespace {

// About one display frame: while the program draws, the page gets a turn
// (and the canvas a present) once this long has passed since its last turn,
// so a picture that takes less is shown whole at the prompt that follows.
constexpr double kFrameMs = 16;
// The page's clock is a call out of the program, dearer than a change itself
// (a box of weft, a glyph): it is read once every this many changes, a few
// microseconds of drawing.
constexpr int kChangesPerClockRead = 32;
constexpr std::size_t kPressTextSize = 64;

}  // namespace

WebPlatform::WebPlatform() = default;

WebPlatform::~WebPlatform() {
  closeDisplay();
  if (behind_) {
    present();
  }
  // What the program left on the screen at its end is read too.
  tellScreenText();
}

void WebPlatform::textClear() {
  textScreen_.clear();
  showTextScreen();
}

void WebPlatform::textWrite(std::string_view cp437) {
  textScreen_.write(cp437);
  showTextScreen();
}

void WebPlatform::showTextScreen() {
  if (pixels_ == nullptr) {
    textBehind_ = true;
    behind_ = true;
  }
}

const Framebuffer& WebPlatform::screenOnShow() {
  if (pixels_ != nullptr) {
    return *pixels_;
  }
  if (textPixels_ == nullptr) {
    textPixels_ = std::make_unique<Framebuffer>();
  }
  if (textBehind_) {
    textScreen_.render(*textPixels_);
    textBehind_ = false;
  }
  return *textPixels_;
}

void WebPlatform::tellScreenText() {
  if (!textUntold_) {
    return;
  }
  textUntold_ = false;
  std::string text = screenText(screenOnShow());
  if (text != screenText_) {
    screenText_ = std::move(text);
    pageScreenText(cp437ToUtf8(screenText_).c_str());
  }
}

void WebPlatform::writeStandardOutput(std::string_view bytes) {
  // The page's screen is the only output; nothing is redirected.
  textWrite(bytes);
}

bool WebPlatform::openDisplay(const Framebuffer& pixels) {
  pixels_ = &pixels;
  behind_ = true;
  return true;
}

void WebPlatform::present() {
  const PixelRect changed = canvas_.update(screenOnShow());
  if (!changed.empty()) {
    pagePresent(canvas_.rgba(), changed.x, changed.y, changed.width, changed.height);
    textUntold_ = true;
  }
  behind_ = false;
}

void WebPlatform::displayChanged() {
  behind_ = true;
  if (++changesUnclocked_ < kChangesPerClockRead) {
    return;
  }
  changesUnclocked_ = 0;
  if (emscripten_get_now() - lastTurnMs_ >= kFrameMs) {
    present();
    pageYield();
    pageHadTurn_ = true;
    lastTurnMs_ = emscripten_get_now();
  }
}

Interruption WebPlatform::interruption() {
  if (pageHadTurn_) {
    takePresses();
  }
  const bool breakWaiting =
      std::any_of(keys_.begin(), keys_.end(), [](const Key& key) { return key.isBreak(); });
  return breakWaiting ? Interruption::Break : Interruption::None;
}

void WebPlatform::closeDisplay() {
  if (pixels_ != nullptr) {
    pixels_ = nullptr;
    showTextScreen();
  }
}

void WebPlatform::lineInputBegins() {
  if (behind_) {
    present();
  }
  pagePromptBegins(pixels_ != nullptr ? 1 : 0);
}

void WebPlatform::takePresses() {
  pageHadTurn_ = false;
  std::array<char, kPressTextSize> key{};
  std::array<char, kPressTextSize> code{};
  for (;;) {
    const int modifiers = pageTakePress(key.data(), static_cast<int>(key.size()), code.data(),
                                        static_cast<int>(code.size()));
    if (modifiers < 0) {
      return;
    }
    const auto bits = static_cast<unsigned>(modifiers);
    translateWebKey({key.data(), code.data(), (bits & 1U) != 0, (bits & 2U) != 0, (bits & 4U) != 0},
                    keys_);
  }
}

std::optional<Key> WebPlatform::readyKey() {
  takePresses();
  if (keys_.empty()) {
    return std::nullopt;
  }
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

Key WebPlatform::waitKey() {
  if (behind_) {
    present();
  }
  tellScreenText();
  for (;;) {
    if (const auto key = readyKey()) {
      return *key;
    }
    pageAwaitPress();
    pageHadTurn_ = true;
    lastTurnMs_ = emscripten_get_now();
  }
}

void WebPlatform::discardTypeAhead() {
  pageDiscardPresses();
  keys_.clear();
}

void WebPlatform::bell() {
  pageBell(kBellHertz, kBellMilliseconds, static_cast<double>(kBellLevel) / 32768.0);
}

void WebPlatform::programEnded(int status, const std::string& explanation) {
  pageProgramEnded(status, explanation.c_str());
}

void WebPlatform::offerSheetKey(bool offered) { pageOfferSheetKey(offered ? 1 : 0); }

Paper WebPlatform::paper() { return pageLetterPaper() != 0 ? Paper::Letter : Paper::A4; }

void WebPlatform::download(const std::string& name, std::string_view bytes, const char* type) {
  pageDownload(name.c_str(), bytes.data(), static_cast<int>(bytes.size()), type);
}

void WebPlatform::notice(std::string_view text) { pageNotice(std::string(text).c_str()); }

}  // namespace vortell
