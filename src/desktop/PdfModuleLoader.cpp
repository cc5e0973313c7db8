#include "desktop/PdfModuleLoader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "desktop/cairo/PdfModuleEntry.h"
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

std::optional<std::string> pdfModuleRefusal(int module, const std::filesystem::path& file,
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

std::vector<std::filesystem::path> pdfModuleFiles(const std::filesystem::path& programFile) {
  const std::filesystem::path folder = programFile.parent_path();
  return {folder / kPdfModuleFile,
          (folder / ".." / "lib" / "vortell" / kPdfModuleFile).lexically_normal()};
}

PdfModuleLoader::PdfModuleLoader(std::vector<std::filesystem::path> files)
    : files_(std::move(files)) {}

PdfModuleLoader::~PdfModuleLoader() { releaseResources(); }

PageWriterMaker PdfModuleLoader::maker() {
  return [this](Paper paper) {
    const PdfModuleEntry& module = entry();
    cachesInUse_ = true;
    return module.makeWriter(paper);
  };
}

void PdfModuleLoader::releaseResources() {
  if (entry_ != nullptr && cachesInUse_) {
    entry_->releaseResources();
    cachesInUse_ = false;
  }
}

const PdfModuleEntry& PdfModuleLoader::entry() {
  if (entry_ != nullptr) {
    return *entry_;
  }
  const std::vector<std::filesystem::path> files =
      files_.empty() ? pdfModuleFiles(programFile()) : files_;
  std::filesystem::path found;
  for (const std::filesystem::path& file : files) {
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
      found = file;
      break;
    }
  }
  if (found.empty()) {
    throw std::runtime_error(std::string("no ") + kPdfModuleFile + " beside the program");
  }
  // The file is looked at through a descriptor of its own, and loaded by
  // its name: a folder no one else may write keeps the name on that file.
  PosixFileSystem posix;
  const FileDescriptor held(posix, posix.openAt(AT_FDCWD, found.c_str(), O_RDONLY, 0));
  if (!held.valid()) {
    throw std::runtime_error(found.string() + ": " + std::strerror(errno));
  }
  if (const auto why = pdfModuleRefusal(held.get(), found, programOwner())) {
    throw std::runtime_error(*why);
  }
  // Every symbol bound now, so that a module that does not fit fails here
  // and not in the middle of a sheet; its symbols kept to itself. The
  // module is never closed: cairo's caches and what the writers threw may
  // point into it until the program ends.
  void* module = dlopen(found.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    throw std::runtime_error(dlError());
  }
  using EntryFunction = const PdfModuleEntry* (*)();
  auto* function = reinterpret_cast<EntryFunction>(dlsym(module, kPdfModuleEntryName));
  if (function == nullptr) {
    dlclose(module);
    throw std::runtime_error(found.string() + " has no " + kPdfModuleEntryName);
  }
  const PdfModuleEntry* entry = function();
  if (entry == nullptr || entry->version != kPdfModuleVersion) {
    const int version = entry != nullptr ? entry->version : 0;
    dlclose(module);
    throw std::runtime_error(found.string() + " is version " + std::to_string(version) +
                             ", the program's is " + std::to_string(kPdfModuleVersion));
  }
  entry_ = entry;
  return *entry_;
}

}  // namespace vortell
