// What each kind of run loads, as strace sees the files it opens: the
// command-line outputs no SDL, Wayland or sound library (and the cutting
// list no X11 and no cairo either), the planner its window's libraries from
// the window module, and on a machine with no sound server, card or device
// a planner whose bell rings tries no sound server and no sound library of
// its own choosing. The program needs its window module to plan. Where the
// program holds its own C++ runtime, no run loads the shared one, and the
// modules find in the program every symbol they take from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "support/ExampleDesign.h"
#include "support/ProgramRunner.h"
#include "support/SheetFiles.h"

namespace vortell::test {
namespace {

namespace fs = std::filesystem;

bool straceAvailable() { return runShell("command -v strace >/dev/null 2>&1").status == 0; }

// The leak checker of a sanitizer build stops a program traced by strace.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTraceable = false;
#else
constexpr bool kTraceable = true;
#endif

struct Traced {
  int status = -1;
  std::set<std::string> opened;  // the base names of the libraries opened
  std::string trace;             // every traced call, failed ones too
};

class LoadedLibraries : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!straceAvailable() || !kTraceable) {
      GTEST_SKIP() << "needs strace, and a program built without the leak checker";
    }
    runner_.writeFile("vortell.txt", std::string(kExampleFile));
    runner_.writeFile("keys", "\r\r\r\r\r\r\r\r\r1\r1\r");
    fs::create_directory(runner_.path("nothing"));
  }

  // The program run with arguments in the working folder, keys from the keys
  // file, in an environment with no display and no sound server: the files
  // it opens and the sockets it connects to.
  // command is the program's quoted path, after the environment it adds
  // to the one below, if any.
  Traced run(const std::string& command, const std::string& arguments) const {
    const fs::path nothing = runner_.path("nothing");
    const std::string environment =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_AUDIODRIVER -u PULSE_SERVER -u PIPEWIRE_REMOTE "
        "-u PULSE_RUNTIME_PATH -u PIPEWIRE_RUNTIME_DIR -u VORTELL_SNAPSHOTS "
        "SDL_VIDEODRIVER=dummy HOME=" +
        quoted(nothing) + " XDG_RUNTIME_DIR=" + quoted(nothing);
    Traced traced;
    traced.status = runShell("cd " + quoted(runner_.directory()) + " && " + environment +
                             " strace -f -qq -e trace=openat,open,connect -o trace.txt env " +
                             command + " " + arguments + " <keys >/dev/null 2>&1")
                        .status;
    traced.trace = runner_.readFile("trace.txt");
    const std::regex library(R"re(open(?:at)?\(.*"(?:[^"]*/)?([^"/]+\.so[.0-9]*)".*\) = \d+)re");
    for (std::sregex_iterator it(traced.trace.begin(), traced.trace.end(), library), end; it != end;
         ++it) {
      traced.opened.insert((*it)[1].str());
    }
    return traced;
  }

  ProgramRunner runner_;
};

// Whether a library whose name starts with one of prefixes was opened.
std::string anyOf(const std::set<std::string>& opened,
                  std::initializer_list<const char*> prefixes) {
  std::string found;
  for (const std::string& name : opened) {
    for (const char* prefix : prefixes) {
      if (name.starts_with(prefix)) {
        found += name + " ";
      }
    }
  }
  return found;
}

const auto kWindowLibraries = {"libSDL2", "libwayland", "libdecor", "libxkbcommon", "libgbm"};
const auto kSoundLibraries = {"libasound", "libpulse", "libpipewire", "libsndio", "libjack"};
const auto kX11Libraries = {"libX11", "libxcb", "libXext", "libXrender"};

TEST_F(LoadedLibraries, TheCommandLineOutputsLoadNoWindowAndNoSound) {
  const Traced sheet = run(quoted(VORTELL_BINARY), "--sheet");
  EXPECT_EQ(sheet.status, 0);
  EXPECT_TRUE(sheet.opened.contains("libcairo.so.2")) << "the sheet without cairo?";
  EXPECT_EQ(anyOf(sheet.opened, kWindowLibraries), "");
  EXPECT_EQ(anyOf(sheet.opened, kSoundLibraries), "");
  EXPECT_FALSE(sheet.opened.contains("vortell-window.so"));

  const Traced list = run(quoted(VORTELL_BINARY), "--cutting-list");
  EXPECT_EQ(list.status, 0);
  EXPECT_TRUE(fs::exists(runner_.path("vortell-cutting-list.csv")));
  EXPECT_EQ(anyOf(list.opened, kWindowLibraries), "");
  EXPECT_EQ(anyOf(list.opened, kSoundLibraries), "");
  EXPECT_EQ(anyOf(list.opened, kX11Libraries), "");
  EXPECT_EQ(anyOf(list.opened, {"libcairo", "libpng", "libz.so", "vortell-"}), "");
}

// The save prompt rings the bell: with nowhere to play it, no sound server
// is tried and no sound library looked for.
TEST_F(LoadedLibraries, ThePlannerLoadsItsWindowAndWithNoSoundTriesNone) {
  const Traced plan = run(quoted(VORTELL_BINARY), "");
  EXPECT_EQ(plan.status, 0);
  EXPECT_TRUE(plan.opened.contains("vortell-window.so"));
  EXPECT_TRUE(plan.opened.contains("libSDL2-2.0.so.0"));
  EXPECT_EQ(plan.trace.find("pipewire"), std::string::npos);
  EXPECT_EQ(plan.trace.find("pulse/native"), std::string::npos);
  EXPECT_FALSE(plan.opened.contains("libcairo.so.2"));
  // No picture made: no PNG library.
  EXPECT_EQ(anyOf(plan.opened, {"libpng", "libz.so"}), "");
}

TEST_F(LoadedLibraries, WithTheProgramsOwnRuntimeNoRunLoadsTheSharedOne) {
  if (!VORTELL_PROGRAM_RUNTIME) {
    GTEST_SKIP() << "built with the shared C++ runtime";
  }
  for (const char* arguments : {"", "--sheet", "--cutting-list"}) {
    SCOPED_TRACE(arguments);
    const Traced traced = run(quoted(VORTELL_BINARY), arguments);
    EXPECT_EQ(traced.status, 0);
    EXPECT_EQ(anyOf(traced.opened, {"libstdc++"}), "");
  }
}

// The snapshots are pictures: with them, libpng is loaded.
TEST_F(LoadedLibraries, ThePlannerLoadsThePngLibraryForItsFirstPicture) {
  fs::create_directory(runner_.path("pictures"));
  const Traced plan = run(
      "VORTELL_SNAPSHOTS=" + quoted(runner_.path("pictures")) + " " + quoted(VORTELL_BINARY), "");
  EXPECT_EQ(plan.status, 0);
  EXPECT_TRUE(fs::exists(runner_.path("pictures") / "001.png"));
  EXPECT_TRUE(plan.opened.contains("libpng16.so.16"));
}

// Every module loaded with all its symbols bound at once (LD_BIND_NOW): a
// symbol one takes from the program that the program does not hold would
// end the run at the load, before any key. The keys that run out raise the
// error in the window module's keyboard, and the program reports it.
TEST(ModuleSymbols, EachModuleFindsAllItTakesFromTheProgram) {
  ProgramRunner runner;
  runner.writeFile("vortell.txt", std::string(kExampleFile));
  runner.writeFile("keys", "\r\r\r\r\r\r\r\r\r1\r1\r");
  runner.writeFile("few-keys", "\r\r\r");
  fs::create_directory(runner.path("pictures"));
  struct Case {
    const char* arguments;
    const char* keys;
    int status;
    const char* output;   // in what the run printed, if anything
    const char* written;  // the file it made, if any
  };
  const Case cases[] = {
      {"", "keys", 0, nullptr, nullptr},
      {"", "few-keys", 255, "Input past end of file", nullptr},
      {"--sheet", "keys", 0, nullptr, "vortell-sheet.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.arguments) + " <" + c.keys);
    const ShellResult result =
        runShell("cd " + quoted(runner.directory()) +
                 " && env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy LD_BIND_NOW=1 "
                 "VORTELL_SNAPSHOTS=" +
                 quoted(runner.path("pictures")) + " " + quoted(VORTELL_BINARY) + " " +
                 c.arguments + " <" + c.keys + " 2>&1");
    EXPECT_EQ(result.status, c.status) << result.output;
    if (c.output != nullptr) {
      EXPECT_NE(result.output.find(c.output), std::string::npos) << result.output;
    }
    EXPECT_EQ(result.output.find("symbol lookup error"), std::string::npos) << result.output;
    if (c.written != nullptr) {
      EXPECT_TRUE(fs::exists(runner.path(c.written)));
    }
  }
  // The planner's pictures went through the window module's PNG writer.
  EXPECT_TRUE(fs::exists(runner.path("pictures") / "001.png"));
}

TEST(WindowModule, WithoutItThePlannerCannotStart) {
  ProgramRunner runner;
  runner.writeFile("vortell.txt", std::string(kExampleFile));
  runner.writeFile("keys", "\r\r\r\r\r\r\r\r\r1\r1\r");
  fs::create_directory(runner.path("bin"));
  fs::copy_file(VORTELL_BINARY, runner.path("bin") / "vortell");
  const ShellResult result =
      runShell("cd " + quoted(runner.directory()) + " && SDL_VIDEODRIVER=dummy " +
               quoted(runner.path("bin") / "vortell") + " <keys 2>&1");
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.output, "Vortell cannot start: no vortell-window.so beside the program\n");
  EXPECT_EQ(runner.readFile("vortell.txt"), kExampleFile);
}

}  // namespace
}  // namespace vortell::test
