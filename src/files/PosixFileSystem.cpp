#include "files/PosixFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vortell {

int PosixFileSystem::openAt(int dir, const char* name, int flags, mode_t mode) {
  return ::openat(dir, name, flags | O_CLOEXEC, mode);
}

int PosixFileSystem::close(int fd) { return ::close(fd); }

ssize_t PosixFileSystem::read(int fd, void* buffer, std::size_t size) {
  return ::read(fd, buffer, size);
}

ssize_t PosixFileSystem::readAt(int fd, void* buffer, std::size_t size, off_t offset) {
  return ::pread(fd, buffer, size, offset);
}

ssize_t PosixFileSystem::writeAt(int fd, const void* bytes, std::size_t size, off_t offset) {
  // A pipe or a device has no position to write at.
  if (offset < 0) {
    return ::write(fd, bytes, size);
  }
  return ::pwrite(fd, bytes, size, offset);
}

int PosixFileSystem::waitReadable(int fd, const sigset_t& allowed) {
  pollfd p{fd, POLLIN, 0};
#ifdef __linux__
  return ::ppoll(&p, 1, nullptr, &allowed) < 0 ? -1 : 0;
#else
  // Systems without ppoll: no signal mask to open for the wait.
  static_cast<void>(allowed);
  return ::poll(&p, 1, -1) < 0 ? -1 : 0;
#endif
}

int PosixFileSystem::setBlocking(int fd) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) {
    return -1;
  }
  return ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

int PosixFileSystem::statFile(int fd, struct stat* info) { return ::fstat(fd, info); }

int PosixFileSystem::statAt(int dir, const char* name, struct stat* info) {
  return ::fstatat(dir, name, info, AT_SYMLINK_NOFOLLOW);
}

ssize_t PosixFileSystem::readLinkAt(int dir, const char* name, char* buffer, std::size_t size) {
  return ::readlinkat(dir, name, buffer, size);
}

int PosixFileSystem::sync(int fd) { return ::fsync(fd); }

int PosixFileSystem::truncate(int fd, off_t length) { return ::ftruncate(fd, length); }

int PosixFileSystem::allocate(int fd, off_t length) {
#ifdef __linux__
  // The system call itself, not posix_fallocate: where the file system has
  // no reservation, the library would write the blocks one by one instead.
  return ::fallocate(fd, 0, 0, length);
#else
  static_cast<void>(fd);
  static_cast<void>(length);
  errno = EOPNOTSUPP;
  return -1;
#endif
}

int PosixFileSystem::changeOwner(int fd, uid_t owner, gid_t group) {
  return ::fchown(fd, owner, group);
}

int PosixFileSystem::changeMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int PosixFileSystem::renameAt(int fromDir, const char* from, int toDir, const char* to) {
  return ::renameat(fromDir, from, toDir, to);
}

int PosixFileSystem::renameNoReplaceAt(int fromDir, const char* from, int toDir, const char* to) {
#ifdef __linux__
  if (::renameat2(fromDir, from, toDir, to, RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS) {
    return -1;
  }
#endif
  // A file system without the flag: a second name made exclusively, then
  // the first one removed.
  if (::linkat(fromDir, from, toDir, to, 0) != 0) {
    return -1;
  }
  ::unlinkat(fromDir, from, 0);
  return 0;
}

int PosixFileSystem::lock(int fd, FileLock kind) {
  struct flock request {};
  request.l_whence = SEEK_SET;
  request.l_start = 0;
  request.l_len = 0;  // the whole file, however long it grows
  switch (kind) {
    case FileLock::Shared:
      request.l_type = F_RDLCK;
      break;
    case FileLock::Exclusive:
      request.l_type = F_WRLCK;
      break;
    case FileLock::Released:
      request.l_type = F_UNLCK;
      break;
  }
#ifdef F_OFD_SETLKW
  return ::fcntl(fd, F_OFD_SETLKW, &request);
#else
  // Where the system has no locks of the open file, the process's own
  // order one process against another just the same.
  return ::fcntl(fd, F_SETLKW, &request);
#endif
}

int PosixFileSystem::unlinkAt(int dir, const char* name) { return ::unlinkat(dir, name, 0); }

int PosixFileSystem::listNames(int dir, std::vector<std::string>& names) {
  const int own = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (own < 0) {
    return -1;
  }
  DIR* stream = ::fdopendir(own);
  if (stream == nullptr) {
    const int error = errno;
    ::close(own);
    errno = error;
    return -1;
  }
  names.clear();
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(stream);
    if (entry == nullptr) {
      break;
    }
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      names.emplace_back(entry->d_name);
    }
  }
  const int error = errno;
  ::closedir(stream);
  errno = error;
  return error == 0 ? 0 : -1;
}

#ifdef __linux__
ssize_t PosixFileSystem::listAttributes(int fd, char* names, std::size_t size) {
  return ::flistxattr(fd, names, size);
}

ssize_t PosixFileSystem::getAttribute(int fd, const char* name, void* value, std::size_t size) {
  return ::fgetxattr(fd, name, value, size);
}

int PosixFileSystem::setAttribute(int fd, const char* name, const void* value, std::size_t size) {
  return ::fsetxattr(fd, name, value, size, 0);
}
#else
// Extended attributes in the Linux shape only; elsewhere a file has none
// that a replacement could lose.
ssize_t PosixFileSystem::listAttributes(int /*fd*/, char* /*names*/, std::size_t /*size*/) {
  errno = ENOTSUP;
  return -1;
}

ssize_t PosixFileSystem::getAttribute(int /*fd*/, const char* /*name*/, void* /*value*/,
                                      std::size_t /*size*/) {
  errno = ENOTSUP;
  return -1;
}

int PosixFileSystem::setAttribute(int /*fd*/, const char* /*name*/, const void* /*value*/,
                                  std::size_t /*size*/) {
  errno = ENOTSUP;
  return -1;
}
#endif

}  // namespace vortell
