// writeWhole is the program's one loop for handing a whole buffer to a
// write call: it goes on after short writes and interruptions until every
// byte is taken or a write fails.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string_view>

#include "files/FileSystem.h"

namespace vortell {

// The offset that writes where a pipe or device is.
inline constexpr off_t kNoPosition = -1;

// One write call: the bytes, their count and how many of the buffer's bytes
// are already written; gives what write(2) gives, setting errno.
using WriteCall = std::function<ssize_t(const char* bytes, std::size_t size, std::size_t done)>;

// 0 when every byte is written, else the error number of the failing write
// (EIO for a write that takes nothing).
int writeWhole(std::string_view bytes, const WriteCall& write);

// The same with write(2) on fd.
int writeWhole(int fd, std::string_view bytes);

// The same through files, from offset on (or, with kNoPosition, where a
// pipe or device is). Throws std::system_error when a write fails.
void writeWholeAt(FileSystem& files, int fd, std::string_view bytes, off_t offset);

}  // namespace vortell
