// A prompt in a real window, for the test that types into it: opens the
// picture on the desktop back end, asks for one number at the top left with
// the console's line editor, and prints the number taken on standard output
// ("close" or "break" when the prompt ended otherwise).
#include <cstdio>

#include "platform/SdlPlatform.h"
#include "services/Console.h"
#include "services/FatalError.h"
#include "services/GraphicsScreen.h"
#include "services/ProgramExit.h"

int main() {
  using namespace vortell;
  SdlPlatform platform;
  GraphicsScreen screen(platform);
  Console console(screen, platform);
  try {
    screen.select();
    console.writeText("Vortell keyboard check", true);
    const float value = console.inputNumber("Number? ");
    std::printf("%.9g\n", static_cast<double>(value));
  } catch (const ProgramEnd& end) {
    std::printf("%s\n", end.kind == EndKind::Close ? "close" : "break");
  } catch (const FatalError& error) {
    std::printf("error %d\n", static_cast<int>(error.code()));
    return 1;
  }
  return 0;
}
