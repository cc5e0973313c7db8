/*
 * Forwards file calls to the real file system and, once armed, makes one chosen call fail or ends
 * the process just after it. Every method goes through pass, which counts the call, notes its name
 * and decides its fate. A test can thus arm each call number in turn to try a sequence of file
 * operations at every step.
 */
#include "support/FaultyFileSystem.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace vortell::test {

// failAt counts from 1 over calls of all kinds together, starting anew here; 0 hits none. With
// failAt 3 and ENOSPC, calls 1 and 2 go through, the third fails and the fourth goes through
// again.
void FaultyFileSystem::arm(std::size_t failAt, int fault) {
  armed_ = true;
  failAt_ = failAt;
  fault_ = fault;
  calls_ = 0;
  names_.clear();
}

// The return type follows the real call, int or ssize_t, and -1 means failure in both.
template <typename Call>
auto FaultyFileSystem::pass(const char* what, Call call) -> decltype(call()) {
  if (!armed_) {
    return call();
  }
  ++calls_;
  // Noted before the call, so the failing call is listed too and nothing disturbs the errno a real
  // call leaves.
  names_.emplace_back(what);
  // Equality, not at least: a caller that retries or cleans up after the fault meets the real file
  // system again.
  const bool hit = calls_ == failAt_;
  injected_ = hit && fault_ != kStop;
  // The real call is not made, so the file and any output buffer stay as they were.
  if (injected_) {
    errno = fault_;
    return -1;
  }
  auto result = call();
  if (hit) {
    // For kStop the real call has already taken effect. SIGKILL can't be caught, so no destructor
    // or cleanup runs and the files stay as a sudden end leaves them.
    kill(getpid(), SIGKILL);
  }
  return result;
}

int FaultyFileSystem::openAt(int dir, const char* name, int flags, mode_t mode) {
  return pass("open", [&] { return real_.openAt(dir, name, flags, mode); });
}

int FaultyFileSystem::close(int fd) {
  const int result = pass("close", [&] { return real_.close(fd); });
  // An injected failure skipped the real close, so the descriptor is closed here, uncounted, or it
  // would leak. errno is kept across it because the real close may change it.
  if (injected_) {
    const int error = errno;
    real_.close(fd);
    errno = error;
  }
  return result;
}

ssize_t FaultyFileSystem::read(int fd, void* buffer, std::size_t size) {
  return pass("read", [&] { return real_.read(fd, buffer, size); });
}

ssize_t FaultyFileSystem::readAt(int fd, void* buffer, std::size_t size, off_t offset) {
  return pass("readAt", [&] { return real_.readAt(fd, buffer, size, offset); });
}

ssize_t FaultyFileSystem::writeAt(int fd, const void* bytes, std::size_t size, off_t offset) {
  return pass("writeAt", [&] { return real_.writeAt(fd, bytes, size, offset); });
}

int FaultyFileSystem::waitReadable(int fd, const sigset_t& allowed) {
  return pass("waitReadable", [&] { return real_.waitReadable(fd, allowed); });
}

int FaultyFileSystem::setBlocking(int fd) {
  return pass("setBlocking", [&] { return real_.setBlocking(fd); });
}

int FaultyFileSystem::statFile(int fd, struct stat* info) {
  return pass("statFile", [&] { return real_.statFile(fd, info); });
}

int FaultyFileSystem::statAt(int dir, const char* name, struct stat* info) {
  return pass("statAt", [&] { return real_.statAt(dir, name, info); });
}

ssize_t FaultyFileSystem::readLinkAt(int dir, const char* name, char* buffer, std::size_t size) {
  return pass("readLinkAt", [&] { return real_.readLinkAt(dir, name, buffer, size); });
}

int FaultyFileSystem::sync(int fd) {
  return pass("sync", [&] { return real_.sync(fd); });
}

int FaultyFileSystem::truncate(int fd, off_t length) {
  return pass("truncate", [&] { return real_.truncate(fd, length); });
}

int FaultyFileSystem::allocate(int fd, off_t length) {
  return pass("allocate", [&] { return real_.allocate(fd, length); });
}

int FaultyFileSystem::changeOwner(int fd, uid_t owner, gid_t group) {
  return pass("changeOwner", [&] { return real_.changeOwner(fd, owner, group); });
}

int FaultyFileSystem::changeMode(int fd, mode_t mode) {
  return pass("changeMode", [&] { return real_.changeMode(fd, mode); });
}

int FaultyFileSystem::renameAt(int fromDir, const char* from, int toDir, const char* to) {
  return pass("renameAt", [&] { return real_.renameAt(fromDir, from, toDir, to); });
}

int FaultyFileSystem::renameNoReplaceAt(int fromDir, const char* from, int toDir, const char* to) {
  // A name apart from renameAt's, so the recorded list shows which kind of rename was made.
  return pass("renameNoReplaceAt",
              [&] { return real_.renameNoReplaceAt(fromDir, from, toDir, to); });
}

int FaultyFileSystem::lock(int fd, FileLock kind) {
  return pass("lock", [&] { return real_.lock(fd, kind); });
}

int FaultyFileSystem::unlinkAt(int dir, const char* name) {
  return pass("unlinkAt", [&] { return real_.unlinkAt(dir, name); });
}

// An injected failure leaves names untouched, with whatever it held before.
int FaultyFileSystem::listNames(int dir, std::vector<std::string>& names) {
  return pass("listNames", [&] { return real_.listNames(dir, names); });
}

ssize_t FaultyFileSystem::listAttributes(int fd, char* names, std::size_t size) {
  return pass("listAttributes", [&] { return real_.listAttributes(fd, names, size); });
}

ssize_t FaultyFileSystem::getAttribute(int fd, const char* name, void* value, std::size_t size) {
  return pass("getAttribute", [&] { return real_.getAttribute(fd, name, value, size); });
}

int FaultyFileSystem::setAttribute(int fd, const char* name, const void* value, std::size_t size) {
  return pass("setAttribute", [&] { return real_.setAttribute(fd, name, value, size); });
}

}  // namespace vortell::test
