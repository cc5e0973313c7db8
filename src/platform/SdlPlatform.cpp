#include "platform/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace vortell {
namespace {

// How long one wait for a key lasts before the signals are looked at again.
constexpr int kWaitSliceMs = 20;
constexpr std::string_view kBellCharacter = "\a";

}  // namespace

SdlPlatform::SdlPlatform(StandardStreams streams)
    : inputRedirected_(isRedirected(streams.input)),
      outputRedirected_(isRedirected(streams.output)),
      terminal_(streams),
      stdinKeys_(streams.input),
      snapshots_(SnapshotSeries::fromEnvironment()) {
  // The program's own handlers turn SIGINT and SIGTERM into keys; SDL's
  // would turn them into a quit event of their own.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

SdlPlatform::~SdlPlatform() {
  destroyWindow();
  bell_.close();
  SDL_Quit();
}

void SdlPlatform::textClear() { terminal_.clear(); }

void SdlPlatform::textWrite(std::string_view cp437) { terminal_.write(cp437); }

void SdlPlatform::writeStandardOutput(std::string_view bytes) { terminal_.writeRaw(bytes); }

bool SdlPlatform::openDisplay(const Framebuffer& pixels) {
  pixels_ = &pixels;
  if (window_ != nullptr || closeRequested_) {
    // Once the weaver has closed the window the program is ending: it gets
    // no new window, the next key read ends it.
    return true;
  }
  window_ = SdlWindow::open(pixels);
  if (window_ == nullptr) {
    pixels_ = nullptr;
    return false;
  }
  return true;
}

void SdlPlatform::displayChanged() {
  if (window_ != nullptr && window_->changed()) {
    // Keeps the window answering while a long picture is drawn; keys typed
    // meanwhile wait in the queue.
    pumpEvents();
  }
}

void SdlPlatform::closeDisplay() {
  if (window_ != nullptr) {
    window_->presentIfBehind();
  }
  destroyWindow();
  pixels_ = nullptr;
}

void SdlPlatform::destroyWindow() { window_.reset(); }

std::uint32_t SdlPlatform::windowId() const { return window_ != nullptr ? window_->id() : 0; }

void SdlPlatform::lineInputBegins() {
  if (snapshots_ && window_ != nullptr) {
    snapshots_->write(*pixels_);
  }
}

void SdlPlatform::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      destroyWindow();
      closeRequested_ = true;
      return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          destroyWindow();
          closeRequested_ = true;
          return;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          if (window_ != nullptr) {
            window_->present();
          }
          return;
        default:
          return;
      }
    case SDL_KEYDOWN:
      if (event.key.keysym.sym == SDLK_PRINTSCREEN) {
        if (pixels_ != nullptr) {
          saveScreenshot(*pixels_);
        }
        return;
      }
      break;
    default:
      break;
  }
  if (!inputRedirected_) {
    keyMap_.translate(event, keys_);
  }
}

void SdlPlatform::pumpEvents() {
  if (window_ != nullptr) {
    SDL_Event event;
    while (window_ != nullptr && SDL_PollEvent(&event) == 1) {
      handleEvent(event);
    }
  }
  if (signals_.takeBreak()) {
    keys_.push_back(Key::of(SpecialKey::Break));
  }
  if (signals_.closeRequested()) {
    closeRequested_ = true;
  }
}

std::optional<Key> SdlPlatform::nextKey(int timeoutMs) {
  pumpEvents();
  if (closeRequested_) {
    return Key::close();
  }
  if (!keys_.empty()) {
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  if (inputRedirected_) {
    // With a window open, a quiet pipe is looked at in short slices so that
    // the window's events are still taken.
    return stdinKeys_.next(window_ != nullptr ? std::min(timeoutMs, kWaitSliceMs) : timeoutMs);
  }
  if (window_ != nullptr) {
    if (timeoutMs > 0) {
      SDL_WaitEventTimeout(nullptr, timeoutMs);
    }
    return std::nullopt;
  }
  return terminal_.readKey(timeoutMs);
}

std::optional<Key> SdlPlatform::pollKey() {
  if (window_ != nullptr) {
    window_->presentIfDue();
  }
  std::optional<Terminal::RawMode> raw;
  if (keysFromTerminal()) {
    raw.emplace(terminal_);
  }
  return nextKey(0);
}

Key SdlPlatform::waitKey() {
  if (window_ != nullptr) {
    window_->presentIfBehind();
  }
  std::optional<Terminal::RawMode> raw;
  if (keysFromTerminal()) {
    raw.emplace(terminal_);
  }
  while (true) {
    if (const auto key = nextKey(kWaitSliceMs)) {
      return *key;
    }
  }
}

void SdlPlatform::discardTypeAhead() {
  pumpEvents();
  keys_.clear();
  if (keysFromTerminal()) {
    terminal_.discardInput();
  }
}

void SdlPlatform::bell() {
  if (window_ != nullptr && bell_.ring()) {
    return;
  }
  if (terminal_.outputIsTerminal()) {
    terminal_.writeRaw(kBellCharacter);
  }
}

}  // namespace vortell
