// PlanOutcome is how the planning stages end: the plan is made, or the
// design cannot be planned and the program has a message for it. The stages
// only report the outcome; whoever asked for the plan shows the message (on
// the screen, on standard error) and ends.
#pragma once

#include <cstdint>
#include <string_view>

namespace vortell {

enum class PlanOutcome : std::uint8_t {
  Planned,
  TooManyStrips,          // the strip count would pass 9999
  LongestStripUnbounded,  // the longest-strip series ran past 9999 passes
  PicksCannotRise,        // a new pick would not lie above the one before
  StripsCannotFill,       // the strips could never fill the rug's picks
  PiecesTooShort,         // a pick would take more pieces than the layout lays
};

// Whether the screen is cleared before the message is shown.
enum class MessageScreen : std::uint8_t { Kept, Cleared };

struct PlanMessage {
  std::string_view text;
  MessageScreen screen = MessageScreen::Kept;
};

// The program's message for an outcome other than Planned.
constexpr PlanMessage planMessage(PlanOutcome outcome) {
  switch (outcome) {
    case PlanOutcome::TooManyStrips:
      return {"error before #22", MessageScreen::Kept};
    case PlanOutcome::LongestStripUnbounded:
      return {"ERROR: BETWEEN #95 AND #96", MessageScreen::Cleared};
    case PlanOutcome::PicksCannotRise:
      return {"ERROR: PICKS CANNOT REACH THE TOP OF THE RUG", MessageScreen::Cleared};
    case PlanOutcome::StripsCannotFill:
      return {"ERROR: STRIPS CANNOT FILL A PICK", MessageScreen::Cleared};
    case PlanOutcome::PiecesTooShort:
      return {"ERROR: PIECES TOO SHORT TO FILL A PICK", MessageScreen::Cleared};
    case PlanOutcome::Planned:
      break;
  }
  return {};
}

}  // namespace vortell
