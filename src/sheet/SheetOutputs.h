// SheetOutputs writes the files a command line asks for (the sheet, the
// cutting list) once they are made, as files/OutputFile.h writes a named
// output, and keeps them off what they were made from: an output that is
// the design file under any name, link or second name, or two outputs
// that are one file, write nothing at all. An existing file is replaced
// only when the program wrote it, a sheet or a cutting list known by its
// content, or when it is empty, unless force says to replace any; otherwise
// nothing at all is written. Where one output is written and another
// fails, the lines for standard error say which is which.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/FileRoute.h"
#include "files/Files.h"

namespace vortell {

struct SheetOutput {
  std::string name;
  FileContent content;  // the file's bytes, handed over as they are made
};

// design is the design file's key while it is held open, designFile its
// name for the messages. Returns the exit status (0, or 1 with the lines
// for standard error added to errors).
int writeSheetOutputs(const std::vector<SheetOutput>& outputs, std::optional<FileKey> design,
                      const std::string& designFile, std::string& errors, bool force = false);

// Whether the file at name is empty, or a sheet or a cutting list the
// program wrote; false when it cannot be read.
bool replaceableOutput(const std::string& name);

}  // namespace vortell
