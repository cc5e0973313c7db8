#include "desktop/ProgramModule.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "files/FileDescriptor.h"
#include "files/PosixFileSystem.h"

namespace vortell {

namespace {

// The program's own file, every link resolved.
std::filesystem::path programFile() {
  std::error_code error;
  std::filesystem::path file = std::filesystem::canonical("/proc/self/exe", error);
  if (error) {
    throw std::runtime_error("cannot find the program's own file: " + error.message());
  }
  return file;
}

// Why a file or folder of the module is not to be trusted, or nothing: it
// must belong to root or to the program's owner and be writable by no one
// else, or anyone who could change it would run code as the program's user.
std::optional<std::string> untrusted(const struct stat& info, uid_t programOwner,
                                     const std::string& what) {
  if (info.st_uid != 0 && info.st_uid != programOwner) {
    return what + " belongs to user " + std::to_string(info.st_uid) +
           ", not to root or to the program's owner";
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return what + " may be written by others than its owner";
  }
  return std::nullopt;
}

// The owner of the program's own file.
uid_t programOwner() {
  struct stat info {};
  if (::stat("/proc/self/exe", &info) != 0) {
    throw std::runtime_error(std::string("cannot look at the program's own file: ") +
                             std::strerror(errno));
  }
  return info.st_uid;
}

std::string dlError() {
  const char* why = dlerror();
  return why != nullptr ? why : "unknown failure";
}

}  // namespace

std::optional<std::string> moduleRefusal(int module, const std::filesystem::path& file,
                                         uid_t programOwner) {
  struct stat info {};
  if (::fstat(module, &info) != 0) {
    return file.string() + " cannot be looked at: " + std::strerror(errno);
  }
  if (auto why = untrusted(info, programOwner, "it")) {
    return file.string() + " is not loaded: " + *why;
  }
  // The folder it was found in, and the folder it really is in.
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(file, error);
  for (const std::filesystem::path& folder : {file.parent_path(), real.parent_path()}) {
    struct stat folderInfo {};
    if (folder.empty() || ::stat(folder.c_str(), &folderInfo) != 0) {
      return file.string() + " is not loaded: its folder cannot be looked at";
    }
    if (auto why = untrusted(folderInfo, programOwner, "its folder " + folder.string())) {
      return file.string() + " is not loaded: " + *why;
    }
  }
  return std::nullopt;
}

std::vector<std::filesystem::path> moduleFiles(const std::filesystem::path& programFile,
                                               const std::string& fileName) {
  const std::filesystem::path folder = programFile.parent_path();
  return {folder / fileName, (folder / ".." / "lib" / "vortell" / fileName).lexically_normal()};
}

LoadedModule loadProgramModule(const std::vector<std::filesystem::path>& files,
                               const std::string& fileName, const char* entryName,
                               ModuleBinding binding) {
  const std::vector<std::filesystem::path> places =
      files.empty() ? moduleFiles(programFile(), fileName) : files;
  std::filesystem::path found;
  for (const std::filesystem::path& file : places) {
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
      found = file;
      break;
    }
  }
  if (found.empty()) {
    throw std::runtime_error("no " + fileName + " beside the program");
  }
  // The file is looked at through a descriptor of its own, and loaded by
  // its name: a folder no one else may write keeps the name on that file.
  PosixFileSystem posix;
  const FileDescriptor held(posix, posix.openAt(AT_FDCWD, found.c_str(), O_RDONLY, 0));
  if (!held.valid()) {
    throw std::runtime_error(found.string() + ": " + std::strerror(errno));
  }
  if (const auto why = moduleRefusal(held.get(), found, programOwner())) {
    throw std::runtime_error(*why);
  }
  // Its symbols kept to itself.
  void* module =
      dlopen(found.c_str(), (binding == ModuleBinding::AtLoad ? RTLD_NOW : RTLD_LAZY) | RTLD_LOCAL);
  if (module == nullptr) {
    throw std::runtime_error(dlError());
  }
  void* entry = dlsym(module, entryName);
  if (entry == nullptr) {
    dlclose(module);
    throw std::runtime_error(found.string() + " has no " + entryName);
  }
  return {module, entry, found};
}

void unloadProgramModule(const LoadedModule& module) { dlclose(module.handle); }

std::string otherVersion(const std::filesystem::path& file, int found, int wanted) {
  return file.string() + " is version " + std::to_string(found) + ", the program's is " +
         std::to_string(wanted);
}

}  // namespace vortell
