// PosixFileSystem carries out FileSystem's calls with the operating
// system's own, one for one, interruptions and all: retrying is the
// caller's business.
#pragma once

#include "files/FileSystem.h"

namespace vortell {

// Passes file calls to the kernel and gives failures back as a negative result with errno set. It
// holds no state, so descriptors it opens for callers are theirs to close.
class PosixFileSystem final : public FileSystem {
 public:
  // O_CLOEXEC is added to the flags, so a program started later does not inherit the descriptor.
  int openAt(int dir, const char* name, int flags, mode_t mode) override;
  int close(int fd) override;
  ssize_t read(int fd, void* buffer, std::size_t size) override;
  ssize_t readAt(int fd, void* buffer, std::size_t size, off_t offset) override;
  ssize_t writeAt(int fd, const void* bytes, std::size_t size, off_t offset) override;
  int waitReadable(int fd, const sigset_t& allowed) override;
  int setBlocking(int fd) override;
  int statFile(int fd, struct stat* info) override;
  // Describes a link itself, not what it points to.
  int statAt(int dir, const char* name, struct stat* info) override;
  ssize_t readLinkAt(int dir, const char* name, char* buffer, std::size_t size) override;
  int sync(int fd) override;
  int truncate(int fd, off_t length) override;
  int allocate(int fd, off_t length) override;
  int changeOwner(int fd, uid_t owner, gid_t group) override;
  int changeMode(int fd, mode_t mode) override;
  int renameAt(int fromDir, const char* from, int toDir, const char* to) override;
  // Without kernel support it links the new name, then unlinks the old one, so both names exist
  // for a moment.
  int renameNoReplaceAt(int fromDir, const char* from, int toDir, const char* to) override;
  // Waits until the lock is granted; a signal can end the wait with EINTR.
  int lock(int fd, FileLock kind) override;
  int unlinkAt(int dir, const char* name) override;
  int listNames(int dir, std::vector<std::string>& names) override;
  ssize_t listAttributes(int fd, char* names, std::size_t size) override;
  ssize_t getAttribute(int fd, const char* name, void* value, std::size_t size) override;
  int setAttribute(int fd, const char* name, const void* value, std::size_t size) override;
};

}  // namespace vortell
