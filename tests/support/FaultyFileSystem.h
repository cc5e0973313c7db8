// FaultyFileSystem is the real file system with one call made to go wrong:
// once armed, its n-th call fails with a chosen error number (the call is
// not carried out, except close, which closes all the same as the system's
// own does), or is carried out and then the process is killed there with
// SIGKILL, or is carried out and then the power fails: as leveldb's
// fault-injection environment does, it keeps what was synced apart from
// what was only written since arm, and the cut drops every unsynced byte
// of a file (its content goes back to what it held at its last sync) and
// every change of names not yet synced into its folder (names made go,
// names removed or renamed over come back), then kills the process.
// Counting all calls tells a test when n has run past the last call of
// what it is testing.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "files/FileSystem.h"
#include "files/PosixFileSystem.h"

namespace vortell::test {

class FaultyFileSystem final : public FileSystem {
 public:
  // The fault that kills the process right after the call.
  static constexpr int kStop = -1;
  // The fault that cuts the power right after the call.
  static constexpr int kCut = -2;
  // The fault of armShortWrite.
  static constexpr int kShort = -3;

  FaultyFileSystem() = default;
  ~FaultyFileSystem() override;
  FaultyFileSystem(const FaultyFileSystem&) = delete;
  FaultyFileSystem& operator=(const FaultyFileSystem&) = delete;
  FaultyFileSystem(FaultyFileSystem&&) = delete;
  FaultyFileSystem& operator=(FaultyFileSystem&&) = delete;

  // From now on, call number failAt (counted from 1) meets fault.
  void arm(std::size_t failAt, int fault);
  // From now on, call number failAt is killed as kStop kills it, and if it
  // is a write, it writes only its first bytes bytes: the kernel can cut a
  // large write short when a kill arrives.
  void armShortWrite(std::size_t failAt, std::size_t bytes);
  // Whether the armed call has come.
  bool reached() const { return armed_ && calls_ >= failAt_; }
  // The names of the calls made since arm, in order.
  const std::vector<std::string>& calls() const { return names_; }
  // The name of the armed call, once it has come.
  std::string armedCall() const { return reached() ? names_[failAt_ - 1] : std::string(); }
  // Drops what is not synced, as a power cut would (see above).
  void cutPower();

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

  // What a file held at its last sync, and a descriptor that can put it back.
  struct SyncedFile {
    int fd = -1;
    std::string bytes;
  };
  // A name of a folder at its last sync: the file it stood for (held open,
  // so that a name can be given back to it) and, for a file of one name,
  // what it held, or the text of a link.
  struct SyncedName {
    std::string name;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    int fd = -1;
    std::string bytes;
  };
  struct SyncedFolder {
    int fd = -1;
    std::vector<SyncedName> names;
  };
  // Whether what is synced is kept apart from what is only written.
  bool tracking() const { return armed_ && fault_ == kCut; }
  // Before fd's content changes: its synced content noted, once.
  void contentChanges(int fd);
  // Before the names in dir change: its synced names noted, once.
  void namesChange(int dir);
  void synced(int fd);
  void forget();

  PosixFileSystem real_;
  std::map<std::pair<dev_t, ino_t>, SyncedFile> files_;
  std::map<std::pair<dev_t, ino_t>, SyncedFolder> folders_;
  bool armed_ = false;
  std::size_t failAt_ = 0;
  int fault_ = 0;
  std::size_t calls_ = 0;
  std::size_t shortBytes_ = 0;
  bool injected_ = false;  // the last call was failed
  std::vector<std::string> names_;
};

}  // namespace vortell::test
