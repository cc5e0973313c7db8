// PdfDocument builds a printable PDF in memory with cairo: pages of one
// paper size, text in the DejaVu Sans typeface (Debian's fonts-dejavu-core),
// filled and outlined rectangles, and pictures of palette colours shown
// with square, unsmoothed pixels. Coordinates are points (1/72 inch) from
// the page's top-left corner, y growing downward; a text's y is its
// baseline. finish() ends the last page and returns the file's bytes; the
// document writes nothing to disk itself.
//
// Text is laid out glyph by glyph from the font's advances (no kerning), so
// textWidth() is exactly the width text() covers. Only the printable ASCII
// characters are drawn; any other byte is drawn as "?".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Palette.h"

namespace vortell {

enum class Paper : std::uint8_t { A4, Letter };

enum class FontStyle : std::uint8_t { Regular, Bold };

struct PdfFont {
  FontStyle style = FontStyle::Regular;
  double size = 10;  // points
  Rgb color{0, 0, 0};
  friend bool operator==(const PdfFont&, const PdfFont&) = default;
};

// Pixels of colour numbers 0 to 15, row by row.
struct PalettePicture {
  const std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // colour numbers from one row to the next
};

class PdfDocument {
 public:
  // Starts the first page. Throws std::runtime_error when cairo cannot.
  explicit PdfDocument(Paper paper);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  double pageWidth() const;
  double pageHeight() const;

  void text(double x, double y, const PdfFont& font, std::string_view ascii);
  double textWidth(const PdfFont& font, std::string_view ascii);
  void fillRect(double x, double y, double width, double height, Rgb color);
  void strokeRect(double x, double y, double width, double height, double lineWidth, Rgb color);
  // A colour sample: a square of the side from x on, standing on the
  // baseline y as the typeface sets its squares, filled in the colour and
  // framed in black. Drawn as two glyphs of the
  // typeface, which costs far less in a PDF than a filled and framed
  // rectangle.
  void sample(double x, double y, double side, Rgb color);
  void line(double x1, double y1, double x2, double y2, double lineWidth, Rgb color);
  // The picture scaled to width by height points, each pixel a square block.
  // REQUIRES: every pixel of the picture is a colour number 0 to 15.
  void picture(double x, double y, double width, double height, const PalettePicture& picture);

  void nextPage();
  // Ends the document. Throws std::runtime_error when cairo failed.
  std::string finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The paper's width and height in points.
struct PaperSize {
  double width;
  double height;
};
PaperSize paperSize(Paper paper);

}  // namespace vortell
