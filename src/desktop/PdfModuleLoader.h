// PdfModuleLoader gives the desktop program cairo's PDF writer without
// mapping cairo and its libraries at every start: the writer lives in the
// PDF module (see PdfModuleEntry.h), which is loaded the first time a writer
// is made and stays loaded until the program ends. It is found and trusted
// as every module of the program is (see ProgramModule). A module that is
// missing, not to be trusted, or refuses to load (not a library, no entry,
// another version) makes the maker throw std::runtime_error saying why, so
// that the sheet fails as it does when its writer fails; the next maker
// call tries again.
#pragma once

#include <filesystem>
#include <vector>

#include "documents/PageWriter.h"

namespace vortell {

struct PdfModuleEntry;

class PdfModuleLoader {
 public:
  // The module beside the running program.
  PdfModuleLoader() = default;
  // The module as the first of files that exists (tests load theirs so).
  // REQUIRES: every file is an absolute path.
  explicit PdfModuleLoader(std::vector<std::filesystem::path> files);
  // Gives back the module's resources (releaseResources()).
  ~PdfModuleLoader();
  PdfModuleLoader(const PdfModuleLoader&) = delete;
  PdfModuleLoader& operator=(const PdfModuleLoader&) = delete;

  // Makes the module's writers, loading the module at its first call.
  // REQUIRES: the loader outlives the maker and the writers it makes.
  PageWriterMaker maker();

  bool loaded() const { return entry_ != nullptr; }

  // What the module's writers left in cairo's and the font library's caches
  // is given back, if a writer was made since the last time; nothing is done
  // otherwise (the module may not even be loaded). A later writer starts the
  // caches afresh. REQUIRES: no writer of the module is alive.
  void releaseResources();

 private:
  const PdfModuleEntry& entry();

  std::vector<std::filesystem::path> files_;  // empty: beside the program
  const PdfModuleEntry* entry_ = nullptr;
  bool cachesInUse_ = false;  // a writer was made since the last release
};

// The file name of the module.
inline constexpr const char* kPdfModuleFile = "vortell-pdf.so";

// The places of the module for the program at programFile: beside it, and
// in ../lib/vortell from its folder. REQUIRES: programFile is absolute.
std::vector<std::filesystem::path> pdfModuleFiles(const std::filesystem::path& programFile);

}  // namespace vortell
