#include "desktop/DesktopStreams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "files/WholeWrite.h"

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
  // Nothing to tell anyone when the screen itself cannot be written.
  writeWhole(fd, std::string_view(bytes, size));
}

}  // namespace vortell
