#include "desktop/Terminal.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Cp437.h"

namespace vortell {
namespace {

constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
// How long the rest of an escape sequence or of a UTF-8 character may take
// to follow its first byte: a terminal sends them in one write.
constexpr int kSequenceMs = 30;
constexpr char kEscape = 27;

// The length of the escape sequence at the start of bytes (which begins
// with Esc), or 0 when bytes ends inside it. Esc followed by another
// character (Alt with a key) is two bytes; Esc [ and Esc O begin the
// sequences of the cursor and function keys.
std::size_t sequenceLength(std::string_view bytes) {
  if (bytes.size() < 2) {
    return 0;
  }
  if (bytes[1] == 'O') {
    return bytes.size() >= 3 ? 3 : 0;
  }
  if (bytes[1] != '[') {
    return 2;
  }
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x40 && c <= 0x7E) {
      return i + 1;
    }
    if (c < 0x20 || c > 0x3F) {
      return i;  // not a sequence byte: the sequence ends before it
    }
  }
  return 0;
}

}  // namespace

Terminal::Terminal(StandardStreams streams)
    : input_(streams.input),
      output_(streams.output),
      inputIsTerminal_(isTerminal(streams.input)),
      outputIsTerminal_(isTerminal(streams.output)) {
  if (inputIsTerminal_ && tcgetattr(input_, &saved_) == 0) {
    resume();
  }
}

Terminal::~Terminal() { suspend(); }

void Terminal::suspend() {
  if (raw_) {
    tcsetattr(input_, TCSANOW, &saved_);
    raw_ = false;
  }
}

bool Terminal::inForeground() const {
  if (!inputIsTerminal_) {
    return false;
  }
  // A terminal that is not the program's controlling one has no jobs.
  const pid_t front = tcgetpgrp(input_);
  return front < 0 || front == getpgrp();
}

void Terminal::resume() {
  // A program started in the background leaves the terminal to the one in
  // front (and changing it from behind would stop the program).
  if (raw_ || !inForeground()) {
    return;
  }
  termios raw = saved_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw_ = tcsetattr(input_, TCSANOW, &raw) == 0;
}

void Terminal::clear() {
  if (outputIsTerminal_) {
    writeRaw(kClearScreen);
  }
}

void Terminal::write(std::string_view cp437) {
  if (outputIsTerminal_) {
    writeRaw(cp437ToUtf8(cp437));
  } else {
    writeRaw(cp437);
  }
}

// Writing, reading and flushing change the terminal, though not this object.
// NOLINTNEXTLINE(readability-make-member-function-const)
void Terminal::writeRaw(std::string_view bytes) { writeAllTo(output_, bytes.data(), bytes.size()); }

bool Terminal::readMore(int waitMs) {
  if (ended_ || size_ == bytes_.size()) {
    return false;
  }
  pollfd p{input_, POLLIN, 0};
  if (poll(&p, 1, waitMs) <= 0) {
    return false;
  }
  const ssize_t n = read(input_, bytes_.data() + size_, bytes_.size() - size_);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
    return false;
  }
  if (n <= 0) {
    ended_ = true;
    return false;
  }
  size_ += static_cast<std::size_t>(n);
  return true;
}

void Terminal::take(std::size_t count) {
  std::memmove(bytes_.data(), bytes_.data() + count, size_ - count);
  size_ -= count;
}

std::optional<Key> Terminal::takeKey() {
  if (size_ == 0) {
    readMore(0);
  }
  if (size_ == 0) {
    return ended_ ? std::optional<Key>(Key::endOfInput()) : std::nullopt;
  }
  return decode();
}

std::optional<Key> Terminal::decode() {
  const auto first = static_cast<std::uint8_t>(bytes_[0]);
  if (!inputIsTerminal_ || (first != kEscape && first < 0x80)) {
    take(1);
    return Key::character(first);
  }
  if (first == kEscape) {
    std::size_t length = sequenceLength({bytes_.data(), size_});
    while (length == 0 && readMore(kSequenceMs)) {
      length = sequenceLength({bytes_.data(), size_});
    }
    if (length == 0) {
      // Esc alone, or a sequence cut short: Esc is a key of its own then,
      // and a cut sequence is one special key.
      length = size_;
      take(length);
      return length == 1 ? Key::character(first) : Key::of(SpecialKey::Other);
    }
    take(length);
    return Key::of(SpecialKey::Other);
  }
  Utf8Character character = decodeUtf8({bytes_.data(), size_});
  while (character.cutShort && readMore(kSequenceMs)) {
    character = decodeUtf8({bytes_.data(), size_});
  }
  if (character.cutShort) {
    take(size_);
    return Key::of(SpecialKey::Other);
  }
  take(character.length);
  if (character.codePoint) {
    if (const auto byte = unicodeToCp437(*character.codePoint)) {
      return Key::character(*byte);
    }
  }
  return Key::of(SpecialKey::Other);
}

void Terminal::discardInput() {
  size_ = 0;
  if (inForeground()) {
    tcflush(input_, TCIFLUSH);
  }
}

}  // namespace vortell
