// carryIdentity gives a replacement file what the file it replaces is: its
// owner and group, its permission bits, and every extended attribute (the
// access control list is one of them).
#pragma once

#include <sys/stat.h>

#include "files/FileSystem.h"

namespace vortell {

// False when this process has no right to give the replacement all of it
// (another owner, an attribute it may not set, a file system without
// attributes): the file is then to be rewritten in place instead. Throws
// std::system_error for other failures.
// REQUIRES: old is open on the file that oldInfo describes.
bool carryIdentity(FileSystem& files, int old, const struct stat& oldInfo, int replacement);

}  // namespace vortell
