// FileRoute is where a file name led when it was looked at: each symbolic
// link passed on the way, in the folders of the path and at its end (the
// folder it stands in, its name, its text), and the file at the end. Every
// folder of the path is opened by itself and links are followed one by one,
// as the kernel follows them, with the kernel's limit of 40 and a rule
// stricter than its own for sticky folders: in any folder that others may
// write, a link is followed only if it is the follower's own or the folder
// owner's (StrangersLink.h), root's following included. So what a load met
// can be met again, and compared, by the save that follows it, and nothing
// is written through a link someone else planted.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "files/FileDescriptor.h"
#include "files/FileSystem.h"

namespace vortell {

// Which file a file is: its device and inode number. Two names with one
// key are one file; a key stays the file's own only while something holds
// the file open (a deleted file's number may be given to a new one).
struct FileKey {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileKey&) const = default;
};

inline FileKey keyOf(const struct stat& info) { return {info.st_dev, info.st_ino}; }

struct FileRoute {
  struct Link {
    dev_t folderDevice = 0;
    ino_t folderInode = 0;
    std::string name;
    std::string target;
    bool operator==(const Link&) const = default;
  };
  std::vector<Link> links;
  // The file at the end, if there was one.
  bool exists = false;
  FileKey file;
};

// A path as the folder it names a file in and the file's name there: "."
// for a bare name, and "." as the name of a path that ends in a slash.
struct PathParts {
  std::string folder;
  std::string name;
};
PathParts splitPath(const std::string& path);

// The end of a walk: the folder, held open, and the last name in it.
struct RouteEnd {
  explicit RouteEnd(FileSystem& files) : folder(files) {}
  FileRoute route;
  FileDescriptor folder;
  std::string name;
  struct stat info {};  // of the name itself, when route.exists
};

// The folder at path (from the working directory), opened part by part to
// look up names in, its links met as walkRoute meets them. Throws
// std::system_error.
FileDescriptor openFolder(FileSystem& files, const std::string& path);

// Follows name from the working directory to the file it stands for.
// Throws std::system_error; a missing last name is no error (exists is
// false), a 41st link is ELOOP, a stranger's link anywhere on the way the
// error of StrangersLink.h. A file seen with no name left (another name
// renamed over it while it was looked at) is looked at again.
RouteEnd walkRoute(FileSystem& files, const std::string& name);

// Whether a save may go where now leads after a load that met loaded: the
// links met now must be the ones met then, in the same folders with the
// same text (fewer is fine: a link an editor replaced by a file), and the
// file at the end must be the one met then, a new file of a single name, or
// none at all. A link that was not there, or that leads elsewhere now, is
// refused, and so is a name that has become another name of some other file.
bool mayFollow(const FileRoute& loaded, const RouteEnd& now);

}  // namespace vortell
