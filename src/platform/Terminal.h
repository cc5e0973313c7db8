// Terminal is the text screen the program was started from: text written to
// standard output (code page 437 turned into UTF-8 when standard output is a
// terminal, the bytes as they are otherwise), and single keys read from
// standard input while no window is open, as the key prompt at the end of the
// program needs them.
//
// Reading a key from a terminal needs it in raw mode, without echo: a
// RawMode object switches it so for its lifetime and puts the modes back when
// it goes. The terminal's own Ctrl+C stays on; it reaches the program as a
// signal (see Signals).
#pragma once

#include <termios.h>

#include <optional>
#include <string_view>

#include "platform/DesktopStreams.h"
#include "platform/Platform.h"

namespace vortell {

class Terminal {
 public:
  explicit Terminal(StandardStreams streams);
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool outputIsTerminal() const { return outputIsTerminal_; }
  bool inputIsTerminal() const { return inputIsTerminal_; }

  // The terminal's clear (cursor home, erase the screen); nothing when
  // standard output is not a terminal.
  void clear();
  // Code page 437 text: UTF-8 on a terminal, the bytes themselves elsewhere.
  void write(std::string_view cp437);
  // Bytes as they are.
  void writeRaw(std::string_view bytes);

  // Waits up to timeoutMs milliseconds (0: not at all) for one key on
  // standard input; nothing when none came. On a terminal, call it inside a
  // RawMode. A special key's escape sequence is one key, SpecialKey::Other.
  // Input that is not a terminal gives its next byte; its end, or a read
  // that fails, gives Key::endOfInput().
  std::optional<Key> readKey(int timeoutMs);
  // Drops what has been typed at the terminal and not read yet.
  void discardInput();

  class RawMode {
   public:
    explicit RawMode(Terminal& terminal);
    ~RawMode();
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;

   private:
    Terminal& terminal_;
    bool changed_ = false;
    termios saved_{};
  };

 private:
  int input_;
  int output_;
  bool inputIsTerminal_;
  bool outputIsTerminal_;
};

}  // namespace vortell
