// Terminal is the text screen the program was started from: text written to
// standard output (code page 437 turned into UTF-8 when standard output is a
// terminal, the bytes as they are otherwise), and the keys typed at the
// terminal while no window is open, as the key prompt at the end of the
// program needs them.
//
// When standard input is a terminal (and the program the job in front on
// it) it is switched to raw mode without echo once, for the object's life, so that no key typed
// between two reads is echoed or held back in a line; the modes found come back when the object
// goes, and while the program is stopped (suspend, resume). The terminal's own Ctrl+C stays on; it
// reaches the program as a signal (see Signals).
//
// Keys: the bytes read are kept in order and taken one key at a time. A
// special key's escape sequence is one key, SpecialKey::Other; a UTF-8
// character is its code page 437 byte (or SpecialKey::Other when the code
// page lacks it); any byte after a key is the start of the next key, so no
// key is lost. Input that is not a terminal gives its bytes as they are.
#pragma once

#include <termios.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "desktop/DesktopStreams.h"
#include "platform/Platform.h"

namespace vortell {

class Terminal {
 public:
  explicit Terminal(StandardStreams streams);
  ~Terminal();
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  bool outputIsTerminal() const { return outputIsTerminal_; }
  bool inputIsTerminal() const { return inputIsTerminal_; }
  // The descriptor keys are read from, for a wait on it.
  int inputDescriptor() const { return input_; }

  // The terminal's clear (cursor home, erase the screen); nothing when
  // standard output is not a terminal.
  void clear();
  // Code page 437 text: UTF-8 on a terminal, the bytes themselves elsewhere.
  void write(std::string_view cp437);
  // Bytes as they are.
  void writeRaw(std::string_view bytes);

  // The next key from what has been read, reading what is ready without
  // waiting for more (except for the rest of a sequence already begun);
  // nothing when no whole key is there. At the end of the input, or after a
  // read that fails, Key::endOfInput().
  std::optional<Key> takeKey();
  // Drops what has been typed at the terminal and not taken yet.
  void discardInput();

  // Puts the modes found back while the program is stopped, and takes raw
  // mode again when it continues.
  void suspend();
  void resume();

 private:
  // Whether standard input is a terminal and the program is the job in
  // front on it.
  bool inForeground() const;
  // Reads what is ready (waiting up to waitMs); false when nothing came.
  bool readMore(int waitMs);
  std::optional<Key> decode();
  void take(std::size_t count);

  int input_;
  int output_;
  bool inputIsTerminal_;
  bool outputIsTerminal_;
  bool raw_ = false;
  termios saved_{};
  std::array<char, 256> bytes_{};
  std::size_t size_ = 0;
  bool ended_ = false;
};

}  // namespace vortell
