// WebPlatform is the program's machine in a web page, built with emscripten:
// the picture in the page's canvas, and the start-up text screen there too,
// in the program's glyphs (TextScreen), so that the canvas always shows what
// the weaver sees; the keys of the page's keyboard events (see WebKeyMap), the
// bell through Web Audio. The page's script provides the other half: an
// object `vortellPage` on the module, whose hooks this platform calls.
//
// Keys wait in the page's queue until the program reads them; a read with an
// empty queue suspends the program (Asyncify) until a key arrives, so the page
// stays responsive. While a picture is drawn the program gives the page a turn
// once per display frame, so the picture grows on the screen and keys typed
// meanwhile join the queue; interruption() tells of a break key among them. The page has no window
// to close and no redirected streams: the keyboard and the screen are always the page's. Files the
// program gives the weaver (the plan's sheet) are the page's downloads.
//
// At every wait for a key the page is given the screen's text rows (see
// ScreenText), for the copy that screen readers read.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "documents/PageWriter.h"
#include "platform/Platform.h"
#include "platform/TextScreen.h"
#include "web/CanvasImage.h"

namespace vortell {

class WebPlatform final : public Platform {
 public:
  WebPlatform();
  ~WebPlatform() override;
  WebPlatform(const WebPlatform&) = delete;
  WebPlatform& operator=(const WebPlatform&) = delete;

  void textClear() override;
  void textWrite(std::string_view cp437) override;
  bool inputIsKeyboard() const override { return true; }
  bool outputIsScreen() const override { return true; }
  void writeStandardOutput(std::string_view bytes) override;

  bool openDisplay(const Framebuffer& pixels) override;
  void displayChanged() override;
  void closeDisplay() override;

  void lineInputBegins() override;
  Key waitKey() override;
  Interruption interruption() override;
  void discardTypeAhead() override;

  void bell() override;

  // Tells the page that the program has ended with status (after every
  // platform object is gone), and what it ended on over a design it could
  // not plan, in plain words (or nothing): the page then offers to start
  // again.
  static void programEnded(int status, const std::string& explanation);

  // The page's "Plan sheet" button is usable while the sheet key is offered;
  // it presses the key.
  static void offerSheetKey(bool offered);
  // The paper the weaver has chosen on the page for the sheet.
  static Paper paper();
  // The page downloads bytes as a file of the name and the media type.
  static void download(const std::string& name, std::string_view bytes, const char* type);
  // A notice in the page's bar, as the window's title shows one.
  void notice(std::string_view text) override;

 private:
  // Brings the canvas up to date with the pixels on show (the picture's, or
  // the text screen's): the page copies in the rectangle that changed. The page paints only when
  // the program gives it a turn (a key wait, a turn while it draws) or ends, so the canvas is
  // brought up to date there, once, and not at every change.
  void present();
  // Shows the text screen while the picture is closed (drawn when needed).
  void showTextScreen();
  // The pixels on show: the picture's, or the text screen's, drawn now if
  // the text has changed since.
  const Framebuffer& screenOnShow();
  // Gives the page the text of the screen on show, when it has changed. The
  // text is read only when a present has changed the canvas since the last
  // look, so the screen on show must have been presented (the canvas holds
  // every change) before this is called.
  void tellScreenText();
  // Takes the key presses waiting in the page's queue into keys_.
  void takePresses();
  // The first key of the queue, if any.
  std::optional<Key> readyKey();

  const Framebuffer* pixels_ = nullptr;  // the picture's, while it is open
  TextScreen textScreen_;
  std::unique_ptr<Framebuffer> textPixels_;  // made when the text screen is first drawn
  bool textBehind_ = true;                   // the text changed since it was drawn
  std::string screenText_;                   // the text the page was last given
  bool textUntold_ = true;                   // the text not read since the canvas last changed
  CanvasImage canvas_;
  bool behind_ = false;       // the pixels changed since the last present
  bool pageHadTurn_ = true;   // the page may have taken key presses since the last look
  double lastTurnMs_ = 0;     // when the page last had a turn (ms)
  int changesUnclocked_ = 0;  // changes since the clock was last read
  std::deque<Key> keys_;
};

}  // namespace vortell
