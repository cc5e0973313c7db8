#include "desktop/PdfModuleLoader.h"

#include <utility>

#include "desktop/ProgramModule.h"
#include "desktop/cairo/PdfModuleEntry.h"

namespace vortell {

std::vector<std::filesystem::path> pdfModuleFiles(const std::filesystem::path& programFile) {
  return moduleFiles(programFile, kPdfModuleFile);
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
  // Every symbol bound now, so that a module that does not fit fails here
  // and not in the middle of a sheet.
  entry_ = &loadModuleEntry<PdfModuleEntry>(files_, kPdfModuleFile, kPdfModuleEntryName,
                                            ModuleBinding::AtLoad, kPdfModuleVersion);
  return *entry_;
}

}  // namespace vortell
