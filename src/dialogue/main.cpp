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
#include <ctime>
#include <exception>
#include <new>
#include <span>
#include <string>
#include <utility>

#include "design/DesignCheck.h"
#include "design/ParameterFile.h"
#include "dialogue/CommandLine.h"
#include "dialogue/RunLoop.h"
#include "sheet/SheetKey.h"
#if defined(__EMSCRIPTEN__)
#include "documents/PlainPdfPageWriter.h"
#include "web/WebPlatform.h"
#else
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "desktop/PdfModuleLoader.h"
#include "desktop/SdlPlatform.h"
#include "sheet/SheetCommand.h"
#endif
#include "services/Console.h"
#include "services/FatalError.h"
#include "services/GraphicsScreen.h"
#include "services/ProgramExit.h"

namespace {

// One whole dialogue on platform, with sheetKeyFor(screen) as the sheet key's
// action and offered told when the key is offered; every way out of the
// program ends here, with the exit status.
template <typename SheetKeyFor>
int runDialogue(vortell::Platform& platform, SheetKeyFor sheetKeyFor,
                vortell::RunLoop::SheetKeyOffer offered = {}) {
  using namespace vortell;
  GraphicsScreen screen(platform);
  Console console(screen, platform);
  ProgramExit programExit(console, screen, platform);
  ParameterFile file;
  RunLoop loop(console, screen, file, sheetKeyFor(screen), std::move(offered));
  try {
    loop.run();
  } catch (const ProgramEnd& end) {
    return programExit.finish(end);
  } catch (const FatalError& error) {
    return programExit.fatal(error);
  } catch (const std::bad_alloc&) {
    return programExit.fatal(FatalError(ErrorCode::OutOfMemory));
  }
}

void cannotStart(const std::exception& failure) {
  std::fprintf(stderr, "Vortell cannot start: %s\n", failure.what());
}

#if !defined(__EMSCRIPTEN__)

// Opens every closed standard stream on /dev/null. A closed one would be
// taken by the next file the program opens (the display's connection, say),
// and what is meant for the stream would go there.
void openClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      // The streams below fd are open, so this is fd itself.
      const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
      assert(opened == fd || opened < 0);
      (void)opened;
    }
  }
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

// The command-line actions; returns the exit status.
int runCommandLine(const vortell::CommandLine& line) {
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
  std::string errors;
  int status = 1;
  {
    // cairo is loaded only when a sheet is asked for, and its caches given
    // back when the loader goes.
    vortell::PdfModuleLoader pdf;
    status =
        vortell::writeSheetFiles({line.sheetFile, line.cuttingListFile, line.force}, line.sheet,
                                 "vortell.txt", pdf.maker(), errors, std::time(nullptr));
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
// vortell.txt): empty when a run would plan with it, else the message the
// run would end with. The text lasts until the next call.
extern "C" const char* vortellDesignRefusal() {
  static std::string refusal;
  vortell::ParameterFile file;
  refusal = vortell::designRefusal(file);
  return refusal.c_str();
}

int main() {
  using namespace vortell;
  int status = 255;
  try {
    WebPlatform platform;
    // The sheet key downloads the plan on the screen; the page's bar says so.
    status = runDialogue(
        platform,
        [&](const GraphicsScreen& screen) {
          return [&](const RugDesign& design, const StripPlan& plan) {
            platform.notice(deliverSheetOfScreen(
                design, plan, screen.pixels(), SheetOptions{.paper = platform.paper()},
                makePlainPdfPageWriter, std::time(nullptr),
                [&](const std::string& name, const std::string& bytes) {
                  platform.download(name, bytes, "application/pdf");
                  return name;
                }));
          };
        },
        [&](bool offered) { platform.offerSheetKey(offered); });
  } catch (const std::exception& failure) {
    cannotStart(failure);
  }
  // main itself returned to the browser long ago, at the first wait for a
  // key; the end and its status go to the page.
  WebPlatform::programEnded(status);
  return status;
}

#else

int main(int argc, char** argv) {
  using namespace vortell;
  openClosedStandardStreams();
  // A closed pipe fails the write instead of ending the program, on every
  // path (the window's Signals ignores it too).
  std::signal(SIGPIPE, SIG_IGN);
  CommandLine line;
  if (argc > 1) {
    line = parseCommandLine(
        std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    if (line.action != CommandLine::Action::Interactive) {
      return runCommandLine(line);
    }
  }
  // cairo is loaded at the first sheet only; what its writers leave in the
  // font caches goes at the end.
  PdfModuleLoader pdf;
  try {
    SdlPlatform platform;
    // The sheet key writes the plan on the screen; the title says so.
    const int status = runDialogue(platform, [&](const GraphicsScreen& screen) {
      return [&](const RugDesign& design, const StripPlan& plan) {
        platform.notice(writeSheetOfScreen(design, plan, screen.pixels(), line.sheet, pdf.maker(),
                                           std::time(nullptr)));
      };
    });
    if (platform.displayMissing()) {
      tellOfNoDisplay();
    }
    return status;
  } catch (const std::exception& failure) {
    cannotStart(failure);
  }
  return 255;
}

#endif
