// Stand-ins for the PDF module, built as vortell-pdf.so in folders of their
// own, for the program's and the loader's ways with a module that does not
// serve: MODULE_KIND 0 has no entry, 1 is of another version, 2 makes
// writers whose finish() throws std::runtime_error (across the module's
// edge, to be caught in the program).
#include <memory>
#include <stdexcept>
#include <string>

#include "desktop/cairo/PdfModuleEntry.h"

#if MODULE_KIND != 0

namespace {

using namespace vortell;

class FailingWriter final : public PageWriter {
 public:
  void text(double, double, const PageFont&, std::string_view) override {}
  double textWidth(const PageFont&, std::string_view ascii) override {
    return static_cast<double>(ascii.size());
  }
  void fillRect(double, double, double, double, Rgb) override {}
  void line(double, double, double, double, double, Rgb) override {}
  void sample(double, double, double, Rgb) override {}
  int sampleGroup(std::span<const Sample>, double) override { return 0; }
  void drawSampleGroup(int, double, double) override {}
  void picture(double, double, double, double, const PalettePicture&) override {}
  void nextPage() override {}
  void setTitle(std::string_view) override {}
  void setCreated(std::time_t) override {}
  std::string finish() override { throw std::runtime_error("the stand-in writer cannot finish"); }
};

std::unique_ptr<PageWriter> makeFailingWriter(Paper) { return std::make_unique<FailingWriter>(); }

void releaseNothing() {}

}  // namespace

extern "C" __attribute__((visibility("default"))) const vortell::PdfModuleEntry*
vortell_pdf_module_entry() {
  static const vortell::PdfModuleEntry entry{MODULE_KIND == 1 ? 0 : vortell::kPdfModuleVersion,
                                             makeFailingWriter, releaseNothing};
  return &entry;
}

#endif
