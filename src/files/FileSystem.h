// FileSystem is the seam between the program's file handling and the
// operating system: every call that reading or replacing a file makes goes
// through it, so a test can put an implementation in its place that fails
// any one call in turn. The calls keep the shape of the system calls they
// stand for: a negative result means failure, with the reason in errno.
// PosixFileSystem is the real one; directories are given as descriptors
// (or AT_FDCWD) and names are taken relative to them.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vortell {

// What a lock on an open file asks for: reading (shared with other
// readers), writing (alone), or nothing any more.
enum class FileLock : std::uint8_t { Shared, Exclusive, Released };

class FileSystem {
 public:
  FileSystem() = default;
  virtual ~FileSystem() = default;
  FileSystem(const FileSystem&) = delete;
  FileSystem& operator=(const FileSystem&) = delete;
  FileSystem(FileSystem&&) = delete;
  FileSystem& operator=(FileSystem&&) = delete;

  virtual int openAt(int dir, const char* name, int flags, mode_t mode) = 0;
  virtual int close(int fd) = 0;
  virtual ssize_t read(int fd, void* buffer, std::size_t size) = 0;
  virtual ssize_t readAt(int fd, void* buffer, std::size_t size, off_t offset) = 0;
  virtual ssize_t writeAt(int fd, const void* bytes, std::size_t size, off_t offset) = 0;
  // Waits until fd has something to read (or its writer has gone), with
  // the signal mask allowed in force, and returns early with EINTR when a
  // signal the program handles arrives (or was held back before the wait).
  virtual int waitReadable(int fd, const sigset_t& allowed) = 0;
  virtual int setBlocking(int fd) = 0;
  virtual int statFile(int fd, struct stat* info) = 0;
  // Never follows a link in the last part of name.
  virtual int statAt(int dir, const char* name, struct stat* info) = 0;
  virtual ssize_t readLinkAt(int dir, const char* name, char* buffer, std::size_t size) = 0;
  virtual int sync(int fd) = 0;
  virtual int truncate(int fd, off_t length) = 0;
  // Reserves the blocks for the first length bytes; EOPNOTSUPP where the
  // file system cannot.
  virtual int allocate(int fd, off_t length) = 0;
  virtual int changeOwner(int fd, uid_t owner, gid_t group) = 0;
  virtual int changeMode(int fd, mode_t mode) = 0;
  virtual int renameAt(int fromDir, const char* from, int toDir, const char* to) = 0;
  // The same, failing with EEXIST where to names anything at all (a link
  // included) instead of replacing it.
  virtual int renameNoReplaceAt(int fromDir, const char* from, int toDir, const char* to) = 0;
  virtual int unlinkAt(int dir, const char* name) = 0;
  // An open-file-description lock on the whole of fd, as F_OFD_SETLKW
  // takes it: waits while a conflicting lock is held.
  virtual int lock(int fd, FileLock kind) = 0;
  // The names in an open directory, without "." and "..".
  virtual int listNames(int dir, std::vector<std::string>& names) = 0;
  // Extended attributes (access control lists among them), in the shape
  // of flistxattr, fgetxattr and fsetxattr.
  virtual ssize_t listAttributes(int fd, char* names, std::size_t size) = 0;
  virtual ssize_t getAttribute(int fd, const char* name, void* value, std::size_t size) = 0;
  virtual int setAttribute(int fd, const char* name, const void* value, std::size_t size) = 0;
};

}  // namespace vortell
