// The PDF module's one exported function: cairo's writer for the program.
#include "desktop/cairo/PdfModuleEntry.h"

#include "desktop/cairo/PdfPageWriter.h"

extern "C" __attribute__((visibility("default"))) const vortell::PdfModuleEntry*
vortell_pdf_module_entry() {
  static const vortell::PdfModuleEntry entry{vortell::kPdfModuleVersion, vortell::makePdfPageWriter,
                                             vortell::releasePdfResources};
  return &entry;
}
