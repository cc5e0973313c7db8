// Vortell: plans a weft-faced rag rug from the design in vortell.txt in the
// working directory. This is the one place that picks the back end and wires
// the program together; every way out unwinds to here, so that the display
// and the terminal are restored on every path. With command-line options it
// writes the weaver's sheet and the cutting list instead, with no window.
// Built with emscripten it is the program of the web page: no command line,
// the screen in the page's canvas, and the sheet key (and the page's button
// for it) downloads the sheet made by the plain PDF writer.
#include <cassert>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "design/ParameterFile.h"
#include "dialogue/CommandLine.h"
#include "dialogue/RunLoop.h"
#include "sheet/SheetKey.h"
#if defined(__EMSCRIPTEN__)
#include <cerrno>
#include <system_error>

#include "documents/PlainPdfPageWriter.h"
#include "files/Files.h"
#include "files/PosixFileSystem.h"
#include "sheet/CommandMessages.h"
#include "sheet/DesignPlanning.h"
#include "sheet/SheetSettingsFile.h"
#include "web/ScreenText.h"
#include "web/WebPlatform.h"
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "desktop/DesignFolder.h"
#include "desktop/DesktopNotification.h"
#include "desktop/PdfModuleLoader.h"
#include "desktop/WindowModuleLoader.h"
#include "files/OutputFile.h"
#include "files/PosixFileSystem.h"
#include "sheet/SheetCommand.h"
#include "sheet/SheetSettingsFile.h"
#endif
#include "services/Console.h"
#include "services/FatalError.h"
#include "services/GraphicsScreen.h"
#include "services/ProgramExit.h"

namespace {

// How the dialogue ended: the exit status, and what it ended on over a design
// it could not plan: the message the normal end carried, or the fatal error
// and whether the design was being read then.
struct DialogueEnd {
  int status = 255;
  std::string message;
  std::optional<vortell::ErrorCode> fatal;
  bool whileLoading = false;
};

// One whole dialogue on platform, with sheetKeyFor(screen) as the sheet key's
// action and offered told when the key is offered; every way out of the
// program ends here.
template <typename SheetKeyFor>
DialogueEnd runDialogue(vortell::Platform& platform, SheetKeyFor sheetKeyFor,
                        vortell::RunLoop::SheetKeyOffer offered = {}) {
  using namespace vortell;
  GraphicsScreen screen(platform);
  Console console(screen, platform);
  ProgramExit programExit(console, screen, platform);
  ParameterFile file;
  // Beside the screens, which keep to their words.
  file.tellFinishedRewrites([](const std::string& record) {
    std::fprintf(stderr,
                 "vortell: vortell.txt: a save that was cut short has been finished from %s\n",
                 record.c_str());
  });
  RunLoop loop(console, screen, file, sheetKeyFor(screen), std::move(offered));
  loop.explainWith([&platform](const std::string& sentence, MessageStays stays) {
    platform.explain(sentence, stays);
  });
  try {
    loop.run();
  } catch (const ProgramEnd& end) {
    return {programExit.finish(end), end.message, std::nullopt, false};
  } catch (const FatalError& error) {
    DialogueEnd end{programExit.fatal(error), {}, error.code(), loop.loading()};
    // The report keeps to the table's words; what they cannot say goes to
    // standard error.
    if (const std::string why = file.failureText(); !why.empty()) {
      std::fprintf(stderr, "vortell: %s\n", why.c_str());
    }
    return end;
  } catch (const std::bad_alloc&) {
    return {programExit.fatal(FatalError(ErrorCode::OutOfMemory)),
            {},
            ErrorCode::OutOfMemory,
            loop.loading()};
  }
}

void cannotStart(const std::exception& failure) {
  std::fprintf(stderr, "Vortell cannot start: %s\n", failure.what());
}

#if !defined(__EMSCRIPTEN__)

// Opens every closed standard stream on /dev/null. A closed one would be
// taken by the next file the program opens (the display's connection, say),
// and what is meant for the stream would go there. Returns whether standard
// output was one of them.
bool openClosedStandardStreams() {
  bool outputClosed = false;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      outputClosed = outputClosed || fd == STDOUT_FILENO;
      // The streams below fd are open, so this is fd itself.
      const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
      assert(opened == fd || opened < 0);
      (void)opened;
    }
  }
  return outputClosed;
}

// Whether line sends an output to standard output.
bool writesToStandardOutput(const vortell::CommandLine& line) {
  const auto toStandardOutput = [](const std::optional<std::string>& file) {
    return file && *file == vortell::kStandardOutputName;
  };
  return toStandardOutput(line.sheetFile) || toStandardOutput(line.cuttingListFile);
}

// After the report that the picture has no display, a weaver at a terminal
// is told what works without one.
void tellOfNoDisplay() {
  if (isatty(STDERR_FILENO) == 1) {
    std::fputs(
        "vortell: no display was found; --sheet and --cutting-list make the weaver's sheet "
        "and the cutting list without one.\n",
        stderr);
  }
}

// The desktop menu's launcher sets VORTELL_STARTED_FROM to "menu".
vortell::StartedFrom startedFrom() {
  const char* from = std::getenv("VORTELL_STARTED_FROM");
  return from != nullptr && std::string_view(from) == "menu" ? vortell::StartedFrom::Menu
                                                             : vortell::StartedFrom::Elsewhere;
}

// A start that ends before the program's screen is made: said on standard
// error, and started from the menu, where nobody reads that, as a desktop
// notification too.
void tellOfEnd(const std::string& what) {
  std::fprintf(stderr, "vortell: %s\n", what.c_str());
  if (startedFrom() == vortell::StartedFrom::Menu) {
    vortell::notifyDesktop("Vortell", what);
  }
}

// The command-line actions; returns the exit status. outputClosed: standard
// output was closed when the program started, so "-" leads nowhere.
int runCommandLine(const vortell::CommandLine& line, bool outputClosed) {
  using vortell::CommandLine;
  switch (line.action) {
    case CommandLine::Action::Help:
      std::fputs(vortell::helpText().c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::Version:
      std::fputs(vortell::versionText().c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Action::Wrong:
      std::fprintf(stderr, "vortell: %s\nTry 'vortell --help'.\n", line.error.c_str());
      return 2;
    case CommandLine::Action::WriteFiles:
    case CommandLine::Action::Interactive:
      break;
  }
  if (outputClosed && writesToStandardOutput(line)) {
    std::fputs("vortell: -: standard output is closed; nothing written\n", stderr);
    return 1;
  }
  vortell::PosixFileSystem files;
  const vortell::SheetOptionsRead options =
      vortell::withSettingsFile(files, line.sheet, line.given, vortell::namedSettings(line));
  if (!options.error.empty()) {
    std::fprintf(stderr, "vortell: %s\nNothing is written.\n", options.error.c_str());
    return 2;
  }
  std::string errors;
  int status = 1;
  {
    // cairo is loaded only when a sheet is asked for, and its caches given
    // back when the loader goes.
    vortell::PdfModuleLoader pdf;
    status = vortell::writeSheetFiles({line.sheetFile, line.cuttingListFile, line.force},
                                      options.options, "vortell.txt", pdf.maker(), errors,
                                      std::time(nullptr));
  }
  std::fputs(errors.c_str(), stderr);
  // A report that cannot be written (standard error a closed pipe) is a
  // failure too.
  return std::fflush(stderr) == 0 && std::ferror(stderr) == 0 ? status : 1;
}

#endif

}  // namespace

#if defined(__EMSCRIPTEN__)

// The page asks this of a module that runs no dialogue before it keeps a
// design file the weaver opened (put in that module's working folder as
// vortell.txt): empty when a run would plan with it, else what the run
// would end on, explained as the command line explains it. The text lasts
// until the next call.
extern "C" const char* vortellDesignRefusal() {
  static std::string refusal;
  try {
    refusal = vortell::planDesignFile("vortell.txt", [](const vortell::PlannedDesign&) {});
  } catch (const std::exception& failure) {
    refusal = failure.what();
  }
  return refusal.c_str();
}

// The page asks this of the same module once the weaver is past the first
// screen, while the browser is idle: the design file there is planned, picture and all, and
// the picture read as the screen readers' copy is read, unseen, so that the
// code of a run's plan is warm (compiled for speed) by the weaver's first.
extern "C" void vortellWarmUp() {
  try {
    (void)vortell::planDesignFile("vortell.txt", [](const vortell::PlannedDesign& planned) {
      (void)vortell::screenText(planned.picture);
    });
  } catch (const std::exception&) {
    // Only a warm-up: the run's own plan says what is wrong.
  }
}

// The page asks this of the module that runs no dialogue before it keeps the
// weaver's sheet settings (put in that module's working folder as
// vortell-sheet.txt): empty when the sheet takes them, else what the
// settings' reader refuses ("line 4: ..."). The text lasts until the next
// call.
extern "C" const char* vortellSettingsRefusal() {
  using namespace vortell;
  static std::string refusal;
  try {
    PosixFileSystem files;
    refusal = sheetSettingsOf(readWholeFile(files, kSheetSettingsFile,
                                            ReadLimits{.maxBytes = kLargestSettingsFile}))
                  .error;
  } catch (const std::system_error& failure) {
    refusal = failure.code().value() == ENOMEM ? "larger than 64 KiB; no settings are so long"
                                               : failure.code().message();
  } catch (const std::exception& failure) {
    refusal = failure.what();
  }
  return refusal.c_str();
}

namespace {

// What page 1 of the page's sheet says of the settings: the page keeps them
// in the browser and writes them into the run's folder; its paper choice
// stands over theirs, as the command line's does over a file's.
vortell::SettingsWording pageWording() {
  return {.settings = "the page's sheet settings",
          .over = "the page's",
          .under = "the settings'",
          .none =
              "Settings: the sheet's own, with the page's paper; the page keeps no sheet "
              "settings."};
}

// What the page's bar says of a run's end over a design it could not plan,
// in the command line's words; empty for any other end.
std::string explanationOf(const DialogueEnd& end) {
  using namespace vortell;
  const std::string name = "vortell.txt";
  if (!end.message.empty()) {
    return endExplained({name, {}}, end.message);
  }
  if (!end.fatal) {
    return {};
  }
  const CommandStage stage = end.whileLoading ? CommandStage::Reading : CommandStage::Planning;
  const std::string bytes = stage == CommandStage::Reading ? designBytes(name) : std::string();
  return failureExplained({name, bytes}, stage, *end.fatal);
}

}  // namespace

int main() {
  using namespace vortell;
  int status = 255;
  std::string explanation;
  try {
    WebPlatform platform;
    // The sheet key downloads the plan on the screen; the page's bar says so.
    const DialogueEnd end = runDialogue(
        platform,
        [&](const GraphicsScreen& screen) {
          return [&](const RugDesign& design, const StripPlan& plan) {
            PosixFileSystem files;
            const SheetOptionsRead read = withSettingsFile(
                files, SheetOptions{.paper = platform.paper()}, SheetOptionsGiven{.paper = true},
                std::nullopt, kSheetSettingsFile, pageWording());
            if (!read.error.empty()) {
              platform.notice("No sheet: " + read.error + ".");
              return;
            }
            platform.notice(deliverSheetOfScreen(
                design, plan, screen.pixels(), read.options, makePlainPdfPageWriter,
                std::time(nullptr), [&](const std::string& name, const std::string& bytes) {
                  platform.download(name, bytes, "application/pdf");
                  return name;
                }));
          };
        },
        [&](bool offered) { platform.offerSheetKey(offered); });
    status = end.status;
    explanation = explanationOf(end);
  } catch (const std::exception& failure) {
    cannotStart(failure);
  }
  // main itself returned to the browser long ago, at the first wait for a
  // key; the end, its status and its explanation go to the page.
  WebPlatform::programEnded(status, explanation);
  return status;
}

#else

int main(int argc, char** argv) {
  using namespace vortell;
  const bool outputClosed = openClosedStandardStreams();
  // A closed pipe fails the write instead of ending the program, on every
  // path (the window's Signals ignores it too).
  std::signal(SIGPIPE, SIG_IGN);
  CommandLine line;
  if (argc > 1) {
    line = parseCommandLine(
        std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    if (line.design && line.action != CommandLine::Action::Wrong &&
        line.action != CommandLine::Action::Help && line.action != CommandLine::Action::Version) {
      if (const std::string wrong = enterDesignFolder(*line.design); !wrong.empty()) {
        tellOfEnd(wrong);
        return 2;
      }
    }
    if (line.action != CommandLine::Action::Interactive) {
      return runCommandLine(line, outputClosed);
    }
  }
  // cairo is loaded at the first sheet only; what its writers leave in the
  // font caches goes at the end.
  PdfModuleLoader pdf;
  try {
    // SDL and the window's libraries are loaded here, for the window only.
    WindowModuleLoader window;
    const std::unique_ptr<Platform> platform = window.makePlatform(startedFrom());
    // The sheet key writes the plan on the screen; the title says so.
    const int status = runDialogue(*platform, [&](const GraphicsScreen& screen) {
                         return [&](const RugDesign& design, const StripPlan& plan) {
                           platform->notice(writeSheetOfScreen(
                               design, plan, screen.pixels(), line.sheet, line.given,
                               vortell::namedSettings(line), pdf.maker(), std::time(nullptr)));
                         };
                       }).status;
    if (window.displayMissing(*platform)) {
      tellOfNoDisplay();
    }
    return status;
  } catch (const std::exception& failure) {
    cannotStart(failure);
  }
  return 255;
}

#endif
