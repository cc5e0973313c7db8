#include "files/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <optional>
#include <vector>

#include "files/FileDescriptor.h"
#include "files/FileIdentity.h"
#include "files/FileSideNames.h"
#include "files/PosixFileSystem.h"
#include "files/WholeWrite.h"
#include "files/WriteSignals.h"

namespace vortell {
namespace {

constexpr std::size_t kReadChunk = std::size_t{64} * 1024;
// How much of the old content an in-place rewrite keeps to put back: at
// least what the new content overwrites, and all of any file a load reads.
constexpr std::size_t kKeptOldBytes = ReadLimits{}.maxBytes;
constexpr mode_t kPrivateMode = 0600;
constexpr mode_t kNewFileMode = 0666;  // the umask applies
// How often a lock is taken again on the file a name leads to now, when a
// rename replaced the one locked while the lock was awaited.
constexpr int kLockTries = 1000;

void check(long result) {
  if (result < 0) {
    failWith(errno);
  }
}

bool oneOf(int error, std::initializer_list<int> errors) {
  return std::find(errors.begin(), errors.end(), error) != errors.end();
}

// While a file that may keep the program waiting (a pipe) is read, signals
// are held back, so that one that comes before the wait is not lost: the
// wait lets them in and ends when one arrives.
class SignalsHeld {
 public:
  explicit SignalsHeld(bool hold) : held_(hold) {
    sigemptyset(&previous_);
    if (held_) {
      sigset_t all;
      sigfillset(&all);
      sigprocmask(SIG_BLOCK, &all, &previous_);
    }
  }
  ~SignalsHeld() {
    if (held_) {
      sigprocmask(SIG_SETMASK, &previous_, nullptr);
    }
  }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  SignalsHeld(SignalsHeld&&) = delete;
  SignalsHeld& operator=(SignalsHeld&&) = delete;

  const sigset_t& previous() const { return previous_; }

 private:
  bool held_;
  sigset_t previous_{};
};

// Writes the content's pieces one after the other from offset (or where a
// pipe or device is); returns how many bytes they were.
std::size_t writeAt(FileSystem& files, int fd, const FileContent& content, off_t offset) {
  std::size_t done = 0;
  content.pieces([&](std::string_view piece) {
    writeWholeAt(files, fd, piece,
                 offset == kNoPosition ? kNoPosition : offset + static_cast<off_t>(done));
    done += piece.size();
  });
  return done;
}

void syncFile(FileSystem& files, int fd) {
  // Some special files (a terminal, a pipe) cannot be synced; their data is
  // already gone to the device.
  if (retried([&] { return files.sync(fd); }) != 0 && !oneOf(errno, {EINVAL, EROFS})) {
    failWith(errno);
  }
}

// Makes a change of names durable. Until it is, a power cut may undo the
// change, so a failure here is the save's failure, though the new content
// may be in place.
void syncFolder(FileSystem& files, int folder) {
  if (retried([&] { return files.sync(folder); }) != 0 && !oneOf(errno, {EINVAL, EROFS})) {
    failWith(errno);
  }
}

// The old file as a save found it.
struct OldFile {
  explicit OldFile(FileSystem& files) : file(files) {}
  FileDescriptor file;
  bool readable = false;
  struct stat info {};
};

// The new content in a file beside the old one, renamed over it: the new
// file's key, or nothing where the file is to be rewritten in place instead.
std::optional<FileKey> replaceByRename(FileSystem& files, RouteEnd& at, OldFile& old,
                                       const FileContent& bytes) {
  const int folder = at.folder.get();
  SideFile fresh = createSideFile(files, folder, at.name, kNewContentSuffix,
                                  old.file.valid() ? kPrivateMode : kNewFileMode);
  if (!fresh.file.valid()) {
    if (oneOf(fresh.error, {EACCES, EPERM, EROFS})) {
      return std::nullopt;
    }
    failWith(fresh.error);
  }
  struct stat made {};
  try {
    const int fd = fresh.file.get();
    writeAt(files, fd, bytes, 0);
    check(retried([&] { return files.statFile(fd, &made); }));
    if (old.file.valid() && !carryIdentity(files, old.file.get(), old.info, fd)) {
      removeSideFile(files, folder, fresh);
      return std::nullopt;
    }
    syncFile(files, fd);
    fresh.file.closeChecked();
    // The name must still be no link: the rename would not follow one, but
    // a link put there now is not the file this save is for.
    struct stat now {};
    if (retried([&] { return files.statAt(folder, at.name.c_str(), &now); }) == 0) {
      if (S_ISLNK(now.st_mode)) {
        failWith(ELOOP);
      }
    } else if (errno != ENOENT) {
      failWith(errno);
    }
    if (retried([&] {
          return files.renameAt(folder, fresh.name.c_str(), folder, at.name.c_str());
        }) != 0) {
      if (old.file.valid() && oneOf(errno, {EPERM, EACCES})) {
        removeSideFile(files, folder, fresh);  // a sticky folder
        return std::nullopt;
      }
      failWith(errno);
    }
  } catch (...) {
    removeSideFile(files, folder, fresh);
    throw;
  }
  syncFolder(files, folder);
  return keyOf(made);
}

// Writes the kept old content back; false when that fails too.
bool putBack(FileSystem& files, int fd, std::string_view kept, off_t oldSize) {
  try {
    writeWholeAt(files, fd, kept, 0);
    check(retried([&] { return files.truncate(fd, oldSize); }));
    syncFile(files, fd);
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

// The old content kept beside the file for as long as it is rewritten,
// and in memory to put back after a failure.
struct OldCopy {
  explicit OldCopy(FileSystem& files) : copy(files) {}
  std::string kept;
  SideFile copy;
};

OldCopy keepOldContent(FileSystem& files, int folder, const RouteEnd& at, const OldFile& old,
                       std::size_t oldSize, std::size_t newSize) {
  OldCopy saved(files);
  if (!old.readable) {
    return saved;
  }
  saved.kept =
      readBytesAt(files, old.file.get(), std::min(oldSize, std::max(newSize, kKeptOldBytes)), 0);
  saved.copy = createSideFile(files, folder, at.name, kOldContentSuffix, kPrivateMode);
  if (!saved.copy.file.valid() && !oneOf(saved.copy.error, {EACCES, EPERM, EROFS})) {
    failWith(saved.copy.error);
  }
  if (saved.copy.file.valid()) {
    try {
      writeWholeAt(files, saved.copy.file.get(), saved.kept, 0);
      syncFile(files, saved.copy.file.get());
      saved.copy.file.closeChecked();
      syncFolder(files, folder);
    } catch (...) {
      removeSideFile(files, folder, saved.copy);
      throw;
    }
  }
  return saved;
}

// The new content written over the old: the space reserved first (the
// file grows with zero bytes), then the new content from the start, then
// the file cut to it. Killed after any call, the file holds the old
// content with zero bytes after it, or the new content with the old one's
// tail after it, or the new content alone. A content whose pieces do not
// add up to size is EIO.
void overwrite(FileSystem& files, int fd, const FileContent& bytes, std::size_t size,
               std::size_t oldSize) {
  if (size > oldSize &&
      retried([&] { return files.allocate(fd, static_cast<off_t>(size)); }) != 0 &&
      !oneOf(errno, {EOPNOTSUPP, ENOSYS, EINVAL})) {
    failWith(errno);
  }
  if (writeAt(files, fd, bytes, 0) != size) {
    failWith(EIO);
  }
  if (oldSize > size) {
    check(retried([&] { return files.truncate(fd, static_cast<off_t>(size)); }));
  }
  syncFile(files, fd);
}

// The record of the new content: a whole, synced copy of it beside the
// file, named ".new" (and the name synced into the folder) only once it is
// whole, so that a rewrite cut short at any byte can be finished from it
// (finishCutShortRewrite). None where the folder takes no new file.
SideFile recordNewContent(FileSystem& files, int folder, const RouteEnd& at,
                          const FileContent& bytes, std::size_t size) {
  SideFile record = createSideFile(files, folder, at.name, kNewContentSuffix, kPrivateMode);
  if (!record.file.valid()) {
    if (!oneOf(record.error, {EACCES, EPERM, EROFS})) {
      failWith(record.error);
    }
    return record;
  }
  try {
    if (writeAt(files, record.file.get(), bytes, 0) != size) {
      failWith(EIO);
    }
    syncFile(files, record.file.get());
    record.file.closeChecked();
    const std::string named = sideNameWith(record.name, kNewRecordSuffix);
    check(retried(
        [&] { return files.renameAt(folder, record.name.c_str(), folder, named.c_str()); }));
    record.name = named;
    syncFolder(files, folder);
  } catch (...) {
    removeSideFile(files, folder, record);
    throw;
  }
  return record;
}

// The new content written over the old, in the file itself.
void rewriteInPlace(FileSystem& files, RouteEnd& at, OldFile& old, const FileContent& bytes) {
  // The old content this overwrites is kept first, so its length is needed
  // before the writing starts.
  const std::size_t size = bytes.size();
  const int folder = at.folder.get();
  const int fd = old.file.get();
  const auto oldSize = static_cast<std::size_t>(std::max<off_t>(old.info.st_size, 0));
  OldCopy saved = keepOldContent(files, folder, at, old, oldSize, size);
  SideFile record(files);
  try {
    record = recordNewContent(files, folder, at, bytes, size);
  } catch (...) {
    removeSideFile(files, folder, saved.copy);
    throw;
  }
  try {
    overwrite(files, fd, bytes, size, oldSize);
  } catch (...) {
    if (old.readable && putBack(files, fd, saved.kept, static_cast<off_t>(oldSize))) {
      removeSideFile(files, folder, record);
      removeSideFile(files, folder, saved.copy);
    }
    throw;
  }
  old.file.closeChecked();
  // The record first, and surely: left behind, it would be written over
  // the file again by the next run. A copy of the old content left alone
  // beside a whole file is only tidied away.
  if (!record.name.empty()) {
    record.file = FileDescriptor(files);
    if (retried([&] { return files.unlinkAt(folder, record.name.c_str()); }) != 0 &&
        errno != ENOENT) {
      failWith(errno);
    }
  }
  removeSideFile(files, folder, saved.copy);
}

// Opens the old file for writing without truncating it, which asks the
// same question a plain rewrite would: a read-only file fails here,
// untouched. Never through a link, never waiting for a pipe's reader.
OldFile openOld(FileSystem& files, const RouteEnd& at) {
  OldFile old(files);
  if (!at.route.exists) {
    return old;
  }
  const auto open = [&](int access) {
    return FileDescriptor(files, retried([&] {
                            return files.openAt(at.folder.get(), at.name.c_str(),
                                                access | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0);
                          }));
  };
  if (S_ISREG(at.info.st_mode)) {
    old.file = open(O_RDWR);
    old.readable = old.file.valid();
    if (!old.file.valid() && errno == EACCES) {
      old.file = open(O_WRONLY);
    }
  } else {
    old.file = open(O_WRONLY);
  }
  if (!old.file.valid()) {
    if (errno == ENOENT) {
      return old;  // gone meanwhile: a new file is made
    }
    failWith(errno);
  }
  check(retried([&] { return files.statFile(old.file.get(), &old.info); }));
  return old;
}

// Whether old is another user's file in a folder where others may make
// names: a sticky folder (where renaming over it would be refused) or a
// world-writable one. A design there is rewritten in place unless the
// folder is this user's or the user is root, who may rename over it. An
// output is refused there whoever writes it and whoever owns the folder:
// a file planted there may be another name of any file at all.
bool strangersFile(FileSystem& files, int folder, const struct stat& info,
                   StrangersFile strangers) {
  struct stat folderInfo {};
  check(retried([&] { return files.statFile(folder, &folderInfo); }));
  const uid_t me = ::geteuid();
  const bool shared = (folderInfo.st_mode & (S_ISVTX | S_IWOTH)) != 0 && info.st_uid != me;
  if (strangers == StrangersFile::Refused) {
    return shared;
  }
  return shared && folderInfo.st_uid != me && me != 0;
}

bool isUntouchable(const ReplaceOptions& options, const FileKey& key) {
  return std::find(options.untouchable.begin(), options.untouchable.end(), key) !=
         options.untouchable.end();
}

// Takes or gives up a lock of the open file; false where the file system
// (or the system: the web page's) keeps no such locks, which leaves the
// file unlocked rather than failing the load or the save.
bool lockIfAble(FileSystem& files, int fd, FileLock kind) {
  if (retried([&] { return files.lock(fd, kind); }) == 0) {
    return true;
  }
  if (oneOf(errno, {EINVAL, ENOLCK, ENOSYS, EOPNOTSUPP})) {
    return false;
  }
  failWith(errno);
}

// Whether the name at still leads to the file that info describes: a lock
// awaited on a file that a rename has since replaced guards nothing.
bool stillNamed(FileSystem& files, const RouteEnd& at, const struct stat& info) {
  struct stat now {};
  if (retried([&] { return files.statAt(at.folder.get(), at.name.c_str(), &now); }) != 0) {
    if (errno == ENOENT) {
      return false;
    }
    failWith(errno);
  }
  return keyOf(now) == keyOf(info);
}

// The content of the open file fd, which info describes, as readWholeFile
// gives it.
std::string readOpenFile(FileSystem& files, int fd, const struct stat& info,
                         const ReadLimits& limits) {
  const SignalsHeld held(!S_ISREG(info.st_mode));
  std::string bytes;
  std::vector<char> chunk(kReadChunk);
  for (;;) {
    const ssize_t got = retried([&] { return files.read(fd, chunk.data(), chunk.size()); });
    if (got < 0) {
      if (errno == EAGAIN && !S_ISREG(info.st_mode)) {
        check(files.waitReadable(fd, held.previous()));  // a signal ends the wait
        continue;
      }
      failWith(errno);
    }
    if (got == 0) {
      return bytes;
    }
    std::string_view piece(chunk.data(), static_cast<std::size_t>(got));
    const std::size_t end =
        limits.endByte < 0 ? std::string_view::npos : piece.find(static_cast<char>(limits.endByte));
    if (end != std::string_view::npos) {
      piece = piece.substr(0, end + 1);
    }
    if (piece.size() > limits.maxBytes - bytes.size()) {
      failWith(ENOMEM);
    }
    bytes.append(piece);
    if (end != std::string_view::npos) {
      return bytes;
    }
  }
}

}  // namespace

std::string readWholeFile(FileSystem& files, const std::string& name, const ReadLimits& limits,
                          LoadedFile* loaded) {
  for (int attempt = 1;; ++attempt) {
    RouteEnd at = walkRoute(files, name);
    if (loaded != nullptr && at.route.exists && S_ISREG(at.info.st_mode) && attempt == 1) {
      loaded->finishedRewrite = finishCutShortRewrite(files, at.folder.get(), at.name);
    }
    FileDescriptor file(files, retried([&] {
                          return files.openAt(at.folder.get(), at.name.c_str(),
                                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0);
                        }));
    if (!file.valid()) {
      failWith(errno);
    }
    struct stat info {};
    check(retried([&] { return files.statFile(file.get(), &info); }));
    // Where the file system keeps no locks, the file is read as it stands.
    const bool locked = loaded != nullptr && S_ISREG(info.st_mode) &&
                        lockIfAble(files, file.get(), FileLock::Shared);
    if (locked && !stillNamed(files, at, info) && attempt < kLockTries) {
      continue;  // replaced while the lock was awaited: read the new one
    }
    at.route.exists = true;
    at.route.file = keyOf(info);
    std::string bytes = readOpenFile(files, file.get(), info, limits);
    if (locked) {
      lockIfAble(files, file.get(), FileLock::Released);
    }
    if (loaded != nullptr) {
      loaded->route = std::move(at.route);
      loaded->file = S_ISREG(info.st_mode) ? std::move(file) : FileDescriptor(files);
    }
    return bytes;
  }
}

void writeToStream(FileSystem& files, int fd, const FileContent& content) {
  check(retried([&] { return files.setBlocking(fd); }));
  writeAt(files, fd, content, kNoPosition);
}

FileContent wholeContent(std::string_view bytes) {
  return {[bytes](const FileContent::Take& take) { take(bytes); },
          [bytes] { return bytes.size(); }};
}

FileKey replaceWholeFile(FileSystem& files, const std::string& name, const FileContent& content,
                         const ReplaceOptions& options) {
  const FileSizeSignalIgnored quiet;
  // The file read is held open until now, so the number it was read with
  // is still its own.
  const FileRoute* loaded = options.loaded != nullptr ? &options.loaded->route : nullptr;
  for (int attempt = 1;; ++attempt) {
    RouteEnd at = walkRoute(files, name);
    if (loaded != nullptr && !mayFollow(*loaded, at)) {
      failWith(ELOOP);
    }
    if (at.route.exists && S_ISREG(at.info.st_mode)) {
      finishCutShortRewrite(files, at.folder.get(), at.name);
    }
    OldFile old = openOld(files, at);
    if (!old.file.valid()) {
      if (at.route.exists && isUntouchable(options, keyOf(at.info))) {
        failWith(EEXIST);
      }
    } else if (isUntouchable(options, keyOf(old.info))) {
      failWith(EEXIST);
    }
    if (old.file.valid() && !S_ISREG(old.info.st_mode)) {
      // A device or a pipe is never replaced.
      writeToStream(files, old.file.get(), content);
      syncFile(files, old.file.get());
      old.file.closeChecked();
      return keyOf(old.info);
    }
    if (old.file.valid()) {
      if (lockIfAble(files, old.file.get(), FileLock::Exclusive) &&
          !stillNamed(files, at, old.info) && attempt < kLockTries) {
        continue;  // another save replaced it meanwhile: lock the new one
      }
      // What it is now that it is ours: a save awaited may have changed
      // its length, its names or its mode.
      check(retried([&] { return files.statFile(old.file.get(), &old.info); }));
    }
    const bool foreign =
        old.file.valid() && strangersFile(files, at.folder.get(), old.info, options.strangers);
    if (foreign && options.strangers == StrangersFile::Refused) {
      failWith(EACCES);
    }
    const bool keepInPlace = old.file.valid() && (old.info.st_nlink > 1 || foreign);
    if (!keepInPlace) {
      if (const auto made = replaceByRename(files, at, old, content)) {
        removeLeftovers(files, at.folder.get(), at.name);
        return *made;
      }
    }
    if (!old.file.valid()) {
      // Nothing to keep: the file is made where it is named.
      FileDescriptor made(files, retried([&] {
                            return files.openAt(at.folder.get(), at.name.c_str(),
                                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW,
                                                kNewFileMode);
                          }));
      if (!made.valid()) {
        failWith(errno);
      }
      writeAt(files, made.get(), content, 0);
      struct stat info {};
      check(retried([&] { return files.statFile(made.get(), &info); }));
      syncFile(files, made.get());
      made.closeChecked();
      syncFolder(files, at.folder.get());
      return keyOf(info);
    }
    rewriteInPlace(files, at, old, content);
    removeLeftovers(files, at.folder.get(), at.name);
    return keyOf(old.info);
  }
}

FileKey replaceWholeFile(FileSystem& files, const std::string& name, std::string_view bytes,
                         const ReplaceOptions& options) {
  return replaceWholeFile(files, name, wholeContent(bytes), options);
}

FileKey replaceWholeFile(const std::string& name, std::string_view bytes) {
  PosixFileSystem files;
  return replaceWholeFile(files, name, bytes);
}

FileKey replaceWholeFile(const std::string& name, const FileContent& content) {
  PosixFileSystem files;
  return replaceWholeFile(files, name, content);
}

}  // namespace vortell
