/*
 * One loop counts the bytes taken, and the other two functions reach it through lambdas; error
 * numbers are returned, and only writeWholeAt turns them into exceptions.
 */
#include "files/WholeWrite.h"

#include <unistd.h>

#include <cerrno>

#include "files/FileDescriptor.h"

namespace vortell {

int writeWhole(std::string_view bytes, const WriteCall& write) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(bytes.data() + done, bytes.size() - done, done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    // Going on after a write of nothing could loop forever, as done would not move.
    if (n == 0) {
      return EIO;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int writeWhole(int fd, std::string_view bytes) {
  return writeWhole(bytes, [fd](const char* data, std::size_t size, std::size_t) {
    return ::write(fd, data, size);
  });
}

void writeWholeAt(FileSystem& files, int fd, std::string_view bytes, off_t offset) {
  const int error = writeWhole(bytes, [&](const char* data, std::size_t size, std::size_t done) {
    // With offset 100 and 40 bytes done, the next write goes to 140.
    return files.writeAt(fd, data, size,
                         offset == kNoPosition ? kNoPosition : offset + static_cast<off_t>(done));
  });
  if (error != 0) {
    failWith(error);
  }
}

}  // namespace vortell
