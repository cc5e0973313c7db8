// SdlPlatform is the program's machine on a desktop: the start-up text
// screen on the terminal, the picture in an SDL window, the keys, the bell,
// and the stop requests of the operating system.
//
// Keys form one ordered queue. When standard input is redirected (a regular
// file or a pipe) its bytes are the keys, even while the window is open, and
// its end is Key::endOfInput(); otherwise the keys come from the window while
// it is open and from the terminal, read raw and without echo, while it is
// not. Ctrl+C at the terminal (SIGINT) joins the queue as the break key.
// Closing the window destroys it at once, and SIGTERM or SIGHUP count the
// same: from then on every key read gives Key::close(). Print Screen saves the
// picture in the working directory (see PngSnapshots) and is no key.
//
// The destructor closes the window and the audio device and puts back the
// signal handlers and terminal modes it found.
#pragma once

#include <deque>
#include <memory>
#include <optional>

#include "platform/DesktopStreams.h"
#include "platform/Platform.h"
#include "platform/PngSnapshots.h"
#include "platform/SdlBell.h"
#include "platform/SdlKeyMap.h"
#include "platform/SdlWindow.h"
#include "platform/Signals.h"
#include "platform/StdinKeys.h"
#include "platform/Terminal.h"

union SDL_Event;

namespace vortell {

class SdlPlatform final : public Platform {
 public:
  // Talks through streams (standard input and output unless a test says
  // otherwise), which must stay open while the platform lives.
  explicit SdlPlatform(StandardStreams streams = {});
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  void textClear() override;
  void textWrite(std::string_view cp437) override;
  bool inputIsKeyboard() const override { return !inputRedirected_; }
  bool outputIsScreen() const override { return !outputRedirected_; }
  void writeStandardOutput(std::string_view bytes) override;

  bool openDisplay(const Framebuffer& pixels) override;
  void displayChanged() override;
  void closeDisplay() override;

  void lineInputBegins() override;
  std::optional<Key> pollKey() override;
  Key waitKey() override;
  void discardTypeAhead() override;

  void bell() override;

  // The window's SDL id, or 0 while no window is open.
  std::uint32_t windowId() const;

 private:
  bool keysFromTerminal() const { return !inputRedirected_ && window_ == nullptr; }
  // Takes every waiting window event and every noted signal into the queue.
  void pumpEvents();
  void handleEvent(const SDL_Event& event);
  void destroyWindow();
  // The next key, waiting up to timeoutMs milliseconds for one.
  std::optional<Key> nextKey(int timeoutMs);

  // Declared first so that it goes last: the handlers stay ours until the
  // window and the terminal are done.
  Signals signals_;
  bool inputRedirected_;
  bool outputRedirected_;
  Terminal terminal_;
  StdinKeys stdinKeys_;
  std::optional<SnapshotSeries> snapshots_;
  SdlBell bell_;
  SdlKeyMap keyMap_;
  const Framebuffer* pixels_ = nullptr;
  std::unique_ptr<SdlWindow> window_;
  std::deque<Key> keys_;
  bool closeRequested_ = false;
};

}  // namespace vortell
