// PageWriter draws printed pages: pages of one paper size with text in one
// typeface, rectangles, colour samples and pictures of palette colours, and
// gives the finished document's bytes. Coordinates are points (1/72 inch)
// from the page's top-left corner, y growing downward; a text's y is its
// baseline. Only the printable ASCII characters are drawn; any other byte is
// drawn as "?". textWidth() is exactly the width text() covers. The writer
// writes nothing to disk itself. The back end provides it (a PDF writer);
// the program hands a maker of writers to whoever prints.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/Palette.h"

namespace vortell {

enum class Paper : std::uint8_t { A4, Letter };

// The paper's width and height in points.
struct PaperSize {
  double width;
  double height;
};

inline constexpr PaperSize paperSize(Paper paper) {
  // A4 is 210 by 297 mm; US Letter 8.5 by 11 inches.
  return paper == Paper::A4 ? PaperSize{210 / 25.4 * 72, 297 / 25.4 * 72}
                            : PaperSize{8.5 * 72, 11 * 72};
}

enum class FontStyle : std::uint8_t { Regular, Bold };

struct PageFont {
  FontStyle style = FontStyle::Regular;
  double size = 10;  // points
  Rgb color{0, 0, 0};
  friend bool operator==(const PageFont&, const PageFont&) = default;
};

// A colour sample of a group: where it stands, relative to the group.
struct Sample {
  double x = 0;
  double y = 0;  // baseline
  Rgb color{0, 0, 0};
};

// Pixels of colour numbers 0 to 15, row by row.
struct PalettePicture {
  const std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // colour numbers from one row to the next
};

inline constexpr std::string_view kDocumentCreator = "Vortell";
// The document's author in its information: the program that wrote it,
// since the program knows no person's name and gives none away.
inline constexpr std::string_view kDocumentAuthor = "Vortell";

class PageWriter {
 public:
  virtual ~PageWriter() = default;

  virtual void text(double x, double y, const PageFont& font, std::string_view ascii) = 0;
  virtual double textWidth(const PageFont& font, std::string_view ascii) = 0;
  virtual void fillRect(double x, double y, double width, double height, Rgb color) = 0;
  virtual void line(double x1, double y1, double x2, double y2, double lineWidth, Rgb color) = 0;
  // A colour sample: a square of the side from x on, standing on the
  // baseline y, filled in the colour and framed in black.
  virtual void sample(double x, double y, double side, Rgb color) = 0;
  // A group of samples drawn the same way in many places (the samples of
  // every strip of a cutting list): defined once, drawn at any offset.
  // Drawing a group costs about as much as one sample. Returns the group.
  virtual int sampleGroup(std::span<const Sample> samples, double side) = 0;
  // REQUIRES: group was returned by sampleGroup of this writer.
  virtual void drawSampleGroup(int group, double x, double y) = 0;
  // The picture scaled to width by height points, each pixel a square block.
  // REQUIRES: every pixel of the picture is a colour number 0 to 15.
  virtual void picture(double x, double y, double width, double height,
                       const PalettePicture& picture) = 0;

  virtual void nextPage() = 0;
  // The document's title, kept in its information beside its creator,
  // kDocumentCreator, by which the program knows a document it made.
  // Printable ASCII; any other byte becomes "?".
  virtual void setTitle(std::string_view ascii) = 0;
  // The time the document was made, kept in its information as its
  // creation date, in local time; the author is always kDocumentAuthor.
  virtual void setCreated(std::time_t when) = 0;
  // Ends the document and returns its bytes. Throws std::runtime_error when
  // the document could not be made.
  virtual std::string finish() = 0;
};

// Makes a writer for fresh pages of the paper.
using PageWriterMaker = std::function<std::unique_ptr<PageWriter>(Paper)>;

}  // namespace vortell
