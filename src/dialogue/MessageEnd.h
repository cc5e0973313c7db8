// MessageEnd is the one way the dialogue ends the program over a design it
// cannot plan: the screen cleared where the message asks for it, the bell,
// the message with a line end at the cursor, and the end with the status of
// a failure (the screens as at the normal end); the end carries the
// message (ProgramEnd::message).
#pragma once

#include "plan/PlanOutcome.h"

namespace vortell {

class Console;

[[noreturn]] void endWithMessage(Console& console, const PlanMessage& message);

}  // namespace vortell
