// CommandLine reads the program's arguments. Without any the program is the
// interactive planner; with --sheet and --cutting-list it writes the
// weaver's sheet (PDF) and the cutting list (CSV) of the design in
// vortell.txt and ends, with no window. --paper alone starts the planner
// with that paper for the sheets its sheet key writes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "documents/PageWriter.h"

namespace vortell {

inline constexpr const char* kDefaultSheetFile = "vortell-sheet.pdf";
inline constexpr const char* kDefaultCuttingListFile = "vortell-cutting-list.csv";

struct CommandLine {
  enum class Action : std::uint8_t { Interactive, WriteFiles, Help, Version, Wrong };
  Action action = Action::Interactive;
  std::optional<std::string> sheetFile;        // --sheet [FILE.pdf]
  std::optional<std::string> cuttingListFile;  // --cutting-list [FILE.csv]
  Paper paper = Paper::A4;                     // --paper a4|letter
  std::string error;                           // what is wrong, for Action::Wrong
};

// args are the arguments after the program's name.
CommandLine parseCommandLine(std::span<const char* const> args);

// The text of --help and of --version, each ending in a line end.
std::string helpText();
std::string versionText();

}  // namespace vortell
