// PlainPdfPageWriter is a PageWriter in plain C++, for back ends without
// cairo (the web page): a PDF 1.4 file made in memory. Text is set in the
// PDF standard fonts Helvetica and Helvetica-Bold (see StandardFonts.h),
// which the file names but does not embed, character by character from
// their advance widths (no kerning), so textWidth() is what a viewer draws.
// Rectangles, lines and samples are path operators; a group of samples is
// a form, stored once and drawn by reference; a picture is an image of the
// 16 palette colours, four bits a pixel, compressed with the standard
// run-length filter, drawn unsmoothed.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documents/PageWriter.h"
#include "documents/PortableDocument.h"

namespace vortell {

class PlainPdfPageWriter final : public PageWriter {
 public:
  // Starts the first page.
  explicit PlainPdfPageWriter(Paper paper);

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
  // Throws std::runtime_error when a drawing had a coordinate that is not a
  // finite number a PDF reader takes, and when the document is finished
  // already.
  void setTitle(std::string_view ascii) override;
  void setCreated(std::time_t when) override;
  std::string finish() override;

 private:
  // What the drawing so far has set, so that it is set only when it
  // changes; a page, and a form, start with nothing known.
  struct PageState {
    int font = -1;  // FontStyle, or -1 for none yet
    double fontSize = 0;
    std::optional<Rgb> fill;
    std::optional<Rgb> stroke;
    std::optional<double> lineWidth;
  };

  void beginPage();
  void endPage();
  // The drawing operators of the page, or of a group's form.
  void number(std::string& out, double value, int places = 3);
  // Sets the colour of op ("rg" the fill's, "RG" the stroke's) unless
  // current holds it already.
  void setColour(std::string& out, Rgb color, std::optional<Rgb>& current, std::string_view op);
  void setLineWidth(std::string& out, double width, PageState* state);
  void drawSample(std::string& out, double x, double y, double side, Rgb color, PageState* state);

  PaperSize size_;
  PortableDocument document_;
  int pagesObject_ = 0;
  int resourcesObject_ = 0;
  std::vector<int> pages_;
  std::vector<std::string> xObjects_;  // "/Name n 0 R" entries of the resources
  std::vector<std::string> groupNames_;
  int images_ = 0;
  std::string content_;  // the current page's drawing
  PageState state_;
  bool numbersFailed_ = false;
  bool finished_ = false;
  std::string title_;
  std::string created_;  // the creation date as the information gives it
};

std::unique_ptr<PageWriter> makePlainPdfPageWriter(Paper paper);

}  // namespace vortell
