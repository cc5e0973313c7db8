#include "desktop/SdlPlatform.h"

#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>

#include "desktop/DesktopNotification.h"

namespace vortell {
namespace {

// How long one wait lasts on a display that has no descriptor to wait on.
constexpr int kPollingSliceMs = 20;
constexpr auto kNoticeTime = std::chrono::seconds(4);
constexpr std::string_view kBellCharacter = "\a";

}  // namespace

SdlPlatform::SdlPlatform(StandardStreams streams, StartedFrom from)
    : inputRedirected_(isRedirected(streams.input)),
      outputRedirected_(isRedirected(streams.output)),
      fromMenu_(from == StartedFrom::Menu),
      errorOutput_(streams.error),
      terminal_(streams),
      stdinKeys_(streams.input),
      snapshots_(SnapshotSeries::fromEnvironment()),
      // A bell whose sound device then failed to open is the terminal's.
      bell_(SoundPlaces::ofThisMachine(), [this](int unheard) {
        if (terminal_.outputIsTerminal()) {
          terminal_.writeRaw(std::string(static_cast<std::size_t>(unheard), kBellCharacter[0]));
        }
      }) {
  // The program's own handlers turn SIGINT and SIGTERM into keys; SDL's
  // would turn them into a quit event of their own.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

SdlPlatform::~SdlPlatform() {
  if (textNeedsWindow() && textScreen_.hasUnseenText() && !closeRequested_ &&
      (window_ == nullptr || textWindow_)) {
    // A message on the start-up text screen (the sizes that do not total
    // 100) must not vanish unread with the program.
    waitKey();
  }
  // The sound first: its thread must be gone before the window goes.
  bell_.close();
  destroyWindow();
  SDL_Quit();
}

void SdlPlatform::textClear() {
  terminal_.clear();
  textScreen_.clear();
}

void SdlPlatform::textWrite(std::string_view cp437) {
  terminal_.write(cp437);
  if (textNeedsWindow()) {
    textScreen_.write(cp437);
  }
}

void SdlPlatform::showTextScreen() {
  textScreen_.markSeen();
  if (textPixels_ == nullptr) {
    textPixels_ = std::make_unique<Framebuffer>();
  }
  textScreen_.render(*textPixels_);
  if (textWindow_) {
    window_->changed();
    return;
  }
  if (window_ != nullptr || closeRequested_) {
    return;
  }
  bell_.settle();  // SDL's video and audio are not started from two threads at once
  window_ = openWindow(*textPixels_);
  if (window_ != nullptr) {
    textWindow_ = true;
    pixels_ = textPixels_.get();
  }
}

std::unique_ptr<SdlWindow> SdlPlatform::openWindow(const Framebuffer& pixels) const {
  std::unique_ptr<SdlWindow> window = SdlWindow::open(pixels);
  if (window != nullptr && !explanation_.empty()) {
    window->showStandingNotice(explanation_);
  }
  return window;
}

void SdlPlatform::writeStandardOutput(std::string_view bytes) { terminal_.writeRaw(bytes); }

bool SdlPlatform::openDisplay(const Framebuffer& pixels) {
  if (textWindow_) {
    destroyWindow();  // the picture takes the text screen's place
  }
  pixels_ = &pixels;
  if (window_ != nullptr || closeRequested_) {
    // Once the weaver has closed the window the program is ending: it gets
    // no new window, the next key read ends it.
    return true;
  }
  bell_.settle();
  window_ = openWindow(pixels);
  if (window_ == nullptr) {
    pixels_ = nullptr;
    displayMissing_ = true;
    return false;
  }
  return true;
}

void SdlPlatform::displayChanged() { areaChanged({0, 0, kScreenWidth, kScreenHeight}); }

void SdlPlatform::areaChanged(const PixelArea& area) {
  if (window_ != nullptr && window_->changed(area)) {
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

void SdlPlatform::destroyWindow() {
  if (window_ != nullptr) {
    bell_.settle();
  }
  window_.reset();
  textWindow_ = false;
}

std::uint32_t SdlPlatform::windowId() const { return window_ != nullptr ? window_->id() : 0; }

void SdlPlatform::lineInputBegins() {
  if (snapshots_ && window_ != nullptr) {
    snapshots_->write(*pixels_);
  }
}

void SdlPlatform::savePicture() {
  if (pixels_ == nullptr) {
    return;
  }
  if (const auto name = saveScreenshot(png_, *pixels_); name && window_ != nullptr) {
    window_->showNotice("saved " + *name, kNoticeTime);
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
      if (event.key.keysym.sym == SDLK_PRINTSCREEN || event.key.keysym.sym == SDLK_F12) {
        savePicture();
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

void SdlPlatform::takeSignals() {
  if (signals_.takeBreak()) {
    keys_.push_back(Key::of(SpecialKey::Break));
  }
  if (signals_.closeRequested()) {
    closeRequested_ = true;
  }
  if (signals_.takeStop()) {
    // Ctrl+Z: the terminal as the shell expects it while the program is
    // stopped, raw again once it goes on.
    terminal_.suspend();
    Signals::stopHere();
    terminal_.resume();
  }
}

void SdlPlatform::pumpEvents() {
  // Emptied before the notes are read, so a signal noted from here on
  // wakes the next wait.
  signals_.drainWake();
  if (window_ != nullptr) {
    SDL_Event event;
    while (window_ != nullptr && SDL_PollEvent(&event) == 1) {
      handleEvent(event);
    }
    if (window_ != nullptr) {
      window_->updateNotice();
    }
  }
  takeSignals();
}

Interruption SdlPlatform::interruption() {
  // The window's events come in with the presents (displayChanged); the
  // signals are looked at every time, which costs a load of their notes.
  takeSignals();
  if (closeRequested_) {
    return Interruption::Close;
  }
  const bool breakWaiting =
      std::any_of(keys_.begin(), keys_.end(), [](const Key& key) { return key.isBreak(); });
  return breakWaiting ? Interruption::Break : Interruption::None;
}

std::optional<Key> SdlPlatform::readyKey() {
  if (closeRequested_) {
    return Key::close();
  }
  if (!keys_.empty()) {
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  if (inputRedirected_) {
    return stdinKeys_.next(0);
  }
  if (keysFromTerminal()) {
    return terminal_.takeKey();
  }
  return std::nullopt;
}

void SdlPlatform::waitForInput() {
  std::array<pollfd, 3> waits{};
  std::size_t count = 0;
  const auto waitOn = [&](int fd) {
    if (fd >= 0) {
      waits[count++] = pollfd{fd, POLLIN, 0};
    }
  };
  waitOn(signals_.wakeDescriptor());
  if (inputRedirected_ || keysFromTerminal()) {
    waitOn(terminal_.inputDescriptor());
  }
  int timeoutMs = -1;
  if (window_ != nullptr) {
    waitOn(window_->eventDescriptor());
    if (window_->eventsNeedPolling()) {
      timeoutMs = kPollingSliceMs;
    }
    const int noticeMs = window_->updateNotice();
    if (noticeMs >= 0) {
      timeoutMs = timeoutMs < 0 ? noticeMs : std::min(timeoutMs, noticeMs);
    }
  }
  if (window_ != nullptr && window_->eventsNeedPolling()) {
    SDL_WaitEventTimeout(nullptr, timeoutMs);
    return;
  }
  // An interruption or a timeout only means: look again.
  poll(waits.data(), count, timeoutMs);
}

std::optional<Key> SdlPlatform::keyIfReady() {
  pumpEvents();
  return readyKey();
}

Key SdlPlatform::waitKey() {
  if (textNeedsWindow() && (window_ == nullptr || textWindow_)) {
    showTextScreen();
  }
  if (window_ != nullptr) {
    window_->presentIfBehind();
  }
  for (;;) {
    pumpEvents();
    if (const auto key = readyKey()) {
      return *key;
    }
    waitForInput();
  }
}

void SdlPlatform::discardTypeAhead() {
  pumpEvents();
  keys_.clear();
  if (keysFromTerminal()) {
    terminal_.discardInput();
  }
}

void SdlPlatform::notice(std::string_view text) {
  if (window_ != nullptr) {
    window_->showNotice(text, kNoticeTime);
  }
}

void SdlPlatform::explain(std::string_view sentence, MessageStays stays) {
  explanation_ = sentence;
  if (window_ != nullptr) {
    window_->showStandingNotice(explanation_);
  }
  if (stays == MessageStays::OnScreen) {
    return;
  }
  if (isTerminal(errorOutput_)) {
    const std::string line = "vortell: " + explanation_ + "\n";
    writeAllTo(errorOutput_, line.data(), line.size());
  }
  if (fromMenu_) {
    notifyDesktop("Vortell", explanation_);
  }
}

void SdlPlatform::recordReport(std::string_view report) {
  if (fromMenu_ && outputRedirected_) {
    terminal_.writeRaw(report);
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
