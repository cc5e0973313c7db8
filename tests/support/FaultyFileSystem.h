// FaultyFileSystem is the real file system with one call made to go wrong:
// once armed, its n-th call fails with a chosen error number (the call is
// not carried out, except close, which closes all the same as the system's
// own does), or is carried out and then the process is killed there with
// SIGKILL. Counting all calls tells a test when n has run past
// the last call of what it is testing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "files/FileSystem.h"
#include "files/PosixFileSystem.h"

namespace vortell::test {

class FaultyFileSystem final : public FileSystem {
 public:
  // The fault that kills the process right after the call.
  static constexpr int kStop = -1;

  // From now on, call number failAt (counted from 1) meets fault.
  void arm(std::size_t failAt, int fault);
  // Whether the armed call has come.
  bool reached() const { return armed_ && calls_ >= failAt_; }
  // The names of the calls made since arm, in order.
  const std::vector<std::string>& calls() const { return names_; }

  int openAt(int dir, const char* name, int flags, mode_t mode) override;
  int close(int fd) override;
  ssize_t read(int fd, void* buffer, std::size_t size) override;
  ssize_t readAt(int fd, void* buffer, std::size_t size, off_t offset) override;
  ssize_t writeAt(int fd, const void* bytes, std::size_t size, off_t offset) override;
  int waitReadable(int fd, const sigset_t& allowed) override;
  int setBlocking(int fd) override;
  int statFile(int fd, struct stat* info) override;
  int statAt(int dir, const char* name, struct stat* info) override;
  ssize_t readLinkAt(int dir, const char* name, char* buffer, std::size_t size) override;
  int sync(int fd) override;
  int truncate(int fd, off_t length) override;
  int allocate(int fd, off_t length) override;
  int changeOwner(int fd, uid_t owner, gid_t group) override;
  int changeMode(int fd, mode_t mode) override;
  int renameAt(int fromDir, const char* from, int toDir, const char* to) override;
  int renameNoReplaceAt(int fromDir, const char* from, int toDir, const char* to) override;
  int lock(int fd, FileLock kind) override;
  int unlinkAt(int dir, const char* name) override;
  int listNames(int dir, std::vector<std::string>& names) override;
  ssize_t listAttributes(int fd, char* names, std::size_t size) override;
  ssize_t getAttribute(int fd, const char* name, void* value, std::size_t size) override;
  int setAttribute(int fd, const char* name, const void* value, std::size_t size) override;

 private:
  // Runs call unless it is the one to fail.
  template <typename Call>
  auto pass(const char* what, Call call) -> decltype(call());

  PosixFileSystem real_;
  bool armed_ = false;
  std::size_t failAt_ = 0;
  int fault_ = 0;
  std::size_t calls_ = 0;
  bool injected_ = false;  // the last call was failed
  std::vector<std::string> names_;
};

}  // namespace vortell::test
