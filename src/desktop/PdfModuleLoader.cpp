#include "desktop/PdfModuleLoader.h"

#include <dlfcn.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "desktop/cairo/PdfModuleEntry.h"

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

std::string dlError() {
  const char* why = dlerror();
  return why != nullptr ? why : "unknown failure";
}

}  // namespace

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
