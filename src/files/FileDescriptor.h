// FileDescriptor owns one descriptor that FileSystem opened and closes it
// through the same FileSystem when it goes out of scope. Calls is the small
// toolkit the file code shares: a call retried while it is interrupted,
// the throw that turns errno into std::system_error, and a read of bytes
// from a place in a file.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <system_error>
#include <utility>

#include "files/FileSystem.h"

namespace vortell {

[[noreturn]] inline void failWith(int error) {
  throw std::system_error(error, std::generic_category());
}

// Repeats call while it fails with EINTR.
template <typename Call>
auto retried(Call call) {
  for (;;) {
    auto result = call();
    if (result >= 0 || errno != EINTR) {
      return result;
    }
  }
}

// Up to limit bytes of fd from offset on, fewer where the file ends first.
// Throws std::system_error when a read fails.
inline std::string readBytesAt(FileSystem& files, int fd, std::size_t limit, off_t offset) {
  std::string bytes(limit, '\0');
  std::size_t done = 0;
  while (done < limit) {
    const ssize_t got = retried([&] {
      return files.readAt(fd, bytes.data() + done, limit - done, offset + static_cast<off_t>(done));
    });
    if (got < 0) {
      failWith(errno);
    }
    if (got == 0) {
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

class FileDescriptor {
 public:
  // REQUIRES: files outlives the descriptor.
  explicit FileDescriptor(FileSystem& files, int fd = -1) : files_(&files), fd_(fd) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept
      : files_(other.files_), fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      reset();
      files_ = other.files_;
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }

  bool valid() const { return fd_ >= 0; }
  int get() const { return fd_; }

  // Closes now and throws with the error close reports: a delayed write
  // error surfaces here on some file systems. An interrupted close has
  // closed the descriptor all the same.
  void closeChecked() {
    const int fd = std::exchange(fd_, -1);
    if (fd >= 0 && files_->close(fd) != 0 && errno != EINTR) {
      failWith(errno);
    }
  }

 private:
  void reset() {
    if (fd_ >= 0) {
      files_->close(std::exchange(fd_, -1));
    }
  }

  FileSystem* files_;
  int fd_;
};

}  // namespace vortell
