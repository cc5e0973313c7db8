// Vortell: plans a weft-faced rag rug from the design in vortell.txt in the
// working directory. This is the one place that picks the back end and wires
// the program together; every way out unwinds to here, so that the display
// and the terminal are restored on every path.
#include <cstdio>
#include <exception>
#include <new>

#include "design/ParameterFile.h"
#include "dialogue/RunLoop.h"
#include "platform/SdlPlatform.h"
#include "services/Console.h"
#include "services/FatalError.h"
#include "services/GraphicsScreen.h"
#include "services/ProgramExit.h"

int main() {
  using namespace vortell;
  try {
    SdlPlatform platform;
    GraphicsScreen screen(platform);
    Console console(screen, platform);
    ProgramExit programExit(console, screen, platform);
    ParameterFile file;
    RunLoop loop(console, screen, file);
    try {
      loop.run();
    } catch (const ProgramEnd& end) {
      return programExit.finish(end);
    } catch (const FatalError& error) {
      return programExit.fatal(error);
    } catch (const std::bad_alloc&) {
      return programExit.fatal(FatalError(ErrorCode::OutOfMemory));
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "Vortell cannot start: %s\n", failure.what());
  }
  return 255;
}
