/*
 * Runs a private Xvfb server and plays the user at it: xdotool finds, focuses and types into a
 * window, and xwd dumps what the window shows, which is then decoded into palette numbers. The
 * constructor starts the server and learns its display name, and every later tool run is handed
 * that name. Tools run one at a time as child processes, with output drained through a pipe and
 * then the exit status collected, both under time limits. A window must be found, and so focused,
 * before keys are sent, because typing names no window.
 */
#include "support/XSession.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/Palette.h"
#include "platform/RestrictWarning.h"

extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace vortell::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Walks PATH from left to right and skips empty entries: "/a::/b" tries /a/name, then /b/name. The
// result carries its directory because execve, unlike a shell, does no search of its own.
std::optional<std::string> findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string dir(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    const std::string candidate = dir + "/" + name;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
  }
  return std::nullopt;
}

// Starts program with args, the environment plus DISPLAY, standard input
// from /dev/null and standard output on out (or /dev/null).
pid_t spawn(const std::string& program, const std::vector<std::string>& args,
            const std::string& display, int out) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    // An inherited DISPLAY is dropped first, so the child sees the given display or, when display
    // is empty as for the server itself, none at all.
    if (std::string_view(*e).substr(0, 8) != "DISPLAY=") {
      env.emplace_back(*e);
    }
  }
  if (!display.empty()) {
    env.push_back("DISPLAY=" + display);
  }
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : args) {
    argv.push_back(const_cast<char*>(a.c_str()));
  }
  argv.push_back(nullptr);
  // These pointers reach into the strings of env, so env must not grow from here on. Both arrays
  // are complete before fork, which leaves the child nothing but plain system calls.
  std::vector<char*> envp;
  for (auto& e : env) {
    envp.push_back(e.data());
  }
  envp.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(out >= 0 ? out : null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execve(program.c_str(), argv.data(), envp.data());
    // Reached only when execve fails. _exit keeps the child from running the test process's exit
    // handlers and flushing its copied stdio buffers.
    _exit(127);
  }
  return child;
}

// Polls every 10 ms until the child ends. Past the limit the child is killed and still waited for,
// so no zombie remains. Nothing is returned both for that case and for a child ended by a signal.
std::optional<int> reap(pid_t child, Clock::duration limit) {
  const auto deadline = Clock::now() + limit;
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(milliseconds(10));
  }
  return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

// Reads until every writer has closed the pipe or the limit passes; in the latter case the bytes
// so far are returned. The short poll lets a silent pipe still reach the deadline check.
std::string readToEnd(int fd, Clock::duration limit) {
  std::string bytes;
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) {
      continue;
    }
    std::array<char, 65536> chunk{};
    const ssize_t n = read(fd, chunk.data(), chunk.size());
    if (n <= 0) {
      break;
    }
    bytes.append(chunk.data(), static_cast<std::size_t>(n));
  }
  return bytes;
}

}  // namespace

bool XSession::available() {
  return findProgram("Xvfb") && findProgram("xdotool") && findProgram("xwd");
}

XSession::XSession() {
  const auto xvfb = findProgram("Xvfb");
  if (!xvfb) {
    return;
  }
  std::array<int, 2> ready{};
  if (pipe(ready.data()) != 0) {
    return;
  }
  // An X server resets itself whenever its last client has gone, and drops
  // every connection that arrives while it does: with no window manager or
  // session holding a connection, each xdotool and xwd run and each program
  // run is such a last client, and the program's next start could find its
  // display refusing it. -noreset keeps the server as a desktop's is.
  pid_ = spawn(*xvfb,
               {"-displayfd", std::to_string(ready[1]), "-noreset", "-screen", "0", "1024x768x24",
                "-nolisten", "tcp"},
               "", -1);
  // The server has inherited its own copy of this end. With ours closed, a server that dies early
  // gives end of file here instead of a 20 second wait.
  close(ready[1]);
  std::string number;
  const auto deadline = Clock::now() + seconds(20);
  // The number may arrive in pieces, so only the newline marks it complete: "99" and a newline
  // become ":99". Without one display_ stays as it was, while pid_ still lets the destructor stop
  // the server.
  while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
    pollfd p{ready[0], POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      std::array<char, 32> chunk{};
      const ssize_t n = read(ready[0], chunk.data(), chunk.size());
      if (n <= 0) {
        break;
      }
      number.append(chunk.data(), static_cast<std::size_t>(n));
    }
  }
  close(ready[0]);
  if (const auto end = number.find('\n'); end != std::string::npos) {
    VORTELL_WITHOUT_RESTRICT_WARNING(display_ = ":" + number.substr(0, end);)
  }
}

XSession::~XSession() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    reap(pid_, seconds(5));
  }
}

XSession::Result XSession::run(const std::string& tool, const std::vector<std::string>& args) {
  const auto program = findProgram(tool);
  if (!program) {
    return {};
  }
  std::array<int, 2> out{};
  if (pipe(out.data()) != 0) {
    return {};
  }
  const pid_t child = spawn(*program, args, display_, out[1]);
  // While this copy stays open, readToEnd would never see end of file.
  close(out[1]);
  Result result;
  // Draining comes before reaping: a window dump is far larger than a pipe holds, so a tool waited
  // for first would block on its write until killed.
  result.output = readToEnd(out[0], seconds(20));
  close(out[0]);
  result.status = reap(child, seconds(5));
  return result;
}

// The title becomes an anchored regular expression, so special characters in it act as a pattern.
// Of several matches the first is taken. One deadline covers both finding and focusing, but it is
// checked only between tool runs, so a slow tool can overrun it.
std::string XSession::findWindow(const std::string& title, std::chrono::seconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    const Result search = run("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"});
    const std::string window = search.output.substr(0, search.output.find('\n'));
    if (search.status == 0 && !window.empty()) {
      // Keys typed before the focus has arrived would be lost.
      while (Clock::now() < deadline) {
        run("xdotool", {"windowfocus", "--sync", window});
        run("xdotool", {"mousemove", "--window", window, "100", "100"});
        const Result focus = run("xdotool", {"getwindowfocus"});
        if (focus.output.substr(0, focus.output.find('\n')) == window) {
          return window;
        }
        std::this_thread::sleep_for(milliseconds(100));
      }
      return "";
    }
    std::this_thread::sleep_for(milliseconds(100));
  }
  return "";
}

bool XSession::askToClose(const std::string& window) { return askWindowToClose(display_, window); }

bool XSession::type(const std::string& text) {
  return run("xdotool", {"type", "--delay", "40", text}).status == 0;
}

bool XSession::keys(const std::vector<std::string>& names) {
  std::vector<std::string> args{"key", "--delay", "40"};
  args.insert(args.end(), names.begin(), names.end());
  return run("xdotool", args).status == 0;
}

// Takes up to 200 pictures with no pause but the xwd run itself. The last picture is returned even
// if shows never held, so the caller must still check it; if a dump fails, the test is marked
// failed and the previous picture, or an all-zero one, comes back.
Framebuffer XSession::pictureOnce(const std::string& window,
                                  const std::function<bool(const Framebuffer&)>& shows) {
  Framebuffer shown{};
  for (int attempt = 0; attempt < 200; ++attempt) {
    std::string problem;
    const auto pixels = picture(window, problem);
    if (!pixels) {
      ADD_FAILURE() << problem;
      break;
    }
    shown = *pixels;
    if (shows(shown)) {
      break;
    }
  }
  return shown;
}

std::optional<Framebuffer> XSession::picture(const std::string& window, std::string& problem) {
  const Result dump = run("xwd", {"-silent", "-id", window});
  if (dump.status != 0) {
    problem = "xwd failed";
    return std::nullopt;
  }
  return framebufferFromXwd(dump.output, problem);
}

std::optional<Framebuffer> framebufferFromXwd(const std::string& dump, std::string& problem) {
  // Header fields are 32-bit, high byte first: 00 00 02 80 reads as 640. The cast keeps a byte of
  // 0x80 or more from being sign-extended. Call it only after the size check below.
  const auto field = [&dump](std::size_t index) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      value = (value << 8) | static_cast<std::uint8_t>(dump[4 * index + i]);
    }
    return value;
  };
  constexpr std::size_t kFields = 25;
  constexpr std::size_t kColorSize = 12;
  if (dump.size() < 4 * kFields) {
    problem = "short dump";
    return std::nullopt;
  }
  const std::uint32_t headerSize = field(0);
  const std::uint32_t format = field(2);
  const std::uint32_t width = field(4);
  const std::uint32_t height = field(5);
  const bool msbFirst = field(7) == 1;
  const std::uint32_t bitsPerPixel = field(11);
  const std::uint32_t bytesPerLine = field(12);
  const std::array<std::uint32_t, 3> masks = {field(14), field(15), field(16)};
  const std::uint32_t colors = field(19);
  // Pixels follow the header, whose stated size includes the window name, and the colour table: a
  // 107 byte header and 256 colours put them at 107 + 3072 = 3179.
  const std::size_t data = headerSize + static_cast<std::size_t>(colors) * kColorSize;
  if (format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) ||
      dump.size() < data + static_cast<std::size_t>(bytesPerLine) * height) {
    problem = "unexpected dump: format " + std::to_string(format) + ", " +
              std::to_string(bitsPerPixel) + " bits a pixel";
    return std::nullopt;
  }
  // Only whole multiples of the screen in both directions pass: 1280x960 gives scale 2, while
  // 1280x720 is refused.
  if (width % kScreenWidth != 0 || width / kScreenWidth * kScreenHeight != height) {
    problem = "window of " + std::to_string(width) + "x" + std::to_string(height);
    return std::nullopt;
  }
  const std::uint32_t scale = width / kScreenWidth;
  const std::size_t bytesPerPixel = bitsPerPixel / 8;
  Framebuffer pixels{};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      // Samples the top left pixel of each scaled block: at scale 2, x 3 and y 1 read window pixel
      // (6, 2). Rows advance by bytesPerLine, which may include padding.
      const std::size_t at = data + static_cast<std::size_t>(y) * scale * bytesPerLine +
                             static_cast<std::size_t>(x) * scale * bytesPerPixel;
      std::uint32_t value = 0;
      for (std::size_t i = 0; i < bytesPerPixel; ++i) {
        const auto byte = static_cast<std::uint8_t>(dump[at + i]);
        // Either byte order yields the same value: 33 22 11 low byte first and 11 22 33 high byte
        // first both give 0x112233.
        value = msbFirst ? (value << 8) | byte : value | (std::uint32_t{byte} << (8 * i));
      }
      std::array<std::uint8_t, 3> rgb{};
      for (std::size_t c = 0; c < 3; ++c) {
        std::uint32_t part = value & masks[c];
        // Shifts the channel down by the mask's trailing zeros: 0xAA5500 under 0xFF0000 becomes
        // 0xAA after 16 shifts. The test for a zero mask keeps the loop from running forever.
        for (std::uint32_t mask = masks[c]; mask != 0 && (mask & 1) == 0; mask >>= 1) {
          part >>= 1;
        }
        rgb[c] = static_cast<std::uint8_t>(part);
      }
      const Rgb color{rgb[0], rgb[1], rgb[2]};
      // The match is exact, so a blended or slightly shifted colour fails the whole picture
      // instead of being rounded to a neighbour.
      const auto* index = std::find(StandardPalette.begin(), StandardPalette.end(), color);
      if (index == StandardPalette.end()) {
        problem = "a colour outside the palette at " + std::to_string(x) + ", " + std::to_string(y);
        return std::nullopt;
      }
      pixels[static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(index - StandardPalette.begin());
    }
  }
  return pixels;
}

}  // namespace vortell::test
