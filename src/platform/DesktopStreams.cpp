/*
 * Tells redirected descriptors and terminals apart by asking the system, and writes bytes to a
 * descriptor without buffering.
 */
#include "platform/DesktopStreams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vortell {

bool isRedirected(int fd) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    return false;
  }
  return S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode);
}

bool isTerminal(int fd) { return isatty(fd) == 1; }

void writeAllTo(int fd, const char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, bytes + done, size - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      // Any other error drops the remaining bytes, and the caller is not told.
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace vortell
