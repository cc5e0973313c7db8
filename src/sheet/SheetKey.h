// SheetKey writes the weaver's sheet of the plan on the screen when the
// weaver presses its key at the save and another-run prompts: the design as
// it was typed in this run, saved or not, under the time it was written, as
// "vortell-sheet-YYYYMMDD-HHMMSS.pdf" in the working directory. The line
// editor ignores the key, so the prompt goes on as before; the notice for
// the window's title says what was written.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "design/RugDesign.h"
#include "documents/PageWriter.h"
#include "plan/StripPlan.h"
#include "platform/Platform.h"
#include "sheet/SheetOptions.h"
#include "sheet/SheetSettingsFile.h"

namespace vortell {

inline constexpr SpecialKey kSheetKey = SpecialKey::F9;

// "vortell-sheet-YYYYMMDD-HHMMSS.pdf" for the local time when.
std::string sheetFileName(std::time_t when);

// Where a finished sheet goes under its name: into the working directory,
// or to the web page, which downloads it. Gives the name it went under;
// throws what writing it throws.
using SheetDelivery = std::function<std::string(const std::string& name, const std::string& bytes)>;

// Makes the sheet, hands it to deliver and returns the notice: "sheet saved:
// NAME" or "sheet not saved: WHY". designFile names the design file on the
// sheet's pages.
// REQUIRES: plan has been through the weft picture, which picture shows.
std::string deliverSheetOfScreen(const RugDesign& design, const StripPlan& plan,
                                 const Framebuffer& picture, const SheetOptions& options,
                                 const PageWriterMaker& makeWriter, std::time_t when,
                                 const SheetDelivery& deliver,
                                 const std::string& designFile = "vortell.txt");

// The sheet delivered into a new file of that name (files/NewFile.h): where
// the name is taken, by an earlier sheet or anything else, the next free
// name ("...-2.pdf"), which the notice gives.
std::string writeSheetOfScreen(const RugDesign& design, const StripPlan& plan,
                               const Framebuffer& picture, const SheetOptions& options,
                               const PageWriterMaker& makeWriter, std::time_t when);

// The same with the settings file read at the key's press (see
// SheetSettingsFile): given's options, those which says were given, over
// the file's. A file that is refused writes nothing, and the notice says
// why: "sheet not saved: vortell-sheet.txt line 4: ...".
std::string writeSheetOfScreen(const RugDesign& design, const StripPlan& plan,
                               const Framebuffer& picture, const SheetOptions& given,
                               const SheetOptionsGiven& which,
                               const std::optional<std::string>& settingsFile,
                               const PageWriterMaker& makeWriter, std::time_t when);

}  // namespace vortell
