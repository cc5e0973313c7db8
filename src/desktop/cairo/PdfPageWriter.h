// PdfPageWriter is the PageWriter of the desktop: a PDF made in memory
// with cairo, text in the DejaVu Sans typeface (Debian's fonts-dejavu-core),
// laid out glyph by glyph from the font's advances (no kerning). A group of
// colour samples is stored once in the file (a form) and each drawing of it
// refers to it; pictures keep their pixels square and unsmoothed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "documents/PageWriter.h"

namespace vortell {

class PdfPageWriter final : public PageWriter {
 public:
  // Starts the first page. Throws std::runtime_error when cairo cannot.
  explicit PdfPageWriter(Paper paper);
  ~PdfPageWriter() override;
  PdfPageWriter(const PdfPageWriter&) = delete;
  PdfPageWriter& operator=(const PdfPageWriter&) = delete;

  void text(double x, double y, const PageFont& font, std::string_view ascii) override;
  double textWidth(const PageFont& font, std::string_view ascii) override;
  void fillRect(double x, double y, double width, double height, Rgb color) override;
  void line(double x1, double y1, double x2, double y2, double lineWidth, Rgb color) override;
  void sample(double x, double y, double side, Rgb color) override;
  int sampleGroup(std::span<const Sample> samples, double side) override;
  void drawSampleGroup(int group, double x, double y) override;
  void picture(double x, double y, double width, double height,
               const PalettePicture& picture) override;
  void nextPage() override;
  void setTitle(std::string_view ascii) override;
  void setCreated(std::time_t when) override;
  std::string finish() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

std::unique_ptr<PageWriter> makePdfPageWriter(Paper paper);

// Gives back what cairo and the font library keep between documents (font
// caches, the font configuration), so that a leak check at the program's
// end finds nothing. REQUIRES: no PdfPageWriter is alive; a later writer
// starts the caches afresh.
void releasePdfResources();

}  // namespace vortell
