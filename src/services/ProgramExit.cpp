#include "services/ProgramExit.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/Console.h"
#include "services/GraphicsScreen.h"

namespace vortell {
namespace {

constexpr std::string_view kModuleName = "VORTELL ";
constexpr std::string_view kKeyPrompt = "Hit any key to return to system";
constexpr int kPauseSteps = 200 * 1000;
// The status of a run that ended on a design it could not plan, as the
// command-line outputs end for the same design.
constexpr int kRefusedStatus = 1;

// A place in the program as two 16-bit numbers: the source file it lies in
// (a stable hash of the file's name) and the line within it.
std::string placeText(const SourcePlace& place) {
  std::string_view file = place.file_name();
  // Dropping the directories keeps the hash the same wherever the source tree is built.
  if (const auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  std::uint32_t hash = 2166136261U;
  for (const char c : file) {
    // FNV-1a, wrapping at 32 bits; the cast gives the same hash whether char is signed or not.
    hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619U;
  }
  const auto block = static_cast<std::uint16_t>(hash ^ (hash >> 16));
  const auto offset = static_cast<std::uint16_t>(place.line());
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string text;
  for (const std::uint16_t part : {block, offset}) {
    if (!text.empty()) {
      text.push_back(':');
    }
    for (int shift = 12; shift >= 0; shift -= 4) {
      text.push_back(kHex[(part >> shift) & 0xF]);
    }
  }
  return text;
}

}  // namespace

ProgramExit::ProgramExit(Console& console, GraphicsScreen& screen, Platform& platform)
    : console_(console), screen_(screen), platform_(platform) {}

int ProgramExit::finish(const ProgramEnd& end) {
  const bool isBreak = end.kind == EndKind::Break || end.kind == EndKind::BreakWhileBusy;
  if (end.kind == EndKind::BreakWhileBusy) {
    console_.showBreak();
  }
  if (isBreak && platform_.inputIsKeyboard() && platform_.outputIsScreen()) {
    keyPrompt();
  }
  restoreDisplay();
  return end.kind == EndKind::Refused ? kRefusedStatus : 0;
}

int ProgramExit::fatal(const FatalError& error) {
  std::string report(errorMessage(error.code()));
  report += " in ";
  report += "module ";
  report += kModuleName;
  report += " at address ";
  report += placeText(error.place());

  if (platform_.outputIsScreen()) {
    if (screen_.selected()) {
      // On the start-up text screen the report reaches any log with the text.
      platform_.recordReport("\n" + report + "\n");
    }
    console_.lineEnd();
    console_.writePlain(report);
    console_.lineEnd();
    if (platform_.inputIsKeyboard()) {
      keyPrompt();
    }
  } else {
    platform_.writeStandardOutput("\n" + report + "\n");
  }
  restoreDisplay();
  return 255;
}

void ProgramExit::keyPrompt() {
  console_.lineEnd();
  console_.writePlain(kKeyPrompt);
  // A short pause, so that a key still held down is not taken as the answer.
  volatile int idle = 0;
  // The volatile store keeps the compiler from removing the empty loop.
  for (int step = 0; step < kPauseSteps; ++step) {
    idle = step;
  }
  static_cast<void>(idle);
  // Drops keys typed during the pause; the second call drops what the answering key leaves behind.
  platform_.discardTypeAhead();
  platform_.waitKey();
  platform_.discardTypeAhead();
  console_.lineEnd();
}

void ProgramExit::restoreDisplay() {
  if (screen_.selected()) {
    screen_.deselect();
  }
}

}  // namespace vortell
