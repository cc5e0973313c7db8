/*
 * Hands each file operation to the real file system through one gate, pass, which counts the calls
 * and makes the armed one fail or kills the process after it. For a power cut, operations that
 * write content or change names first note the state from before the change, keyed by device and
 * inode. A successful sync drops the note, and cutPower puts back what is still noted. Notes are
 * taken inside the call given to pass, just before the real operation, so they see the old state
 * and a call that is made to fail leaves none.
 */
#include "support/FaultyFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>

namespace vortell::test {
namespace {

// Opening this link reaches the file behind the descriptor even after its name has been changed or
// removed.
std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// pread leaves the descriptor's own position alone. An error ends the loop as the end of the file
// does, so a descriptor of -1 gives an empty string.
std::string readAll(int fd) {
  std::string bytes;
  char buffer[65536];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
    if (got <= 0) {
      return bytes;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
    at += got;
  }
}

void writeAll(int fd, const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n <= 0) {
      return;
    }
    done += static_cast<std::size_t>(n);
  }
  // Cuts off a longer tail: 3 bytes put back into a file of 10 must leave 3.
  static_cast<void>(::ftruncate(fd, static_cast<off_t>(bytes.size())));
}

// The names in the open folder dir that are not folders.
std::vector<std::string> filesIn(int dir) {
  std::vector<std::string> names;
  // Opening "." gives the stream a descriptor and a reading position of its own, so closedir
  // leaves dir open. If the open fails, fdopendir gets -1 and returns null, and the list is empty.
  DIR* stream = ::fdopendir(::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (stream == nullptr) {
    return names;
  }
  while (const dirent* entry = ::readdir(stream)) {
    struct stat info {};
    // Links are not followed, so a link to a folder is listed as a name like that of a file.
    if (::fstatat(dir, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(info.st_mode)) {
      names.emplace_back(entry->d_name);
    }
  }
  ::closedir(stream);
  return names;
}

}  // namespace

FaultyFileSystem::~FaultyFileSystem() { forget(); }

void FaultyFileSystem::forget() {
  for (auto& [key, file] : files_) {
    ::close(file.fd);
  }
  for (auto& [key, folder] : folders_) {
    for (const SyncedName& name : folder.names) {
      ::close(name.fd);
    }
    ::close(folder.fd);
  }
  files_.clear();
  folders_.clear();
}

// Only the first change since arm or the last sync takes a note. After two writes without a sync,
// the note still holds the bytes from before the first.
void FaultyFileSystem::contentChanges(int fd) {
  struct stat info {};
  if (!tracking() || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      files_.contains({info.st_dev, info.st_ino})) {
    return;
  }
  SyncedFile file;
  // A descriptor of its own is needed because the caller's may be write-only or closed before the
  // cut. Holding the file open also keeps its inode number from passing to a new file, which would
  // then match this key.
  file.fd = ::open(procPath(fd).c_str(), O_RDWR | O_CLOEXEC);
  if (file.fd >= 0) {
    file.bytes = readAll(file.fd);
    files_.emplace(std::pair{info.st_dev, info.st_ino}, std::move(file));
  }
}

void FaultyFileSystem::namesChange(int dir) {
  if (!tracking()) {
    return;
  }
  SyncedFolder folder;
  // The folder is opened again so that the note does not depend on how long the caller keeps dir
  // open.
  folder.fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat info {};
  if (folder.fd < 0 || ::fstat(folder.fd, &info) != 0 ||
      folders_.contains({info.st_dev, info.st_ino})) {
    ::close(folder.fd);
    return;
  }
  for (const std::string& name : filesIn(folder.fd)) {
    SyncedName entry;
    entry.name = name;
    struct stat of {};
    if (::fstatat(folder.fd, name.c_str(), &of, AT_SYMLINK_NOFOLLOW) != 0) {
      continue;
    }
    entry.device = of.st_dev;
    entry.inode = of.st_ino;
    entry.mode = of.st_mode;
    // O_PATH needs no read permission on the file and, with O_NOFOLLOW, can hold a link itself. It
    // keeps the inode in being so that cutPower can try to give it its name back.
    entry.fd = ::openat(folder.fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (S_ISLNK(of.st_mode)) {
      char target[4096];
      const ssize_t n = ::readlinkat(folder.fd, name.c_str(), target, sizeof target);
      // readlinkat adds no terminating zero, so its count sets the length; a failure, -1, becomes
      // an empty text.
      entry.bytes.assign(target, static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
    } else if (S_ISREG(of.st_mode)) {
      // An O_PATH descriptor cannot be read from, hence a second one for the content.
      const int readable = ::openat(folder.fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
      entry.bytes = readAll(readable);
      ::close(readable);
    }
    folder.names.push_back(std::move(entry));
  }
  folders_.emplace(std::pair{info.st_dev, info.st_ino}, std::move(folder));
}

// Content and names are dropped separately, by what fd stands for. A new file that was synced in a
// folder that was not still loses its name at a cut.
void FaultyFileSystem::synced(int fd) {
  struct stat info {};
  if (!tracking() || ::fstat(fd, &info) != 0) {
    return;
  }
  const std::pair key{info.st_dev, info.st_ino};
  if (const auto file = files_.find(key); file != files_.end()) {
    ::close(file->second.fd);
    files_.erase(file);
  }
  if (const auto folder = folders_.find(key); folder != folders_.end()) {
    for (const SyncedName& name : folder->second.names) {
      ::close(name.fd);
    }
    ::close(folder->second.fd);
    folders_.erase(folder);
  }
}

// Content goes back through the held descriptors, which work whatever became of the names; then
// each noted folder gets its old names back.
void FaultyFileSystem::cutPower() {
  for (const auto& [key, file] : files_) {
    writeAll(file.fd, file.bytes);
  }
  for (const auto& [key, folder] : folders_) {
    // A name is kept only if it still stands for the same inode. When a new file was renamed over
    // an old one, the name is there but the inode differs, so the name is removed below and then
    // restored for the old file.
    const auto kept = [&](const std::string& name) -> const SyncedName* {
      struct stat now {};
      if (::fstatat(folder.fd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
        return nullptr;
      }
      for (const SyncedName& entry : folder.names) {
        if (entry.name == name && entry.device == now.st_dev && entry.inode == now.st_ino) {
          return &entry;
        }
      }
      return nullptr;
    };
    // New and changed names go first, because linkat, symlinkat and an open with O_EXCL all fail
    // on a name that exists.
    for (const std::string& name : filesIn(folder.fd)) {
      if (kept(name) == nullptr) {
        ::unlinkat(folder.fd, name.c_str(), 0);
      }
    }
    for (const SyncedName& entry : folder.names) {
      if (kept(entry.name) != nullptr) {
        continue;
      }
      // The name back on its file, where the file still has another name;
      // else the file made again as it was.
      if (S_ISREG(entry.mode) && ::linkat(AT_FDCWD, procPath(entry.fd).c_str(), folder.fd,
                                          entry.name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        continue;
      }
      if (S_ISLNK(entry.mode)) {
        ::symlinkat(entry.bytes.c_str(), folder.fd, entry.name.c_str());
        continue;
      }
      // The bytes noted for the file come first: the folder may have been noted after an unsynced
      // write, and entry.bytes would then hold that write.
      const auto synced = files_.find({entry.device, entry.inode});
      const int made = ::openat(folder.fd, entry.name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, entry.mode & 07777);
      writeAll(made, synced != files_.end() ? synced->second.bytes : entry.bytes);
      ::close(made);
    }
  }
  forget();
}

// With failAt 3 and bytes 10, a third call that writes 100 bytes writes 10 and the process is
// killed. A third call of another kind is carried out in full before the kill.
void FaultyFileSystem::armShortWrite(std::size_t failAt, std::size_t bytes) {
  arm(failAt, kShort);
  shortBytes_ = bytes;
}

// Starting with no notes means that whatever the files and folders hold now counts as synced.
// Calls are counted from 1, so a failAt of 0 hits none of them.
void FaultyFileSystem::arm(std::size_t failAt, int fault) {
  forget();
  armed_ = true;
  failAt_ = failAt;
  fault_ = fault;
  calls_ = 0;
  names_.clear();
}

// A fault above 0 is an error number and is returned in place of the call; the negative faults let
// the call run and then end the process. Before arm, calls pass through uncounted.
template <typename Call>
auto FaultyFileSystem::pass(const char* what, Call call) -> decltype(call()) {
  if (!armed_) {
    return call();
  }
  ++calls_;
  names_.emplace_back(what);
  // Only the exact number is hit, so after an injected error the later calls work again and a test
  // can watch the recovery.
  const bool hit = calls_ == failAt_;
  injected_ = hit && fault_ > 0;
  if (injected_) {
    errno = fault_;
    return -1;
  }
  auto result = call();
  if (hit) {
    if (fault_ == kCut) {
      cutPower();
    }
    // SIGKILL cannot be caught, so no destructor or exit handler runs and the disk stays as it is
    // at this point.
    kill(getpid(), SIGKILL);
  }
  return result;
}

int FaultyFileSystem::openAt(int dir, const char* name, int flags, mode_t mode) {
  return pass("open", [&] {
    // Without O_CREAT an open adds no name to the folder, so there is nothing to note.
    if ((flags & O_CREAT) != 0) {
      namesChange(dir);
    }
    return real_.openAt(dir, name, flags, mode);
  });
}

int FaultyFileSystem::close(int fd) {
  const int result = pass("close", [&] { return real_.close(fd); });
  if (injected_) {
    // The real close may set errno, which would hide the injected error from the caller.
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
  // pass has not counted this call yet, hence the 1 added: with failAt 3, two calls have been made
  // when the third arrives.
  const bool cutShort = armed_ && fault_ == kShort && calls_ + 1 == failAt_;
  return pass("writeAt", [&] {
    contentChanges(fd);
    return real_.writeAt(fd, bytes, cutShort ? std::min(size, shortBytes_) : size, offset);
  });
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
  return pass("sync", [&] {
    const int result = real_.sync(fd);
    // A failed sync keeps the notes, so the cut still takes back everything written since the last
    // good one.
    if (result == 0) {
      synced(fd);
    }
    return result;
  });
}

int FaultyFileSystem::truncate(int fd, off_t length) {
  return pass("truncate", [&] {
    contentChanges(fd);
    return real_.truncate(fd, length);
  });
}

int FaultyFileSystem::allocate(int fd, off_t length) {
  return pass("allocate", [&] {
    contentChanges(fd);
    return real_.allocate(fd, length);
  });
}

int FaultyFileSystem::changeOwner(int fd, uid_t owner, gid_t group) {
  return pass("changeOwner", [&] { return real_.changeOwner(fd, owner, group); });
}

int FaultyFileSystem::changeMode(int fd, mode_t mode) {
  return pass("changeMode", [&] { return real_.changeMode(fd, mode); });
}

int FaultyFileSystem::renameAt(int fromDir, const char* from, int toDir, const char* to) {
  return pass("renameAt", [&] {
    // When both folders are the same, the second call finds the note already there and adds
    // nothing.
    namesChange(fromDir);
    namesChange(toDir);
    return real_.renameAt(fromDir, from, toDir, to);
  });
}

int FaultyFileSystem::renameNoReplaceAt(int fromDir, const char* from, int toDir, const char* to) {
  return pass("renameNoReplaceAt", [&] {
    namesChange(fromDir);
    namesChange(toDir);
    return real_.renameNoReplaceAt(fromDir, from, toDir, to);
  });
}

int FaultyFileSystem::lock(int fd, FileLock kind) {
  return pass("lock", [&] { return real_.lock(fd, kind); });
}

int FaultyFileSystem::unlinkAt(int dir, const char* name) {
  return pass("unlinkAt", [&] {
    // The note must come before the removal: once the last name is gone, the content can no longer
    // be read by name.
    namesChange(dir);
    return real_.unlinkAt(dir, name);
  });
}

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
