/*
 * Writes bytes to a side file in the target folder, then moves that file to the first candidate
 * name that accepts it. The folder is opened once and its descriptor serves each later step, so
 * creation, renames and cleanup stay in one directory even if the path changes meanwhile. A throw
 * after the side file exists passes through one handler that removes it.
 */
#include "files/NewFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/FileDescriptor.h"
#include "files/FileRoute.h"
#include "files/FileSideNames.h"
#include "files/PosixFileSystem.h"
#include "files/WholeWrite.h"
#include "files/WriteSignals.h"

namespace vortell {
namespace {

constexpr int kMaxNames = 1000;
constexpr mode_t kNewFileMode = 0666;  // the umask applies

// Whether name in folder is this user's own regular file of one name.
bool ownPlainFile(FileSystem& files, int folder, const std::string& name) {
  // statAt does not follow links, so a symbolic link fails the regular-file test here.
  struct stat info {};
  return retried([&] { return files.statAt(folder, name.c_str(), &info); }) == 0 &&
         S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == ::geteuid();
}

}  // namespace

std::string numberedName(const std::string& name, int n) {
  if (n <= 1) {
    return name;
  }
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  // A dot that opens the last component, or lies in a folder's name, starts no extension: for n =
  // 2, "out/a.png" gives "out/a-2.png", but "out/.rc" gives "out/.rc-2" and "v1.0/a" gives
  // "v1.0/a-2".
  const bool hasExtension =
      dot != std::string::npos && dot > (slash == std::string::npos ? 0 : slash + 1);
  const std::size_t cut = hasExtension ? dot : name.size();
  return name.substr(0, cut) + "-" + std::to_string(n) + name.substr(cut);
}

std::string writeNewFile(FileSystem& files, const std::string& name, std::string_view bytes,
                         NameTaken taken, Durability durability) {
  const bool flushed = durability == Durability::Flushed;
  const FileSizeSignalIgnored quiet;
  const PathParts place = splitPath(name);
  if (place.name.empty() || place.name == "." || place.name == "..") {
    failWith(EISDIR);
  }
  const FileDescriptor folder = openFolder(files, place.folder);
  SideFile fresh = createSideFile(files, folder.get(), place.name, kNewContentSuffix, kNewFileMode);
  if (!fresh.file.valid()) {
    failWith(fresh.error);
  }
  try {
    writeWholeAt(files, fresh.file.get(), bytes, 0);
    if (flushed && retried([&] { return files.sync(fresh.file.get()); }) != 0) {
      failWith(errno);
    }
    fresh.file.closeChecked();
    for (int n = 1; n <= kMaxNames; ++n) {
      const std::string candidate = numberedName(place.name, n);
      // Asked again for each candidate: if NAME is someone else's but NAME-2 is this user's own
      // plain file, NAME-2 is replaced.
      const bool replace =
          taken == NameTaken::OwnReplaced && ownPlainFile(files, folder.get(), candidate);
      const int result = retried([&] {
        return replace ? files.renameAt(folder.get(), fresh.name.c_str(), folder.get(),
                                        candidate.c_str())
                       : files.renameNoReplaceAt(folder.get(), fresh.name.c_str(), folder.get(),
                                                 candidate.c_str());
      });
      if (result == 0) {
        // Until the folder is synced, a power cut may take the name away:
        // a failure then is the write's, and the file goes with it.
        if (flushed && retried([&] { return files.sync(folder.get()); }) != 0) {
          // Kept because the unlink below may overwrite errno.
          const int error = errno;
          retried([&] { return files.unlinkAt(folder.get(), candidate.c_str()); });
          failWith(error);
        }
        // Takes the requested name, not the candidate, since side files are created from it
        // whichever number wins.
        removeLeftovers(files, folder.get(), place.name);
        // Built from the caller's whole path, so the result keeps its folder part.
        return numberedName(name, n);
      }
      // Taken, or (in a sticky folder) another user's to keep.
      if (errno != EEXIST && errno != EPERM && errno != ENOTEMPTY && errno != EISDIR) {
        failWith(errno);
      }
    }
    failWith(EEXIST);
  } catch (...) {
    removeSideFile(files, folder.get(), fresh);
    throw;
  }
}

std::string writeNewFile(const std::string& name, std::string_view bytes, NameTaken taken,
                         Durability durability) {
  PosixFileSystem files;
  return writeNewFile(files, name, bytes, taken, durability);
}

}  // namespace vortell
