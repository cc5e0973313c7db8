// writeNewFile is the one way the program writes a file of its own making
// (a screenshot, a snapshot, a sheet): the content goes into a file created
// exclusively beside the final name (see FileSideNames.h), is flushed, and
// only then gets the final name, by a rename that never replaces what
// stands there, be it an earlier file, another user's file or a link
// planted by anyone. Where the name is taken, the next free one is used:
// "NAME-2.EXT", "NAME-3.EXT" and so on. Nothing is ever written through a
// link or into an existing file, and a write that is killed leaves at most
// a side file, which the next write of that name removes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "files/FileSystem.h"

namespace vortell {

// What happens where the name is taken: the next free name is used, or,
// for a file of this user's own of one name (the last run's snapshot), the
// file is replaced, and for anything else the next free name is used.
enum class NameTaken : std::uint8_t { NextFree, OwnReplaced };

// Whether the file is flushed to the disk before it gets its name: the
// weaver's own files are; files rewritten at every prompt for watching the
// program (the snapshots) need only survive the program, not the machine.
enum class Durability : std::uint8_t { Flushed, ProgramOnly };

// name with "-n" before its extension (n > 1), or name itself for n = 1.
std::string numberedName(const std::string& name, int n);

// Writes bytes as a new file under name (a path) and gives the name used.
// Throws std::system_error: EEXIST when a thousand names are taken.
std::string writeNewFile(FileSystem& files, const std::string& name, std::string_view bytes,
                         NameTaken taken, Durability durability = Durability::Flushed);

// The same on the real file system.
std::string writeNewFile(const std::string& name, std::string_view bytes, NameTaken taken,
                         Durability durability = Durability::Flushed);

}  // namespace vortell
