/*
 * Finds what an output name stands for and writes to it, trying the cases in one order both times:
 * standard output, then a stream, then a file to replace or make. outputPlaceOf only looks and
 * gives back file keys; writeOutputFile walks and opens anew, so it relies on nothing the earlier
 * look found. The route is walked before the open, so a link refused there stops the call before a
 * device or pipe behind it is touched.
 */
#include "files/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/FileDescriptor.h"
#include "files/Files.h"

namespace vortell {
namespace {

// The name opened for writing where it is a device, a pipe or a socket;
// nothing (no descriptor) where it is anything else or cannot be opened
// so, which the replacement then meets and reports. Nothing is created,
// truncated or waited for.
FileDescriptor openStream(FileSystem& files, const std::string& name, struct stat& info) {
  // A pipe that nobody reads gives ENXIO here, and the name then counts as no stream.
  FileDescriptor stream(files, retried([&] {
                          return files.openAt(AT_FDCWD, name.c_str(),
                                              O_WRONLY | O_NOCTTY | O_NONBLOCK, 0);
                        }));
  // A regular file also fills info, so info describes a stream only when the returned descriptor
  // is valid.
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
  // Tried before at.route.exists, because a device that exists on the route would otherwise be
  // taken for a regular file.
  if (const FileDescriptor stream = openStream(files, name, info); stream.valid()) {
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
  walkRoute(files, name);
  if (FileDescriptor stream = openStream(files, name, info); stream.valid()) {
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
