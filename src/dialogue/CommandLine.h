// CommandLine reads the program's arguments. Without any the program is the
// interactive planner; with --sheet and --cutting-list it writes the
// weaver's sheet (PDF) and the cutting list (CSV) of the design in
// vortell.txt and ends, with no window. --paper alone starts the planner
// with that paper for the sheets its sheet key writes. --settings names
// the sheet's settings file (SheetSettingsFile) in place of the one beside
// the design; the sheet options the line gives stand over the file's.
//
// Every option that takes a value takes it as the next argument or after
// "=" (--paper letter, --paper=letter); the file of --sheet and
// --cutting-list may be left out, and then only "=" or an argument that is
// not an option gives it. An option given twice, or one file named for both
// outputs, is a mistake: nothing is written.
//
// One argument that is no option names the design to plan (a file named
// vortell.txt, or a folder holding one): the program works as if started in
// its folder. After "--" every argument is a name, whatever it begins with.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sheet/SheetOptions.h"
#include "sheet/SheetSettingsFile.h"

namespace vortell {

inline constexpr const char* kDefaultSheetFile = "vortell-sheet.pdf";
inline constexpr const char* kDefaultCuttingListFile = "vortell-cutting-list.csv";
struct CommandLine {
  enum class Action : std::uint8_t { Interactive, WriteFiles, Help, Version, Wrong };
  Action action = Action::Interactive;
  std::optional<std::string> sheetFile;        // --sheet [FILE.pdf]
  std::optional<std::string> cuttingListFile;  // --cutting-list [FILE.csv]
  bool force = false;                          // --force: replace what the output files hold
  SheetOptions sheet;        // --paper, --fabric-width, --tear, --units (for the sheet key too)
  SheetOptionsGiven given;   // which of sheet's the line gave
  std::string settingsFile;  // --settings FILE; empty without it
  std::optional<std::string> design;  // PATH: vortell.txt or its folder
  std::string error;                  // what is wrong, for Action::Wrong
};

// The options, each given at most once.
enum class OptionName : std::uint8_t {
  Sheet,
  CuttingList,
  Paper,
  FabricWidth,
  Tear,
  Units,
  JoinAllowance,
  TakeUp,
  Force,
  Settings,
  Help,
  Version
};

// args are the arguments after the program's name.
CommandLine parseCommandLine(std::span<const char* const> args);

// A fabric width as the command line takes it: a number of inches up to
// kGreatestBareFabricWidth, or a number followed by "in", "cm" or "m", in
// any case, after blanks or none ("45", "45 in", "45IN", "150cm", "1.5m");
// nullopt for anything else and for widths outside kLeastFabricWidth to
// kGreatestFabricWidth.
std::optional<float> parseFabricWidth(std::string_view text);
inline constexpr float kLeastFabricWidth = 1;       // inches
inline constexpr float kGreatestFabricWidth = 400;  // inches
// A bare number above this is no width in inches: it wants its unit.
inline constexpr float kGreatestBareFabricWidth = 120;

// A join allowance as the command line takes it: a length as for a width
// (a bare number is inches), from 0 to kGreatestJoinAllowance inches; a
// take-up: a number, with "%" or without, from 0 to kGreatestTakeUp.
std::optional<float> parseJoinAllowance(std::string_view text);
std::optional<float> parseTakeUp(std::string_view text);
inline constexpr float kGreatestJoinAllowance = 12;  // inches
inline constexpr float kGreatestTakeUp = 100;        // percent

// The settings file --settings named, or none.
std::optional<std::string> namedSettings(const CommandLine& line);

// The text of --help and of --version, each ending in a line end.
std::string helpText();
std::string versionText();

}  // namespace vortell
