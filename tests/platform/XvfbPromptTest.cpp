// The keyboard the way a person types: a prompt in a real window on an X
// server of its own (Xvfb), keys pressed through the X test extension
// (xdotool), the window's content taken with xwd and read back cell by cell,
// and the number the prompt took. Skipped where Xvfb, xdotool or xwd is
// missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <thread>

#include "DesktopTestSupport.h"
#include "support/ScreenReader.h"

extern char** environ;  // NOLINT(readability-redundant-declaration)

namespace vortell::test {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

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

// The test's environment with the given variables set or replaced.
std::vector<std::string> environmentWith(const std::vector<std::string>& settings) {
  std::vector<std::string> result;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const auto& setting : settings) {
      replaced = replaced || setting.starts_with(name);
    }
    if (!replaced) {
      result.push_back(entry);
    }
  }
  result.insert(result.end(), settings.begin(), settings.end());
  return result;
}

// Starts program with argv and env, standard input and output on in and out.
pid_t spawn(const std::string& program, const std::vector<std::string>& args,
            const std::vector<std::string>& env, int in, int out) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : args) {
    argv.push_back(const_cast<char*>(a.c_str()));
  }
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : env) {
    envp.push_back(const_cast<char*>(e.c_str()));
  }
  envp.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    dup2(in, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  return child;
}

// Waits for the child within limit; its exit status, or nothing after
// killing it when it does not end in time.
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
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Everything fd gives until its end, or until limit has passed.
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

struct CommandResult {
  std::optional<int> status;
  std::string output;
};

CommandResult runCommand(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& env) {
  Pipe out = makePipe();
  Fd null = openDevNull();
  const pid_t child = spawn(program, args, env, null.get(), out.write.get());
  out.write.reset();
  CommandResult result;
  result.output = readToEnd(out.read.get(), seconds(20));
  result.status = reap(child, seconds(5));
  return result;
}

// An X server of its own on a display number it picks itself.
class XServer {
 public:
  explicit XServer(const std::string& program) {
    Pipe ready = makePipe();
    Fd null = openDevNull();
    pid_ = spawn(program,
                 {"-displayfd", std::to_string(ready.write.get()), "-screen", "0", "1024x768x24",
                  "-nolisten", "tcp"},
                 environmentWith({}), null.get(), null.get());
    ready.write.reset();
    std::string number;
    const auto deadline = Clock::now() + seconds(20);
    while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
      const std::string got = readAvailable(ready.read.get(), 100);
      number += got;
    }
    if (const auto end = number.find('\n'); end != std::string::npos) {
      display_ = ":" + number.substr(0, end);
    }
  }
  ~XServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      reap(pid_, seconds(5));
    }
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N", or "" when the server did not come up.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The picture of an xwd dump (ZPixmap, true colour, 24 or 32 bits a pixel)
// as colour numbers of StandardPalette; a colour outside it fails.
std::optional<Framebuffer> framebufferFromXwd(const std::string& dump, std::string& problem) {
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
  const std::uint32_t masks[3] = {field(14), field(15), field(16)};
  const std::uint32_t colors = field(19);
  const std::size_t data = headerSize + static_cast<std::size_t>(colors) * kColorSize;
  if (format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) ||
      dump.size() < data + static_cast<std::size_t>(bytesPerLine) * height) {
    problem = "unexpected dump: format " + std::to_string(format) + ", " +
              std::to_string(bitsPerPixel) + " bits a pixel";
    return std::nullopt;
  }
  if (width % kScreenWidth != 0 || width / kScreenWidth * kScreenHeight != height) {
    problem = "window of " + std::to_string(width) + "x" + std::to_string(height);
    return std::nullopt;
  }
  const std::uint32_t scale = width / kScreenWidth;
  const std::size_t bytesPerPixel = bitsPerPixel / 8;
  Framebuffer pixels{};
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const std::size_t at = data + static_cast<std::size_t>(y) * scale * bytesPerLine +
                             static_cast<std::size_t>(x) * scale * bytesPerPixel;
      std::uint32_t value = 0;
      for (std::size_t i = 0; i < bytesPerPixel; ++i) {
        const auto byte = static_cast<std::uint8_t>(dump[at + i]);
        value = msbFirst ? (value << 8) | byte : value | (std::uint32_t{byte} << (8 * i));
      }
      std::uint8_t rgb[3] = {};
      for (int c = 0; c < 3; ++c) {
        std::uint32_t part = value & masks[c];
        for (std::uint32_t mask = masks[c]; mask != 0 && (mask & 1) == 0; mask >>= 1) {
          part >>= 1;
        }
        rgb[c] = static_cast<std::uint8_t>(part);
      }
      const Rgb color{rgb[0], rgb[1], rgb[2]};
      const auto index = std::find(StandardPalette.begin(), StandardPalette.end(), color);
      if (index == StandardPalette.end()) {
        problem = "a colour outside the palette at " + std::to_string(x) + ", " + std::to_string(y);
        return std::nullopt;
      }
      pixels[static_cast<std::size_t>(y) * kScreenWidth + x] =
          static_cast<std::uint8_t>(index - StandardPalette.begin());
    }
  }
  return pixels;
}

TEST(XvfbPrompt, KeysTypedIntoTheWindowEditTheLineAndEnterTakesTheNumber) {
  const auto xvfb = findProgram("Xvfb");
  const auto xdotool = findProgram("xdotool");
  const auto xwd = findProgram("xwd");
  if (!xvfb || !xdotool || !xwd) {
    GTEST_SKIP() << "needs Xvfb, xdotool and xwd";
  }
  XServer server(*xvfb);
  ASSERT_NE(server.display(), "") << "Xvfb did not start";
  ScratchDirectory snapshots;
  // In a sanitizer build the leak check stays off for the demo: the X and
  // D-Bus libraries that SDL loads keep allocations past SDL_Quit.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const auto env =
      environmentWith({"DISPLAY=" + server.display(), "SDL_VIDEODRIVER=x11",
                       "SDL_AUDIODRIVER=dummy", "VORTELL_SNAPSHOTS=" + snapshots.path().string(),
                       std::string("ASAN_OPTIONS=") +
                           (asan != nullptr ? std::string(asan) + ":" : "") + "detect_leaks=0"});

  Pipe output = makePipe();
  Fd null = openDevNull();  // the keyboard is the window's
  const pid_t demo = spawn(VORTELL_PROMPT_DEMO, {}, env, null.get(), output.write.get());
  output.write.reset();
  struct Reaper {
    pid_t pid;
    bool done = false;
    ~Reaper() {
      if (!done) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  } reaper{demo};

  // The first snapshot is taken when the prompt begins to read its line.
  const auto deadline = Clock::now() + seconds(20);
  while (!std::filesystem::exists(snapshots.path() / "001.png") && Clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(20));
  }
  ASSERT_TRUE(std::filesystem::exists(snapshots.path() / "001.png")) << "no prompt";

  const CommandResult search = runCommand(*xdotool, {"search", "--name", "^Vortell$"}, env);
  ASSERT_EQ(search.status, 0);
  const std::string window = search.output.substr(0, search.output.find('\n'));
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(runCommand(*xdotool, {"windowfocus", "--sync", window}, env).status, 0);
  EXPECT_EQ(runCommand(*xdotool, {"mousemove", "--window", window, "100", "100"}, env).status, 0);

  // "345", Backspace takes the 5; Home, Insert and "12" put 12 in front.
  EXPECT_EQ(runCommand(*xdotool, {"type", "--delay", "40", "345"}, env).status, 0);
  EXPECT_EQ(
      runCommand(*xdotool, {"key", "--delay", "40", "BackSpace", "Home", "Insert"}, env).status, 0);
  EXPECT_EQ(runCommand(*xdotool, {"type", "--delay", "40", "12"}, env).status, 0);

  // The window shows the line once the program has taken the keys.
  Framebuffer shown{};
  std::string problem;
  const auto shownBy = Clock::now() + seconds(10);
  do {
    const CommandResult dump = runCommand(*xwd, {"-silent", "-id", window}, env);
    ASSERT_EQ(dump.status, 0);
    const auto pixels = framebufferFromXwd(dump.output, problem);
    ASSERT_TRUE(pixels) << problem;
    shown = *pixels;
    if (rowText(shown, 2).starts_with("Number? 12") && cellChar(shown, 2, 12) == '4') {
      break;
    }
    std::this_thread::sleep_for(milliseconds(100));
  } while (Clock::now() < shownBy);
  EXPECT_EQ(rowTrimmed(shown, 1), "Vortell keyboard check") << screenDump(shown);
  EXPECT_TRUE(rowText(shown, 2).starts_with("Number? 12")) << screenDump(shown);
  // Column 11 holds the 3 under the insert mark; the 4 follows.
  EXPECT_NE(cellChar(shown, 2, 11), '3') << "the cursor mark should cover the 3";
  EXPECT_EQ(cellChar(shown, 2, 12), '4') << screenDump(shown);
  EXPECT_EQ(rowTrimmed(shown, 2).size(), 12U) << screenDump(shown);

  EXPECT_EQ(runCommand(*xdotool, {"key", "Return"}, env).status, 0);
  EXPECT_EQ(readToEnd(output.read.get(), seconds(10)), "1234\n");
  reaper.done = true;
  EXPECT_EQ(reap(demo, seconds(10)), 0);
}

}  // namespace
}  // namespace vortell::test
