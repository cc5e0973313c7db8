// What the desktop back end's tests share: SDL's dummy drivers (and a
// fixture on them), streams the test owns (pipes, files, /dev/null, a
// pseudo-terminal), a scratch directory, pushed SDL events, and PNG files
// read back with libpng.
#pragma once

#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/SdlPlatform.h"
#include "platform/Palette.h"
#include "platform/Platform.h"
#include "support/FileBytes.h"
#include "support/ThreadState.h"

namespace vortell {

// Keys in failure messages.
inline void PrintTo(const Key& key, std::ostream* out) {
  switch (key.kind) {
    case KeyKind::Character:
      *out << "character " << int{key.code};
      return;
    case KeyKind::Special:
      *out << "special " << static_cast<int>(key.special);
      return;
    case KeyKind::EndOfInput:
      *out << "end of input";
      return;
    case KeyKind::Close:
      *out << "close";
      return;
  }
}

}  // namespace vortell

namespace vortell::test {

// SDL without a real screen or sound card; no snapshots unless a test asks.
inline void useDummyDrivers() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  unsetenv("VORTELL_SNAPSHOTS");
}

// A descriptor closed again when the object goes.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.release()) {}
  Fd& operator=(Fd&& other) noexcept {
    reset(other.release());
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (fd_ >= 0) {
      close(fd_);
    }
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read;
  Fd write;
};

inline Pipe makePipe() {
  std::array<int, 2> fds{};
  if (pipe(fds.data()) != 0) {
    throw std::runtime_error("pipe");
  }
  return {Fd(fds[0]), Fd(fds[1])};
}

inline void writeBytes(int fd, const std::string& bytes) {
  if (write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("write");
  }
}

inline Fd openDevNull() { return Fd(open("/dev/null", O_RDWR)); }

// A test of the back end on SDL's dummy drivers, with a /dev/null for its
// streams and a picture for its window.
class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override { useDummyDrivers(); }

  Fd null_ = openDevNull();
  Framebuffer pixels_{};
};

// A pseudo-terminal: the program's side is the slave, the test's the master.
struct PseudoTerminal {
  Fd master;
  Fd slave;
};

inline PseudoTerminal makePseudoTerminal() {
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    throw std::runtime_error("openpty");
  }
  return {Fd(master), Fd(slave)};
}

// What arrives on fd within waitMs of quiet.
inline std::string readAvailable(int fd, int waitMs = 100) {
  std::string bytes;
  pollfd p{fd, POLLIN, 0};
  while (poll(&p, 1, waitMs) > 0) {
    std::array<char, 256> chunk{};
    const ssize_t n = read(fd, chunk.data(), chunk.size());
    if (n <= 0) {
      break;
    }
    bytes.append(chunk.data(), static_cast<std::size_t>(n));
  }
  return bytes;
}

// A fresh directory, removed with everything in it when the object goes.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vortell-sdl-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("mkdtemp");
    }
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Standard error, caught in a file while the object lives.
class CaughtStandardError {
 public:
  explicit CaughtStandardError(const std::filesystem::path& file)
      : file_(file), saved_(dup(STDERR_FILENO)) {
    Fd caught(open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
    dup2(caught.get(), STDERR_FILENO);
  }
  ~CaughtStandardError() { restore(); }
  CaughtStandardError(const CaughtStandardError&) = delete;
  CaughtStandardError& operator=(const CaughtStandardError&) = delete;
  std::string text() {
    restore();
    return readBytes(file_);
  }

 private:
  void restore() {
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      ::close(saved_);
      saved_ = -1;
    }
  }
  std::filesystem::path file_;
  int saved_;
};

// Runs in dir for its lifetime.
class WorkingDirectory {
 public:
  explicit WorkingDirectory(const std::filesystem::path& dir)
      : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~WorkingDirectory() { std::filesystem::current_path(saved_); }
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  std::filesystem::path saved_;
};

inline SDL_Event keyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE,
                         SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  event.key.keysym.scancode =
      scancode != SDL_SCANCODE_UNKNOWN ? scancode : SDL_GetScancodeFromKey(sym);
  return event;
}

inline SDL_Event textInput(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
  return event;
}

inline SDL_Event windowEvent(Uint32 windowId, SDL_WindowEventID what) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.windowID = windowId;
  event.window.event = static_cast<Uint8>(what);
  return event;
}

inline void push(SDL_Event event) {
  if (SDL_PushEvent(&event) != 1) {
    throw std::runtime_error(std::string("SDL_PushEvent: ") + SDL_GetError());
  }
}

// Returns once thread tid has gone to sleep in a wait for descriptors more
// often than sleepsBefore times (the kernel tells of no such change, so it
// is looked at again and again), or once done() holds.
inline void awaitWait(pid_t tid, long sleepsBefore, const std::function<bool()>& done) {
  while (!done() && !(voluntarySwitches(tid) > sleepsBefore && waitsForDescriptors(tid))) {
    sched_yield();
  }
}

// Every key waiting now, in order.
inline std::vector<Key> drainKeys(SdlPlatform& platform) {
  std::vector<Key> keys;
  while (const auto key = platform.keyIfReady()) {
    keys.push_back(*key);
    if (key->kind != KeyKind::Character && key->kind != KeyKind::Special) {
      break;  // the end of input and close repeat for ever
    }
  }
  return keys;
}

// A picture in RGB: a PNG file read back, or a window's content.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

inline std::optional<RgbPicture> readPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return std::nullopt;
  }
  RgbPicture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    picture.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
  }
  return picture;
}

// A picture in which every colour shows, in bands that differ across both
// axes, so that a swapped row or column shows too.
inline void paintTestPattern(Framebuffer& pixels, int shift = 0) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      pixels[static_cast<std::size_t>(y) * kScreenWidth + x] =
          static_cast<std::uint8_t>((x / 40 + y / 60 + shift) % 16);
    }
  }
}

// The first pixel where picture does not show pixels in StandardPalette's
// colours, as text; "" when all match.
inline std::string pictureDifference(const RgbPicture& picture, const Framebuffer& pixels) {
  if (picture.width != kScreenWidth || picture.height != kScreenHeight) {
    return "size " + std::to_string(picture.width) + "x" + std::to_string(picture.height);
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int color = pixels[static_cast<std::size_t>(y) * kScreenWidth + x];
      if (!(picture.at(x, y) == StandardPalette[color])) {
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") should be colour " +
               std::to_string(color);
      }
    }
  }
  return "";
}

}  // namespace vortell::test
