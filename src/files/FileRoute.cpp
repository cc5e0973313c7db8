#include "files/FileRoute.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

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

}  // namespace

FileDescriptor openFolder(FileSystem& files, int from, const std::string& path) {
  FileDescriptor folder(
      files, retried([&] { return files.openAt(from, path.c_str(), O_RDONLY | O_DIRECTORY, 0); }));
  if (!folder.valid()) {
    failWith(errno);
  }
  return folder;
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
  end.folder = openFolder(files, AT_FDCWD, step.folder);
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
    if (end.route.links.size() == kMaxLinks) {
      failWith(ELOOP);
    }
    struct stat folderInfo {};
    if (retried([&] { return files.statFile(end.folder.get(), &folderInfo); }) != 0) {
      failWith(errno);
    }
    // The kernel's rule for links in a world-writable sticky folder such as
    // /tmp: only a link of the follower's own, or of the folder's owner.
    const uid_t me = ::geteuid();
    if ((folderInfo.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH) &&
        end.info.st_uid != me && end.info.st_uid != folderInfo.st_uid) {
      failWith(EACCES);
    }
    FileRoute::Link link{folderInfo.st_dev, folderInfo.st_ino, end.name,
                         readLink(files, end.folder.get(), end.name)};
    step = splitPath(link.target);
    const bool absolute = !link.target.empty() && link.target.front() == '/';
    end.folder = openFolder(files, absolute ? AT_FDCWD : end.folder.get(), step.folder);
    end.name = step.name;
    end.route.links.push_back(std::move(link));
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
