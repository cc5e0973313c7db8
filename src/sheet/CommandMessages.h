// CommandMessages says on the command line what went wrong with the design
// and what to do about it, in a weaver's words, with the program's own
// message kept at the end in brackets, as the window would show it:
// "vortell.txt: the file ends before its 18th line (Input past end of
// file)". One table holds every plain text, for a failure reading the
// design, a design the program refuses, and a failure planning it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "plan/PlanOutcome.h"
#include "services/FatalError.h"

namespace vortell {

// Where in the command's run a fault was met.
enum class CommandStage : std::uint8_t { Reading, Planning };

// What the reading of the design met that the message needs: the file's
// name as given and its bytes, if it could be read at all.
struct DesignSource {
  std::string name;
  std::string_view bytes;
};

// "plain text (program's message)": what went wrong, without a name.
std::string failureExplained(const DesignSource& source, CommandStage stage, ErrorCode code);
std::string failureExplained(const DesignSource& source, PlanOutcome outcome);
// A design the file holds that the program refuses, with its message.
// sizesTotal, where the sizes were read, is what they add up to.
std::string rejectionExplained(const DesignSource& source, std::string_view own,
                               std::optional<float> sizesTotal = std::nullopt);
// The message a run ended on over a design it cannot plan (a plan
// outcome's or a refused design's, as ProgramEnd::message holds it),
// explained; the message alone where it is neither.
std::string endExplained(const DesignSource& source, std::string_view own);

// The same, after the design file's name: "NAME: plain text (program's
// message)", without the program's name.
std::string failureMessage(const DesignSource& source, CommandStage stage, ErrorCode code);
std::string failureMessage(const DesignSource& source, PlanOutcome outcome);
// A design the file holds that the program refuses, with its message.
// sizesTotal, where the sizes were read, is what they add up to.
std::string rejectionMessage(const DesignSource& source, std::string_view own,
                             std::optional<float> sizesTotal = std::nullopt);

// The design file's bytes up to its end-of-file byte, for a message that
// counts its lines; none where it cannot be read.
std::string designBytes(const std::string& designFile);

// The line the design reader wanted when the file's bytes ran out: the one
// after the lines it counts (each ended by CR, or CR LF), up to the
// end-of-file byte; a last line without its line end counts as read.
int lineAfterEnd(std::string_view bytes);

}  // namespace vortell
