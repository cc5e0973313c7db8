/*
 * Makes a design's folder the working directory, given the folder or the vortell.txt in it, and
 * returns an empty string or the reason it could not.
 */
#include "desktop/DesignFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vortell {

namespace {

constexpr const char* kDesignName = "vortell.txt";

std::string failed(const std::string& path, const std::string& what, int error) {
  return path + ": " + what + " (" + std::strerror(error) + ")";
}

}  // namespace

std::string enterDesignFolder(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    // Copied at once, since building the message may change errno.
    const int error = errno;
    return error == ENOENT ? path + ": there is no such file or folder"
                           : failed(path, "it cannot be looked at", error);
  }
  std::string folder = path;
  if (!S_ISDIR(info.st_mode)) {
    const std::filesystem::path file(path);
    if (file.filename() != kDesignName) {
      return path + ": a design file is called " + kDesignName +
             "; name it, or the folder that holds it";
    }
    // "rugs/vortell.txt" gives "rugs"; a bare "vortell.txt" has no parent, so "." stands for the
    // current folder.
    folder = file.has_parent_path() ? file.parent_path().string() : std::string(".");
  }
  if (chdir(folder.c_str()) != 0) {
    return failed(path, "its folder cannot be entered", errno);
  }
  return {};
}

}  // namespace vortell
