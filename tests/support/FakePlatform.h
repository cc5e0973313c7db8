// FakePlatform is the machine as the tests see it: a scripted keyboard, a
// counted bell, an in-memory start-up text screen, captured standard output,
// and a display whose framebuffer the test can look at. Nothing reaches a
// real screen or keyboard.
//
// Keys: the script is a queue, consumed in order by waitKey.
//   type("12\r")           one character key per byte ('\r' is Enter)
//   press(SpecialKey::Up)  a special key
//   push(Key::close())     any key, the end of input and close included
//   pause()                marks where typing stops for a while: keys before
//                          the first pause are "typed ahead" and are the
//                          ones discardTypeAhead drops
// When the script runs out, waitKey returns Key::endOfInput(), as redirected
// input does at its end. interruptAt(n, what) makes the n-th call of
// interruption() (counted from 1) and every later one say what.
//
// Screens: the text screen keeps what was written since the last
// textClear. The display is the framebuffer passed to openDisplay; it stays
// readable after closeDisplay (displayOpen() tells). With
// recordPromptScreens(true), each lineInputBegins stores a copy of what the
// weaver would see at that moment (see PromptScreen), so a test can read
// every screen that was shown at a prompt. setWaitKeyHook runs a check each
// time a key is waited for (the cursor mark is drawn at that moment).
//
// The display is also shown as the desktop window shows it: drawn whole
// when it opens, then only the parts the drawing names as changed
// (areaChanged; displayChanged names the whole picture). staleRowsShown()
// counts the rows that, at a key wait, showed something other than the
// picture: a change the drawing did not name.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace vortell::test {

// What a prompt showed: the graphics picture when the display was open,
// otherwise the start-up text screen.
struct PromptScreen {
  bool graphics = false;
  std::unique_ptr<Framebuffer> pixels;  // set when graphics
  std::string text;                     // the text screen when not graphics
};

class FakePlatform : public Platform {
 public:
  // --- script ---
  void push(Key key);
  void type(std::string_view text);
  void press(SpecialKey key);
  void pause();
  std::size_t keysLeft() const;

  // --- settings ---
  void setInputIsKeyboard(bool value) { inputIsKeyboard_ = value; }
  void setOutputIsScreen(bool value) { outputIsScreen_ = value; }
  void setDisplayAvailable(bool value) { displayAvailable_ = value; }
  void interruptAt(int call, Interruption what) {
    interruptAt_ = call;
    interruption_ = what;
  }
  int interruptionChecks() const { return interruptionChecks_; }
  void recordPromptScreens(bool value) { recordPromptScreens_ = value; }
  void setWaitKeyHook(std::function<void(const FakePlatform&)> hook) {
    waitKeyHook_ = std::move(hook);
  }

  // --- what happened ---
  int bells() const { return bells_; }
  // Text screen contents since the last textClear, code page 437 bytes.
  const std::string& textScreen() const { return textScreen_; }
  // The same, split at "\r\n" (the last, unfinished line included).
  std::vector<std::string> textScreenLines() const;
  int textClears() const { return textClears_; }
  const std::string& standardOutput() const { return standardOutput_; }
  bool displayOpen() const { return displayOpen_; }
  int displayOpens() const { return displayOpens_; }
  int displayCloses() const { return displayCloses_; }
  // The framebuffer last passed to openDisplay; nullptr before.
  const Framebuffer* display() const { return display_; }
  int displayChanges() const { return displayChanges_; }
  int staleRowsShown() const { return staleRowsShown_; }
  int lineInputs() const { return lineInputs_; }
  const std::vector<PromptScreen>& promptScreens() const { return promptScreens_; }
  int keyWaits() const { return keyWaits_; }
  int typeAheadDiscards() const { return typeAheadDiscards_; }

  // --- Platform ---
  void textClear() override;
  void textWrite(std::string_view cp437) override;
  bool inputIsKeyboard() const override { return inputIsKeyboard_; }
  bool outputIsScreen() const override { return outputIsScreen_; }
  void writeStandardOutput(std::string_view bytes) override;
  bool openDisplay(const Framebuffer& pixels) override;
  void displayChanged() override;
  void areaChanged(const PixelArea& area) override;
  void closeDisplay() override;
  void lineInputBegins() override;
  Key waitKey() override;
  Interruption interruption() override;
  void discardTypeAhead() override;
  void bell() override { ++bells_; }

 private:
  struct Entry {
    bool isPause = false;
    Key key;
  };

  std::deque<Entry> script_;
  bool inputIsKeyboard_ = true;
  bool outputIsScreen_ = true;
  bool displayAvailable_ = true;
  bool recordPromptScreens_ = false;
  std::function<void(const FakePlatform&)> waitKeyHook_;

  int bells_ = 0;
  std::string textScreen_;
  int textClears_ = 0;
  std::string standardOutput_;
  bool displayOpen_ = false;
  int displayOpens_ = 0;
  int displayCloses_ = 0;
  const Framebuffer* display_ = nullptr;
  int displayChanges_ = 0;
  // The display as the window would show it, and the rows named since.
  std::unique_ptr<Framebuffer> shown_;
  std::vector<std::pair<int, int>> named_;  // each row's columns [first, second)
  int staleRowsShown_ = 0;
  void showNamedRows();
  int lineInputs_ = 0;
  std::vector<PromptScreen> promptScreens_;
  int keyWaits_ = 0;
  int typeAheadDiscards_ = 0;
  int interruptAt_ = 0;
  Interruption interruption_ = Interruption::None;
  int interruptionChecks_ = 0;
};

}  // namespace vortell::test
