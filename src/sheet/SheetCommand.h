// SheetCommand is the program without a window: it reads the design file,
// plans the rug as a run does (the schedule, then the picture, drawn on a
// screen that is shown nowhere) and writes the files the command line asks
// for, each replacing the old file whole as a save does. A design that
// cannot be read or planned writes nothing: the program's own message is
// returned for standard error, with exit status 1.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "documents/PageWriter.h"
#include "sheet/SheetOptions.h"

namespace vortell {

// The files to write, each where it is named.
struct SheetFiles {
  std::optional<std::string> sheet;        // the weaver's sheet, a PDF
  std::optional<std::string> cuttingList;  // the cutting list, a CSV
  bool force = false;                      // replace a file at either name, whatever it holds
};

// REQUIRES: files names at least one output.
// makeWriter draws the sheet's pages; made is the time the sheet is made
// at, for its pages' heads. Returns the exit status; errors receives the
// lines for standard error.
int writeSheetFiles(const SheetFiles& files, const SheetOptions& options,
                    const std::string& designFile, const PageWriterMaker& makeWriter,
                    std::string& errors, std::time_t made);

}  // namespace vortell
