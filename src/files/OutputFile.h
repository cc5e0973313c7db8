// The files the weaver names on the command line for the program to write
// (the sheet, the cutting list), as command-line tools treat them: "-" is
// standard output, a device or a pipe (/dev/stdout among them) is written
// straight, and any other name is replaced whole as the design is saved
// (Files.h), except that another user's file in a world-writable or sticky
// folder is refused there, as a link planted there is. outputPlaceOf tells
// before anything is written where each name leads, so that a caller can
// keep an output off its inputs and off another output; the write itself
// refuses the files it is told to keep off once more, for a name that
// changes meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileRoute.h"
#include "files/FileSystem.h"
#include "files/Files.h"

namespace vortell {

inline constexpr std::string_view kStandardOutputName = "-";

struct OutputPlace {
  enum class Kind : std::uint8_t { Stream, File, NewName };
  Kind kind = Kind::NewName;
  FileKey file;    // Stream and File: the file there
  FileKey folder;  // NewName: the folder the new file will be made in
  std::string name;
  // Whether two outputs would land in one file: two names of one regular
  // file, or one new name reached two ways. Streams never overlap: what is
  // written to them follows what was written before.
  bool sameFileAs(const OutputPlace& other) const;
};

// Where name leads now. Throws std::system_error as a write would fail
// (EACCES for a link planted by another user in a sticky folder).
OutputPlace outputPlaceOf(FileSystem& files, const std::string& name);

// Writes bytes to name as described above and gives the key of the file
// written. A name that leads to one of untouchable is EEXIST, nothing
// written. Throws std::system_error.
FileKey writeOutputFile(FileSystem& files, const std::string& name, std::string_view bytes,
                        const std::vector<FileKey>& untouchable);
// The same with content written piece by piece (Files.h).
FileKey writeOutputFile(FileSystem& files, const std::string& name, const FileContent& content,
                        const std::vector<FileKey>& untouchable);

}  // namespace vortell
