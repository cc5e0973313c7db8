// SheetSettings is what a settings file beside the design says about its
// sheet: any of the sheet's options, the weaver's own fabrics, and the warp.
// The file ("vortell-sheet.txt", see SettingsFile for its lines) holds
// these settings, each at most once:
//
//   paper = a4 | letter
//   fabric width = 44 in        (in, cm, m or yd; a bare number is inches,
//                                up to 120)
//   units = in | cm             the units every length is given in first
//   tear = across | along       how strips are torn from the fabric
//   join allowance = 1 in       the weft one join takes (a bare number is
//                               inches, as on the command line)
//   take-up = 15 %              the weft's extra length in the weave
//   colour 4 = red flannel, 54 in, 3 yd
//                               palette colour 0 to 15 ("color" too): its
//                               fabric's name, then optionally its width
//                               (in place of the fabric width) and the
//                               length on hand; either may carry its word,
//                               "54 in wide", "3 yd on hand", and a width
//                               left empty is skipped ("old jeans, , 2 yd")
//   sett = 12                   ends per inch; "12 per in", "5 per cm"
//   edge ends = 4               extra ends at each edge
//   rugs on the warp = 3
//   warp take-up = 10 %
//   fringe = 6 in               at each end of a rug; or hem, not both
//   hem = 2 in
//   loom waste = 27 in
//
// Lengths other than fabric widths and the join allowance carry their unit. A setting the program
// does not know, a value out of its form or range, a setting given twice
// are each refused with the line where they stand; nothing of a refused
// file is used.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/PageWriter.h"
#include "sheet/SettingsFile.h"
#include "sheet/SheetOptions.h"
#include "sheet/Warp.h"
#include "sheet/WeaversFabric.h"

namespace vortell {

inline constexpr const char* kSheetSettingsFile = "vortell-sheet.txt";

struct SheetSettings {
  std::optional<Paper> paper;
  std::optional<double> fabricWidth;  // inches
  std::optional<Units> units;
  std::optional<Tearing> tearing;
  std::optional<double> joinAllowance;  // inches
  std::optional<double> takeUp;         // percent
  WeaversFabrics colours;
  WarpSettings warp;
  // The settings' lines, in the file's order, to say on the sheet which
  // were used.
  std::vector<SettingLine> lines;
};

struct SheetSettingsRead {
  SheetSettings settings;
  // What is wrong, "line 4: ...", or empty; settings is then empty.
  std::string error;
};

SheetSettingsRead sheetSettingsOf(std::string_view text);

// The fabric widths the settings take, in inches: a bare number is inches
// up to kGreatestBareWidth; above it the unit must be given.
inline constexpr double kLeastFabricWidthInches = 1;
inline constexpr double kGreatestFabricWidthInches = 400;
inline constexpr double kGreatestBareWidth = 120;

// A fabric width as the settings take it, or the message that says why not
// ("'150': give the unit, 150 cm or 150 in").
struct FabricWidthRead {
  std::optional<double> inches;
  std::string error;
};
FabricWidthRead fabricWidthValue(std::string_view text);

}  // namespace vortell
