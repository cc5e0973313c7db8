// SdlPlatform is the program's machine on a desktop: the start-up text
// screen on the terminal, the picture in an SDL window, the keys, the bell,
// and the stop requests of the operating system.
//
// Keys form one ordered queue. When standard input is redirected (a regular
// file or a pipe) its bytes are the keys, even while the window is open, and
// its end is Key::endOfInput(); otherwise the keys come from the window while
// it is open and from the terminal, read raw and without echo, while it is
// not. A window that nobody sees (SDL's dummy driver) has no keys of its
// own: with it, the terminal's keys count while it is open too. Ctrl+C at the terminal (SIGINT)
// joins the queue as the break key. Closing the window destroys it at once, and SIGTERM or SIGHUP
// count the same: from then on every key read gives Key::close(). Print Screen and F12 save the
// picture in the working directory (see PngSnapshots) and are no keys; the window's title then
// names the file for a few seconds.
//
// Waiting blocks on everything at once: the window's connection to the
// display, the input the keys come from and the signals (see Signals), so an
// idle program wakes for nothing else. Ctrl+Z at the terminal stops the
// program with the terminal's own modes back, and raw mode returns when it
// continues. While the picture is drawn, interruption() keeps the window
// answering and tells of a break key or a close request.
//
// Without a terminal to show it on (standard output neither a terminal nor
// redirected, as when a desktop menu starts the program), the start-up text
// screen is shown in the window whenever a key is waited for on it, and the
// key comes from the window; text nobody has seen yet when the program ends
// stays in the window until a key is pressed or the window is closed.
//
// Started from the desktop menu (the menu's launcher says so), the program
// has nobody at its standard output whatever that is (a session's log file,
// say): every report and the start-up text screen are shown in the window
// and wait for a key there, and a report on the graphics screen is also
// written to standard output when that is redirected. The plain words for
// the report the program ends on stand in the window's title; for a message
// that the end clears at once they are said on standard error when that is
// a terminal, and as a desktop notification when started from the menu.
//
// The destructor closes the audio device, then the window, and puts back the
// signal handlers and terminal modes it found.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "desktop/DesktopStreams.h"
#include "desktop/PngSnapshots.h"
#include "desktop/SdlBell.h"
#include "desktop/SdlKeyMap.h"
#include "desktop/SdlWindow.h"
#include "desktop/Signals.h"
#include "desktop/StartedFrom.h"
#include "desktop/StdinKeys.h"
#include "desktop/Terminal.h"
#include "platform/Platform.h"
#include "platform/TextScreen.h"

union SDL_Event;

namespace vortell {

class SdlPlatform final : public Platform {
 public:
  // Talks through streams (standard input and output unless a test says
  // otherwise), which must stay open while the platform lives.
  explicit SdlPlatform(StandardStreams streams = {}, StartedFrom from = StartedFrom::Elsewhere);
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  void textClear() override;
  void textWrite(std::string_view cp437) override;
  bool inputIsKeyboard() const override { return !inputRedirected_; }
  bool outputIsScreen() const override { return fromMenu_ || !outputRedirected_; }
  void writeStandardOutput(std::string_view bytes) override;

  bool openDisplay(const Framebuffer& pixels) override;
  void displayChanged() override;
  void areaChanged(const PixelArea& area) override;
  void closeDisplay() override;

  void lineInputBegins() override;
  Key waitKey() override;
  Interruption interruption() override;
  void discardTypeAhead() override;

  void bell() override;
  void notice(std::string_view text) override;
  void explain(std::string_view sentence, MessageStays stays) override;
  void recordReport(std::string_view report) override;

  // The next key if one is there now, without waiting (events and signals
  // taken first); for looking at the queue from outside.
  std::optional<Key> keyIfReady();

  // The window's SDL id, or 0 while no window is open.
  std::uint32_t windowId() const;

  // Whether a window for the picture was asked for and no display could
  // provide one.
  bool displayMissing() const { return displayMissing_; }

 private:
  // The terminal's keys count while no window is open, and while the window
  // is one that nobody can type into (the dummy driver) when standard input
  // is a terminal.
  bool keysFromTerminal() const {
    return !inputRedirected_ &&
           (window_ == nullptr || (window_->showsNobody() && terminal_.inputIsTerminal()));
  }
  // Whether the start-up text screen has nowhere to show but a window.
  bool textNeedsWindow() const {
    return !inputRedirected_ && outputIsScreen() && !terminal_.outputIsTerminal();
  }
  // Opens a window showing pixels, with the plain words in its title if any.
  std::unique_ptr<SdlWindow> openWindow(const Framebuffer& pixels) const;
  // Shows the start-up text screen in a window of its own (when one can be
  // opened) and marks it seen.
  void showTextScreen();
  // Takes every waiting window event and every noted signal into the queue.
  void pumpEvents();
  void takeSignals();
  void handleEvent(const SDL_Event& event);
  void savePicture();
  void destroyWindow();
  // The next key that is there without waiting.
  std::optional<Key> readyKey();
  // Blocks until the window, the input or a signal has something.
  void waitForInput();

  // Declared first so that it goes last: the handlers stay ours until the
  // window and the terminal are done.
  Signals signals_;
  bool inputRedirected_;
  bool outputRedirected_;
  bool fromMenu_;
  int errorOutput_ = 2;
  std::string explanation_;
  Terminal terminal_;
  StdinKeys stdinKeys_;
  std::optional<SnapshotSeries> snapshots_;
  PngWriter png_;  // the screenshots'
  SdlBell bell_;
  SdlKeyMap keyMap_;
  const Framebuffer* pixels_ = nullptr;
  std::unique_ptr<SdlWindow> window_;
  // The start-up text screen, its picture (made the first time a window
  // shows it: a terminal needs none), and whether window_ shows it rather
  // than the picture.
  TextScreen textScreen_;
  std::unique_ptr<Framebuffer> textPixels_;
  bool textWindow_ = false;
  std::deque<Key> keys_;
  bool closeRequested_ = false;
  bool displayMissing_ = false;
};

}  // namespace vortell
