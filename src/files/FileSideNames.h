// The files a save keeps beside the file it saves, in the same folder:
// the new content on its way in (".vortell.txt.<pid>-<hex>.tmp") and, while
// a file is rewritten in place, the copy of its old content
// (".vortell.txt.<pid>-<hex>.old") and the record of its new content, whole
// and synced before the file itself is touched (".vortell.txt.<pid>-<hex>.new").
// The process number in the name tells a later save whether the one that
// made the file has ended without removing it; such leftovers of this user
// are removed after the next successful save, and a record of new content
// left by a rewrite that was cut short finishes that rewrite first.
#pragma once

#include <string>
#include <string_view>

#include "files/FileDescriptor.h"
#include "files/FileSystem.h"

namespace vortell {

struct SideFile {
  explicit SideFile(FileSystem& files) : file(files) {}
  std::string name;
  FileDescriptor file;
  int error = 0;  // why it could not be made, when file is not valid
};

inline constexpr std::string_view kNewContentSuffix = ".tmp";
inline constexpr std::string_view kOldContentSuffix = ".old";
inline constexpr std::string_view kNewRecordSuffix = ".new";

// The name of side with its suffix changed to suffix.
std::string sideNameWith(const std::string& side, std::string_view suffix);

// A new, empty file beside name in folder, open for reading and writing,
// never through a link; or one with no descriptor and the error.
SideFile createSideFile(FileSystem& files, int folder, const std::string& name,
                        std::string_view suffix, mode_t mode);

// Closes and removes a side file this program made; nothing where it has no
// name. Leaves side with no name.
void removeSideFile(FileSystem& files, int folder, SideFile& side);

// Finishes an in-place rewrite of name in folder that was cut short (the
// process that made a record of its new content has ended): the record's
// content is written over the file, synced, and the record removed. Gives
// the record's name, or nothing where there was none. Throws
// std::system_error.
std::string finishCutShortRewrite(FileSystem& files, int folder, const std::string& name);

// Removes the side files of name that saves which have ended left behind.
// Failures are passed over: this is tidying, not the save's work.
void removeLeftovers(FileSystem& files, int folder, const std::string& name);

}  // namespace vortell
