#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>
#include <vector>

namespace vortell {
namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinkHops = 40;
constexpr int kTemporaryNameTries = 100;
constexpr std::size_t kReadChunk = std::size_t{64} * 1024;
constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kPrivateMode = 0600;
constexpr mode_t kNewFileMode = 0666;  // the umask applies

[[noreturn]] void fail(int error) { throw std::system_error(error, std::generic_category()); }

// A file descriptor, closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) {
        ::close(fd_);
      }
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }

  bool valid() const { return fd_ >= 0; }
  int get() const { return fd_; }
  // Closes now; throws with the error close reports (a delayed write error
  // surfaces here on some file systems).
  void closeChecked() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) {
      fail(errno);
    }
  }

 private:
  int fd_;
};

int openFile(const std::string& path, int flags, mode_t mode = 0) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

void writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      fail(errno);
    }
    if (written == 0) {
      fail(EIO);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void syncFile(int fd) {
  // Some special files (a terminal, a pipe) cannot be synced; their data is
  // already gone to the device.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    fail(errno);
  }
}

std::string directoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string readLink(const std::string& path) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0) {
      fail(errno);
    }
    if (static_cast<std::size_t>(length) < buffer.size()) {
      return {buffer.data(), static_cast<std::size_t>(length)};
    }
    buffer.resize(buffer.size() * 2);
  }
}

// Follows symbolic links from path to the file they lead to, which need not
// exist yet (a dangling link is written through, creating its target).
std::string resolveLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      return path;  // an error here is met again, and reported, on opening
    }
    const std::string target = readLink(path);
    if (!target.empty() && target.front() == '/') {
      path = target;
    } else {
      path = directoryOf(path);
      path += '/';
      path += target;
    }
  }
  fail(ELOOP);
}

// A new, empty file beside the target, open for writing.
struct Temporary {
  std::string path;
  Descriptor file;
  int error = 0;  // why it could not be created
};

// Creates the temporary file, or returns one with no descriptor and the error.
Temporary createTemporary(const std::string& target, mode_t mode) {
  std::random_device entropy;
  const std::string stem = directoryOf(target) + "/." + baseOf(target) + ".";
  Temporary temporary;
  for (int attempt = 0; attempt < kTemporaryNameTries; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%ld-%08x.tmp", static_cast<long>(::getpid()), entropy());
    temporary.path = stem + suffix;
    const int fd = openFile(temporary.path, O_WRONLY | O_CREAT | O_EXCL, mode);
    temporary.error = fd < 0 ? errno : 0;
    temporary.file = Descriptor(fd);
    if (temporary.error != EEXIST) {
      return temporary;
    }
  }
  return temporary;
}

// Where no file can be made beside the target: truncate it and write the
// bytes into it. A failure part-way leaves what was written so far.
void rewriteInPlace(Descriptor& file, bool regular, std::string_view bytes) {
  if (regular && ::ftruncate(file.get(), 0) != 0) {
    fail(errno);
  }
  writeAll(file.get(), bytes);
  syncFile(file.get());
  file.closeChecked();
}

// Makes the rename itself durable. The new content is in place whatever
// this reports, so a failure here is not the save's failure.
void syncDirectory(const std::string& directory) {
  Descriptor dir(openFile(directory, O_RDONLY | O_DIRECTORY));
  if (dir.valid()) {
    ::fsync(dir.get());
  }
}

}  // namespace

std::string readWholeFile(const std::string& name) {
  Descriptor file(openFile(name, O_RDONLY));
  if (!file.valid()) {
    fail(errno);
  }
  std::string bytes;
  struct stat info {};
  if (::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
    bytes.reserve(static_cast<std::size_t>(info.st_size));
  }
  std::vector<char> chunk(kReadChunk);
  for (;;) {
    const ssize_t got = ::read(file.get(), chunk.data(), chunk.size());
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      fail(errno);
    }
    if (got == 0) {
      return bytes;
    }
    bytes.append(chunk.data(), static_cast<std::size_t>(got));
  }
}

void replaceWholeFile(const std::string& name, std::string_view bytes) {
  const std::string target = resolveLinks(name);

  // Opening the old file for writing, without truncating it, asks the same
  // question a plain rewrite would: a read-only file fails here, untouched.
  Descriptor old(openFile(target, O_WRONLY));
  if (!old.valid() && errno != ENOENT) {
    fail(errno);
  }
  struct stat oldInfo {};
  if (old.valid() && ::fstat(old.get(), &oldInfo) != 0) {
    fail(errno);
  }
  if (old.valid() && !S_ISREG(oldInfo.st_mode)) {
    rewriteInPlace(old, false, bytes);  // a device or a pipe is never replaced
    return;
  }

  Temporary temporary = createTemporary(target, old.valid() ? kPrivateMode : kNewFileMode);
  if (!temporary.file.valid()) {
    const int error = temporary.error;
    if (error != EACCES && error != EPERM && error != EROFS) {
      fail(error);
    }
    if (!old.valid()) {
      old = Descriptor(openFile(target, O_WRONLY | O_CREAT, kNewFileMode));
      if (!old.valid()) {
        fail(errno);
      }
    }
    rewriteInPlace(old, true, bytes);
    return;
  }

  try {
    const int fd = temporary.file.get();
    writeAll(fd, bytes);
    if (old.valid()) {
      // Keep the owner where the system allows it (it does for the owner
      // and for root); the mode comes after, since a change of owner clears
      // the set-id bits.
      if ((oldInfo.st_uid != ::geteuid() || oldInfo.st_gid != ::getegid()) &&
          ::fchown(fd, oldInfo.st_uid, oldInfo.st_gid) != 0) {
        // Not allowed: the new file stays ours, with the old mode.
      }
      if (::fchmod(fd, oldInfo.st_mode & kPermissionBits) != 0) {
        fail(errno);
      }
    }
    syncFile(fd);
    temporary.file.closeChecked();
    if (::rename(temporary.path.c_str(), target.c_str()) != 0) {
      fail(errno);
    }
  } catch (...) {
    ::unlink(temporary.path.c_str());
    throw;
  }
  syncDirectory(directoryOf(target));
}

}  // namespace vortell
