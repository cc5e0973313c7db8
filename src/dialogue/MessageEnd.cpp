/*
 * Puts a planning failure on the screen and ends the program with the same text, without returning
 * to the caller.
 */
#include "dialogue/MessageEnd.h"

#include "services/Console.h"
#include "services/ProgramExit.h"

namespace vortell {

void endWithMessage(Console& console, const PlanMessage& message) {
  if (message.screen == MessageScreen::Cleared) {
    console.clear();
  }
  console.beep();
  console.writeText(message.text, true);
  ProgramExit::refusedEnd(message.text);
}

}  // namespace vortell
