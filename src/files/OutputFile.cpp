#include "files/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/FileDescriptor.h"
#include "files/Files.h"

namespace vortell {
namespace {

// The file at the route's end opened for writing where it is a device, a
// pipe or a socket; nothing (no descriptor) where it is anything else or
// cannot be opened so, which the replacement then meets and reports.
// Nothing is created, truncated or waited for. A route that ends at no name
// may end in a link of /proc that names no file (/dev/stdout leads to
// "pipe:[...]"): only the kernel can open that one, by the whole name.
FileDescriptor openStream(FileSystem& files, const std::string& name, const RouteEnd& at,
                          struct stat& info) {
  if (at.route.exists && (S_ISREG(at.info.st_mode) || S_ISDIR(at.info.st_mode))) {
    return FileDescriptor(files);
  }
  const int folder = at.route.exists ? at.folder.get() : AT_FDCWD;
  const std::string& opened = at.route.exists ? at.name : name;
  FileDescriptor stream(files, retried([&] {
                          return files.openAt(folder, opened.c_str(),
                                              O_WRONLY | O_NOCTTY | O_NONBLOCK, 0);
                        }));
  if (stream.valid() && (retried([&] { return files.statFile(stream.get(), &info); }) != 0 ||
                         S_ISREG(info.st_mode))) {
    return FileDescriptor(files);
  }
  return stream;
}

}  // namespace

bool OutputPlace::sameFileAs(const OutputPlace& other) const {
  if (kind != other.kind || kind == Kind::Stream) {
    return false;
  }
  // A new name is compared by its folder's key, not its spelling: a/x and ./a/x agree, a/x and a/y
  // do not.
  return kind == Kind::File ? file == other.file : folder == other.folder && name == other.name;
}

OutputPlace outputPlaceOf(FileSystem& files, const std::string& name) {
  OutputPlace place;
  struct stat info {};
  if (name == kStandardOutputName) {
    if (retried([&] { return files.statFile(STDOUT_FILENO, &info); }) != 0) {
      failWith(errno);
    }
    place.kind = S_ISREG(info.st_mode) ? OutputPlace::Kind::File : OutputPlace::Kind::Stream;
    place.file = keyOf(info);
    return place;
  }
  const RouteEnd at = walkRoute(files, name);
  if (const FileDescriptor stream = openStream(files, name, at, info); stream.valid()) {
    place.kind = OutputPlace::Kind::Stream;
    place.file = keyOf(info);
  } else if (at.route.exists) {
    place.kind = OutputPlace::Kind::File;
    place.file = at.route.file;
  } else {
    if (retried([&] { return files.statFile(at.folder.get(), &info); }) != 0) {
      failWith(errno);
    }
    place.folder = keyOf(info);
    place.name = at.name;
  }
  return place;
}

FileKey writeOutputFile(FileSystem& files, const std::string& name, const FileContent& content,
                        const std::vector<FileKey>& untouchable) {
  struct stat info {};
  if (name == kStandardOutputName) {
    if (retried([&] { return files.statFile(STDOUT_FILENO, &info); }) != 0) {
      failWith(errno);
    }
    writeToStream(files, STDOUT_FILENO, content);
    return keyOf(info);
  }
  // The links on the way checked first, as a replacement checks them.
  const RouteEnd at = walkRoute(files, name);
  if (FileDescriptor stream = openStream(files, name, at, info); stream.valid()) {
    writeToStream(files, stream.get(), content);
    stream.closeChecked();
    return keyOf(info);
  }
  ReplaceOptions options;
  options.strangers = StrangersFile::Refused;
  options.untouchable = untouchable;
  return replaceWholeFile(files, name, content, options);
}

FileKey writeOutputFile(FileSystem& files, const std::string& name, std::string_view bytes,
                        const std::vector<FileKey>& untouchable) {
  return writeOutputFile(files, name, wholeContent(bytes), untouchable);
}

}  // namespace vortell
