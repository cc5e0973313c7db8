// PdfModuleEntry is what the PDF module (vortell-pdf.so, cairo's writer in a
// library of its own, so that the program maps cairo only when it writes a
// sheet) gives the program that loads it: its one exported function, with C
// linkage, returns the table below. The table's first member is the version
// of this header the module was built with; the loader reads it before
// anything else and uses the rest only when it is kPdfModuleVersion.
// Module and program share the one libstdc++ (both link it as a shared
// library), so what the writers throw is caught in the program.
#pragma once

#include <memory>

#include "documents/PageWriter.h"

namespace vortell {

// Raised whenever the table or the meaning of its members changes.
inline constexpr int kPdfModuleVersion = 3;

struct PdfModuleEntry {
  int version = 0;
  // makePdfPageWriter and releasePdfResources of the module (see
  // PdfPageWriter.h).
  std::unique_ptr<PageWriter> (*makeWriter)(Paper paper) = nullptr;
  void (*releaseResources)() = nullptr;
};

// The name of the exported function, for dlsym.
inline constexpr const char* kPdfModuleEntryName = "vortell_pdf_module_entry";

}  // namespace vortell

// The module's exported function: its table, which lives as long as the module.
extern "C" const vortell::PdfModuleEntry* vortell_pdf_module_entry();
