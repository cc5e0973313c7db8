#include "platform/Terminal.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "platform/Cp437.h"

namespace vortell {
namespace {

constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
// How long the rest of an escape sequence or of a UTF-8 character may take
// to follow its first byte.
constexpr int kSequenceMs = 30;
constexpr std::uint8_t kEscape = 27;

// Waits for fd to become readable; false on timeout. An interruption counts
// as a timeout, so the caller can look at its signals.
bool readable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, timeoutMs) > 0;
}

// The code point of a UTF-8 character, or nothing when bytes is not one.
std::optional<char32_t> decodeUtf8(const std::string& bytes) {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead >= 0xF0 && lead < 0xF8) {
    length = 4;
    value = lead & 0x07;
  } else if (lead >= 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xC0) {
    length = 2;
    value = lead & 0x1F;
  }
  if (length == 0 || bytes.size() != length) {
    return std::nullopt;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(bytes[i]);
    if ((next & 0xC0) != 0x80) {
      return std::nullopt;
    }
    value = (value << 6) | (next & 0x3F);
  }
  return value;
}

}  // namespace

Terminal::Terminal(StandardStreams streams)
    : input_(streams.input),
      output_(streams.output),
      inputIsTerminal_(isTerminal(streams.input)),
      outputIsTerminal_(isTerminal(streams.output)) {}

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

// NOLINTNEXTLINE(readability-make-member-function-const)
std::optional<Key> Terminal::readKey(int timeoutMs) {
  if (!readable(input_, timeoutMs)) {
    return std::nullopt;
  }
  std::array<char, 16> chunk{};
  ssize_t n = read(input_, chunk.data(), 1);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
    return std::nullopt;
  }
  if (n <= 0) {
    return Key::endOfInput();
  }
  if (!inputIsTerminal_) {
    return Key::character(static_cast<std::uint8_t>(chunk[0]));
  }
  // A terminal sends a special key as an escape sequence and a non-ASCII
  // character as UTF-8: take the bytes that follow at once with the first.
  std::string bytes(1, chunk[0]);
  const auto first = static_cast<std::uint8_t>(chunk[0]);
  if (first == kEscape || first >= 0x80) {
    while (bytes.size() < chunk.size() && readable(input_, kSequenceMs)) {
      // UTF-8 a byte at a time, so that only one character is taken.
      n = read(input_, chunk.data(), first >= 0x80 ? 1 : chunk.size() - bytes.size());
      if (n <= 0) {
        break;
      }
      bytes.append(chunk.data(), static_cast<std::size_t>(n));
      if (first >= 0x80 && decodeUtf8(bytes)) {
        break;
      }
    }
  }
  if (bytes.size() == 1 && first < 0x80) {
    return Key::character(first);
  }
  if (first >= 0x80) {
    if (const auto codePoint = decodeUtf8(bytes)) {
      if (const auto byte = unicodeToCp437(*codePoint)) {
        return Key::character(*byte);
      }
    }
  }
  return Key::of(SpecialKey::Other);
}

// NOLINTNEXTLINE(readability-make-member-function-const)
void Terminal::discardInput() {
  if (inputIsTerminal_) {
    tcflush(input_, TCIFLUSH);
  }
}

Terminal::RawMode::RawMode(Terminal& terminal) : terminal_(terminal) {
  if (!terminal_.inputIsTerminal_ || tcgetattr(terminal_.input_, &saved_) != 0) {
    return;
  }
  termios raw = saved_;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  changed_ = tcsetattr(terminal_.input_, TCSANOW, &raw) == 0;
}

Terminal::RawMode::~RawMode() {
  if (changed_) {
    tcsetattr(terminal_.input_, TCSANOW, &saved_);
  }
}

}  // namespace vortell
