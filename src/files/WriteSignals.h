// FileSizeSignalIgnored keeps SIGXFSZ from ending the program while a
// file is written: a write past the file-size limit then fails with EFBIG,
// which the writer reports like a full disk.
#pragma once

#include <csignal>

namespace vortell {

// For as long as the object lives. One thread: nothing else sees the change.
class FileSizeSignalIgnored {
 public:
  FileSizeSignalIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &previous_);
  }
  ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &previous_, nullptr); }
  FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;
  FileSizeSignalIgnored(FileSizeSignalIgnored&&) = delete;
  FileSizeSignalIgnored& operator=(FileSizeSignalIgnored&&) = delete;

 private:
  struct sigaction previous_ {};
};

}  // namespace vortell
