// SheetSettingsFile makes the options a sheet is made with: the settings
// file's (SheetSettings), and over them every option the command line gave.
// The file is the one --settings names or, without it, vortell-sheet.txt in
// the working folder (the design's) where there is one. The file is read
// afresh for every sheet, so a weaver may change it while the planner runs.
// A file that cannot be read or holds a refused line gives the message
// that says so, "vortell-sheet.txt line 4: ...", and no options: nothing is
// to be written with it.
#pragma once

#include <optional>
#include <string>

#include "files/FileSystem.h"
#include "sheet/SheetOptions.h"
#include "sheet/SheetSettings.h"

namespace vortell {

// Which of the sheet's options the command line gave.
struct SheetOptionsGiven {
  bool paper = false;
  bool fabricWidth = false;
  bool units = false;
  bool tearing = false;
  bool joinAllowance = false;
  bool takeUp = false;
};

// The most bytes a settings file may have.
inline constexpr std::size_t kLargestSettingsFile = std::size_t{64} * 1024;

struct SheetOptionsRead {
  SheetOptions options;
  std::string error;  // empty when options hold
};

// How page 1 speaks of the settings and of what stands over them: the
// command line's, or the web page's, which keeps its settings in the
// browser (its paper choice stands over their paper).
struct SettingsWording {
  // What the settings are called; empty: the file's name.
  std::string settings;
  std::string over = "the command line's";
  std::string under = "the file's";
  // The sentence when there are no settings; empty: that there is no
  // vortell-sheet.txt beside the design.
  std::string none;
};

// given's options stand where which says the command line gave them, the
// settings' elsewhere; fileName names the settings for page 1 (empty: there
// was no file).
SheetOptions withSettings(const SheetOptions& given, const SheetOptionsGiven& which,
                          const SheetSettings& settings, const std::string& fileName,
                          const SettingsWording& wording = {});

// The same with the settings read from the file named, or from the one
// beside the design where it stands.
SheetOptionsRead withSettingsFile(FileSystem& files, const SheetOptions& given,
                                  const SheetOptionsGiven& which,
                                  const std::optional<std::string>& named,
                                  const std::string& besideDesign = kSheetSettingsFile,
                                  const SettingsWording& wording = {});

}  // namespace vortell
