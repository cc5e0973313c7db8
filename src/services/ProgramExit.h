// ProgramExit ends the program. The normal end, the end after the program's
// own message over a design it refuses, the break key and a close request
// unwind to main as a ProgramEnd; a fatal error unwinds as a
// FatalError. main hands either to ProgramExit, which writes the report,
// waits for the key where the screen and keyboard are the console's own,
// restores the start-up display and gives the exit status. Destructors on
// the way close the file and restore the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Platform.h"
#include "services/FatalError.h"

namespace vortell {

class Console;
class GraphicsScreen;

enum class EndKind : std::uint8_t {
  Normal,          // asked for by the program itself
  Refused,         // after the program's message over a design it cannot plan
  Break,           // the break key at a prompt; "*Break*" is already on the screen
  BreakWhileBusy,  // the break key while the picture was drawn; not yet shown
  Close,           // the window was closed or the program was told to stop
};

struct ProgramEnd {
  EndKind kind = EndKind::Normal;
  // The message a refused end over a design the program cannot plan left on
  // the screen ("error before #22"); empty for every other end.
  std::string message;
};

class ProgramExit {
 public:
  [[noreturn]] static void normalEnd() { throw ProgramEnd{EndKind::Normal, {}}; }
  // Ends as normalEnd does, but with the exit status of a failure: the
  // design was not planned. The message is the one left on the screen.
  [[noreturn]] static void refusedEnd(std::string_view message = {}) {
    throw ProgramEnd{EndKind::Refused, std::string(message)};
  }
  [[noreturn]] static void breakEnd() { throw ProgramEnd{EndKind::Break, {}}; }
  [[noreturn]] static void closeEnd() { throw ProgramEnd{EndKind::Close, {}}; }

  // The three must outlive this object.
  ProgramExit(Console& console, GraphicsScreen& screen, Platform& platform);

  // Finishes an end that has unwound to main; returns the exit status: 1
  // after a refused design, else 0.
  int finish(const ProgramEnd& end);
  // Reports a fatal error and finishes; returns the exit status 255.
  int fatal(const FatalError& error);

 private:
  void keyPrompt();
  void restoreDisplay();

  Console& console_;
  GraphicsScreen& screen_;
  Platform& platform_;
};

}  // namespace vortell
