// SheetCommand is the program without a window: it reads the design file,
// plans the rug as a run does (the schedule, then the picture, drawn on a
// screen that is shown nowhere) and writes the files the command line asks
// for, each replacing the old file whole as a save does. A design that
// cannot be read or planned writes nothing: the program's own message is
// returned for standard error, with exit status 1.
#pragma once

#include <string>

#include "dialogue/CommandLine.h"
#include "documents/PageWriter.h"

namespace vortell {

// REQUIRES: line.action is CommandLine::Action::WriteFiles.
// makeWriter draws the sheet's pages. Returns the exit status; errors
// receives the lines for standard error.
int writeSheetFiles(const CommandLine& line, const std::string& designFile,
                    const PageWriterMaker& makeWriter, std::string& errors);

}  // namespace vortell
