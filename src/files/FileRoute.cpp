#include "files/FileRoute.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "files/StrangersLink.h"
#include "platform/RestrictWarning.h"

namespace vortell {
namespace {

// As many links as the kernel follows in one name before it gives up.
constexpr std::size_t kMaxLinks = 40;
constexpr std::size_t kFirstLinkBuffer = 256;
// How often a name is looked at again while it shows a file that has just
// lost its last name: a rename over it is half done.
constexpr int kStatTries = 1000;

std::string readLink(FileSystem& files, int folder, const std::string& name) {
  std::vector<char> buffer(kFirstLinkBuffer);
  for (;;) {
    const ssize_t length = retried(
        [&] { return files.readLinkAt(folder, name.c_str(), buffer.data(), buffer.size()); });
    if (length < 0) {
      failWith(errno);
    }
    if (static_cast<std::size_t>(length) < buffer.size()) {
      return {buffer.data(), static_cast<std::size_t>(length)};
    }
    buffer.resize(buffer.size() * 2);
  }
}

// statAt, looked at again while the name shows a file of no names: the
// kernel found the old file under the name just before a rename replaced it.
int statSettled(FileSystem& files, int folder, const std::string& name, struct stat* info) {
  for (int attempt = 1;; ++attempt) {
    const int result = retried([&] { return files.statAt(folder, name.c_str(), info); });
    if (result != 0 || info->st_nlink != 0 || S_ISDIR(info->st_mode) || attempt == kStatTries) {
      return result;
    }
  }
}

// The link name in folder, which info describes, as the route meets it:
// refused when it is a stranger's (StrangersLink.h), or the one link too
// many; else recorded, with its text.
const FileRoute::Link& meetLink(FileSystem& files, int folder, const std::string& name,
                                const struct stat& info, FileRoute& route) {
  if (route.links.size() == kMaxLinks) {
    failWith(ELOOP);
  }
  struct stat folderInfo {};
  if (retried([&] { return files.statFile(folder, &folderInfo); }) != 0) {
    failWith(errno);
  }
  if (!mayFollowLink(info, folderInfo)) {
    throw std::system_error(strangersLinkError());
  }
  route.links.push_back(
      {folderInfo.st_dev, folderInfo.st_ino, name, readLink(files, folder, name)});
  return route.links.back();
}

// A folder on the way is opened only to look names up in it, which needs
// no right to read it, as the kernel's own walk needs none.
#if defined(O_PATH) && !defined(__EMSCRIPTEN__)
constexpr int kOnTheWay = O_PATH;
#else
constexpr int kOnTheWay = O_RDONLY;
#endif

FileDescriptor openOne(FileSystem& files, int from, const char* name, int access) {
  return FileDescriptor(files, retried([&] {
                          return files.openAt(from, name, access | O_DIRECTORY | O_NOFOLLOW, 0);
                        }));
}

// The folder at path from the folder from, opened part by part for looking
// up names, each link on the way met as meetLink meets it and followed from
// where it stands.
FileDescriptor walkFolders(FileSystem& files, int from, const std::string& path, FileRoute& route) {
  const bool absolute = !path.empty() && path.front() == '/';
  FileDescriptor at = openOne(files, absolute ? AT_FDCWD : from, absolute ? "/" : ".", kOnTheWay);
  if (!at.valid()) {
    failWith(errno);
  }
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) {
      slash = path.size();
    }
    const std::string part = path.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") {
      continue;
    }
    FileDescriptor next = openOne(files, at.get(), part.c_str(), kOnTheWay);
    if (!next.valid()) {
      // O_NOFOLLOW meets a link as ELOOP (or, asked for a folder, ENOTDIR).
      const int error = errno;
      struct stat info {};
      if ((error != ELOOP && error != ENOTDIR) ||
          retried([&] { return files.statAt(at.get(), part.c_str(), &info); }) != 0 ||
          !S_ISLNK(info.st_mode)) {
        failWith(error);
      }
      const std::string target = meetLink(files, at.get(), part, info, route).target;
      next = walkFolders(files, at.get(), target, route);
    }
    at = std::move(next);
  }
  return at;
}

// The folder at path as walkFolders finds it, opened for reading its names
// and for syncing.
FileDescriptor openFolderAt(FileSystem& files, int from, const std::string& path,
                            FileRoute& route) {
  const FileDescriptor found = walkFolders(files, from, path, route);
  FileDescriptor folder = openOne(files, found.get(), ".", O_RDONLY);
  if (!folder.valid()) {
    failWith(errno);
  }
  return folder;
}

}  // namespace

FileDescriptor openFolder(FileSystem& files, const std::string& path) {
  FileRoute route;
  return openFolderAt(files, AT_FDCWD, path, route);
}

PathParts splitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return {".", path};
  }
  PathParts parts{slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
  if (parts.name.empty()) {
    // A name ending in a slash stands for the folder itself.
    VORTELL_WITHOUT_RESTRICT_WARNING(parts.name = ".";)
  }
  return parts;
}

RouteEnd walkRoute(FileSystem& files, const std::string& name) {
  RouteEnd end(files);
  PathParts step = splitPath(name);
  end.folder = openFolderAt(files, AT_FDCWD, step.folder, end.route);
  end.name = step.name;
  for (;;) {
    if (statSettled(files, end.folder.get(), end.name, &end.info) != 0) {
      if (errno == ENOENT) {
        return end;
      }
      failWith(errno);
    }
    if (!S_ISLNK(end.info.st_mode)) {
      end.route.exists = true;
      end.route.file = keyOf(end.info);
      return end;
    }
    step = splitPath(meetLink(files, end.folder.get(), end.name, end.info, end.route).target);
    end.folder = openFolderAt(files, end.folder.get(), step.folder, end.route);
    end.name = step.name;
  }
}

bool mayFollow(const FileRoute& loaded, const RouteEnd& now) {
  const auto& links = now.route.links;
  if (links.size() > loaded.links.size()) {
    return false;
  }
  for (std::size_t i = 0; i < links.size(); ++i) {
    if (!(links[i] == loaded.links[i])) {
      return false;
    }
  }
  if (!now.route.exists) {
    return true;
  }
  const bool same =
      loaded.exists && now.route.file == loaded.file && links.size() == loaded.links.size();
  return same || (S_ISREG(now.info.st_mode) && now.info.st_nlink == 1);
}

}  // namespace vortell
