// Platform is the whole contract between the program and the machine: the
// start-up text screen, the 640 by 480 graphics display, the keyboard and the
// bell. The services above use nothing else; tests swap in a fake.
//
// Keys arrive as an ordered queue: every key is seen once, in the order it was
// typed. A key is a character byte of code page 437 (control characters
// included: Enter is 13, Backspace 8, Tab 9, Esc 27, Ctrl+letter its control
// code), one of the special keys below, the end of redirected input, or the
// request to close the program (window closed, terminate signal).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vortell {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// One colour number (0 to 15) per pixel, row by row from the top left.
using Framebuffer =
    std::array<std::uint8_t, static_cast<std::size_t>(kScreenWidth) * kScreenHeight>;

enum class SpecialKey : std::uint8_t {
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  Delete,
  Insert,
  CtrlLeft,
  CtrlRight,
  CtrlHome,
  CtrlEnd,
  PageUp,
  PageDown,
  CtrlPageUp,
  CtrlPageDown,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Break,  // Ctrl+Break, and Ctrl+C from the terminal
  Other,  // any other special key
};

enum class KeyKind : std::uint8_t {
  Character,   // code holds the code page 437 byte
  Special,     // special holds the key
  EndOfInput,  // redirected standard input has ended
  Close,       // the weaver closed the window, or the program was told to stop
};

struct Key {
  KeyKind kind = KeyKind::Character;
  std::uint8_t code = 0;
  SpecialKey special = SpecialKey::Other;

  static constexpr Key character(std::uint8_t c) {
    return {KeyKind::Character, c, SpecialKey::Other};
  }
  static constexpr Key of(SpecialKey s) { return {KeyKind::Special, 0, s}; }
  static constexpr Key endOfInput() { return {KeyKind::EndOfInput, 0, SpecialKey::Other}; }
  static constexpr Key close() { return {KeyKind::Close, 0, SpecialKey::Other}; }
  // Ctrl+C (its control character) and the break key.
  constexpr bool isBreak() const {
    return (kind == KeyKind::Character && code == 3) ||
           (kind == KeyKind::Special && special == SpecialKey::Break);
  }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

// Whether the program's own message stays where the weaver reads it: a
// report, or a message on the start-up text screen, stays until a key or
// the end; a message on the graphics screen goes with the display at the
// normal end that follows it at once.
enum class MessageStays : std::uint8_t { OnScreen, NoLonger };

// What is waiting for the program while it is busy drawing.
enum class Interruption : std::uint8_t {
  None,
  Break,  // a break key among the keys typed meanwhile
  Close,  // the window was closed, or the program was told to stop
};

// A part of the picture: the columns [left, right) of the rows [top, end);
// nothing where either is empty.
struct PixelArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int end = 0;
  bool empty() const { return left >= right || top >= end; }
  // Widens the area to take in other as well.
  void include(const PixelArea& other) {
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    end = std::max(end, other.end);
  }
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- start-up text screen ---
  // Clears the screen the program was started from.
  virtual void textClear() = 0;
  // Writes code page 437 bytes there ("\r\n" ends a line).
  virtual void textWrite(std::string_view cp437) = 0;
  // Whether standard input is the keyboard / standard output the screen,
  // that is, neither is redirected to a regular file or a pipe.
  virtual bool inputIsKeyboard() const = 0;
  virtual bool outputIsScreen() const = 0;
  // Writes bytes to standard output as they are (used for the report when
  // standard output is redirected).
  virtual void writeStandardOutput(std::string_view bytes) = 0;

  // --- graphics display ---
  // Opens the 640 by 480 picture showing pixels, which must outlive the
  // display. Returns false when the display cannot be provided.
  virtual bool openDisplay(const Framebuffer& pixels) = 0;
  // The pixels have changed; the back end decides when to present them.
  virtual void displayChanged() = 0;
  // The same, where every change since the last call lies in area; a back
  // end that looks for the changes itself keeps the default.
  virtual void areaChanged(const PixelArea& /*area*/) { displayChanged(); }
  // Closes the picture and returns to the start-up text screen.
  virtual void closeDisplay() = 0;

  // --- keyboard ---
  // A prompt begins to read its line (the screen is complete at this point).
  virtual void lineInputBegins() = 0;
  // Waits for the next key; presents the display first.
  virtual Key waitKey() = 0;
  // Between two drawing operations: takes what the window and the system
  // have sent meanwhile (keys join the queue) and says what is waiting.
  virtual Interruption interruption() = 0;
  // Drops every key typed ahead.
  virtual void discardTypeAhead() = 0;

  // --- bell ---
  virtual void bell() = 0;

  // --- notices ---
  // A short message for the weaver beside the picture, in the window's
  // title; nowhere where there is no window.
  virtual void notice(std::string_view /*text*/) {}
  // The plain words for the report or message the program ends on ("vortell.txt:
  // its lines end in a line feed alone; ..."), said beside the screen, which
  // itself shows the program's own message; stays says whether that message
  // stays for the weaver to read.
  virtual void explain(std::string_view /*sentence*/, MessageStays /*stays*/) {}
  // A report that the screen shows (the weaver's screen is the program's
  // own), for a platform that also keeps a log of them.
  virtual void recordReport(std::string_view /*report*/) {}
};

}  // namespace vortell
