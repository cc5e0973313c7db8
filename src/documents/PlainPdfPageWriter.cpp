/*
 * Turns each drawing call into PDF operators appended to content_, which endPage() stores as a
 * stream object with its page. The page tree and the resources get their object numbers in the
 * constructor, since pages refer to the tree long before finish() can write either body. state_
 * records what content_ has already set, so the two are always reset together. Groups and pictures
 * become objects at once, and their names gather in xObjects_ for the one resource dictionary all
 * pages share. A number that cannot be written lets drawing go on and makes finish() throw.
 */
#include "documents/PlainPdfPageWriter.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "documents/RunLength.h"
#include "documents/StandardFonts.h"
#include "platform/TimestampedName.h"

namespace vortell {

namespace {

constexpr Rgb kSampleFrame{0, 0, 0};
constexpr double kSampleFrameWidth = 0.5;
constexpr int kColourPlaces = 4;  // enough for every 0 to 255 step to come back whole
// Indexed by the value of FontStyle, which text() also writes as /F0 or /F1, so this order and the
// font entries in finish() must agree with it.
constexpr std::array<const char*, 2> kFontNames = {"Helvetica", "Helvetica-Bold"};

// The character a byte of text is drawn as.
unsigned char drawable(char ch) {
  // The result lies in 32 to 126, so textWidth() can index the width table with it unchecked.
  // Bytes are taken singly: a UTF-8 character of two bytes gives two question marks.
  const auto c = static_cast<unsigned char>(ch);
  return c >= kFirstStandardChar && c <= kLastStandardChar ? c : '?';
}

const StandardFontWidths& widthsOf(FontStyle style) {
  return style == FontStyle::Bold ? kBoldWidths : kRegularWidths;
}

std::string numberText(int n) { return std::to_string(n); }

// The font's dictionary: a standard font, not embedded, with its widths.
std::string fontObject(FontStyle style) {
  std::string body = "<< /Type /Font /Subtype /Type1 /BaseFont /";
  body += kFontNames.at(static_cast<std::size_t>(style));
  body += " /Encoding /WinAnsiEncoding /FirstChar " + numberText(kFirstStandardChar) +
          " /LastChar " + numberText(kLastStandardChar) + " /Widths [";
  // One width for each code from /FirstChar to /LastChar: 126 - 32 + 1 = 95.
  for (const std::uint16_t width : widthsOf(style)) {
    body += ' ';
    body += numberText(width);
  }
  body += " ] >>";
  return body;
}

// The 16 palette colours as an indexed colour space's table.
std::string paletteTable() {
  constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string table = "<";
  // picture() declares 15 as the highest index, so the table must give 16 * 3 bytes, 96 hex
  // digits. The high half of a byte comes first: 165 is written A5.
  for (const Rgb& c : StandardPalette) {
    for (const std::uint8_t v : {c.red, c.green, c.blue}) {
      table += kHex[v >> 4U];
      table += kHex[v & 15U];
    }
  }
  table += ">";
  return table;
}

}  // namespace

PlainPdfPageWriter::PlainPdfPageWriter(Paper paper) : size_(paperSize(paper)) {
  pagesObject_ = document_.reserve();
  resourcesObject_ = document_.reserve();
  beginPage();
}

// Writes 0 for a value appendPdfNumber() refuses, so the operator keeps its count of operands, and
// leaves the failure for finish() to report.
void PlainPdfPageWriter::number(std::string& out, double value, int places) {
  if (!appendPdfNumber(out, value, places)) {
    numbersFailed_ = true;
    out += '0';
  }
}

void PlainPdfPageWriter::beginPage() {
  // Coordinates from the top-left corner, y growing downward, as the
  // caller's.
  content_ = "1 0 0 -1 0 ";
  // The height as the matrix's last entry moves the flipped axis to the top edge: on a page 800
  // high, a caller's y of 100 lands 800 - 100 = 700 above the bottom.
  number(content_, size_.height);
  content_ += " cm\n";
  // PDF starts each page with its initial graphics state, so nothing set on the page before may
  // count as known.
  state_ = PageState{};
}

void PlainPdfPageWriter::endPage() {
  const int contents = document_.add(pdfStream("", content_));
  content_.clear();
  // /MediaBox and /Resources are left out because a page inherits them from the page tree, where
  // finish() writes them.
  pages_.push_back(document_.add("<< /Type /Page /Parent " + numberText(pagesObject_) +
                                 " 0 R /Contents " + numberText(contents) + " 0 R >>"));
}

// An empty current equals no colour, so the first use always writes one. REQUIRES: current belongs
// to the state that describes out; otherwise a needed operator could be left out.
void PlainPdfPageWriter::setColour(std::string& out, Rgb color, std::optional<Rgb>& current,
                                   std::string_view op) {
  if (current == color) {
    return;
  }
  for (const std::uint8_t v : {color.red, color.green, color.blue}) {
    // For example 128 / 255 is written 0.502, and 0.502 * 255 = 128.01 rounds back to 128.
    number(out, v / 255.0, kColourPlaces);
    out += ' ';
  }
  out += op;
  out += '\n';
  current = color;
}

void PlainPdfPageWriter::setLineWidth(std::string& out, double width, PageState* state) {
  if (state->lineWidth == width) {
    return;
  }
  number(out, width);
  out += " w\n";
  state->lineWidth = width;
}

void PlainPdfPageWriter::text(double x, double y, const PageFont& font, std::string_view ascii) {
  if (ascii.empty()) {
    return;
  }
  // Glyphs are painted with the fill colour, so text shares state_.fill with fillRect() and the
  // samples.
  setColour(content_, font.color, state_.fill, "rg");
  content_ += "BT ";
  // The font is part of the page's state: set again only when it changes.
  const int style = static_cast<int>(font.style);
  if (state_.font != style || state_.fontSize != font.size) {
    content_ += "/F" + numberText(style) + ' ';
    number(content_, font.size);
    content_ += " Tf ";
    state_.font = style;
    state_.fontSize = font.size;
  }
  // The text matrix turns the glyphs upright again on the flipped page.
  content_ += "1 0 0 -1 ";
  // The text matrix applies before the page's own, so x and y are the start of the baseline in the
  // caller's coordinates.
  number(content_, x);
  content_ += ' ';
  number(content_, y);
  content_ += " Tm ";
  std::string drawn;
  drawn.reserve(ascii.size());
  for (const char ch : ascii) {
    drawn += static_cast<char>(drawable(ch));
  }
  // The same substitution as in textWidth(), so what is drawn is what was measured; the escapes
  // added here do not count as characters.
  appendPdfString(content_, drawn);
  content_ += " Tj ET\n";
}

void PlainPdfPageWriter::setTitle(std::string_view ascii) {
  title_.clear();
  for (const char ch : ascii) {
    title_ += static_cast<char>(drawable(ch));
  }
}

void PlainPdfPageWriter::setCreated(std::time_t when) {
  // "D:YYYYMMDDHHmmSS+HH'mm'": the offset of the local time written as
  // the PDF's dates write it.
  const std::string zone = timestampedName("%z", when);
  created_ = timestampedName("D:%Y%m%d%H%M%S", when);
  // An offset of "+0200" becomes "+02'00'". If the platform gives anything but a sign and four
  // digits' length, the date goes without an offset.
  if (zone.size() == 5) {
    created_ += zone.substr(0, 3) + "'" + zone.substr(3) + "'";
  }
}

// Adds whole thousandths and scales once at the end: widths summing to 2500 at size 12 give 2500 *
// 12 / 1000 = 30.
double PlainPdfPageWriter::textWidth(const PageFont& font, std::string_view ascii) {
  const StandardFontWidths& widths = widthsOf(font.style);
  long thousandths = 0;
  for (const char ch : ascii) {
    thousandths += widths[drawable(ch) - kFirstStandardChar];
  }
  return static_cast<double>(thousandths) * font.size / 1000;
}

// The page is flipped, so a positive height runs downward and x, y is the top-left corner.
void PlainPdfPageWriter::fillRect(double x, double y, double width, double height, Rgb color) {
  setColour(content_, color, state_.fill, "rg");
  for (const double v : {x, y, width, height}) {
    number(content_, v);
    content_ += ' ';
  }
  content_ += "re f\n";
}

void PlainPdfPageWriter::line(double x1, double y1, double x2, double y2, double lineWidth,
                              Rgb color) {
  setColour(content_, color, state_.stroke, "RG");
  setLineWidth(content_, lineWidth, &state_);
  number(content_, x1);
  content_ += ' ';
  number(content_, y1);
  content_ += " m ";
  number(content_, x2);
  content_ += ' ';
  number(content_, y2);
  content_ += " l S\n";
}

// Works on a page or on a form, as long as out and state belong together.
void PlainPdfPageWriter::drawSample(std::string& out, double x, double y, double side, Rgb color,
                                    PageState* state) {
  setColour(out, color, state->fill, "rg");
  setColour(out, kSampleFrame, state->stroke, "RG");
  setLineWidth(out, kSampleFrameWidth, state);
  // Here y is the bottom edge: with y 100 and side 8 the square spans 92 to 100. The frame is
  // centred on the edge and reaches 0.25 beyond it.
  for (const double v : {x, y - side, side, side}) {
    number(out, v);
    out += ' ';
  }
  out += "re B\n";
}

void PlainPdfPageWriter::sample(double x, double y, double side, Rgb color) {
  drawSample(content_, x, y, side, color, &state_);
}

// Stores the group without drawing it and returns the index drawSampleGroup() takes. The samples'
// positions are relative to the point given there.
int PlainPdfPageWriter::sampleGroup(std::span<const Sample> samples, double side) {
  // The group's box, with room for the frames; the form starts from the
  // state of wherever it is drawn, so it sets all it uses.
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  std::string form;
  PageState state;
  for (const Sample& s : samples) {
    // The box starts at the origin and so always includes it. One sample at (20, 10) with side 8
    // gives 0 to 28 across and 0 to 10 down, written as -1 -1 29 11 with the margin.
    left = std::min(left, s.x);
    top = std::min(top, s.y - side);
    right = std::max(right, s.x + side);
    bottom = std::max(bottom, s.y);
    drawSample(form, s.x, s.y, side, s.color, &state);
  }
  std::string entries = "/Type /XObject /Subtype /Form /BBox [";
  for (const double v : {left - 1, top - 1, right + 1, bottom + 1}) {
    number(entries, v);
    entries += ' ';
  }
  entries += "] /Resources << >>";
  const int object = document_.add(pdfStream(entries, form));
  // The name is made before the push, so its number equals the index returned: the first group is
  // /G0 at index 0.
  const std::string name = "/G" + numberText(static_cast<int>(groupNames_.size()));
  xObjects_.push_back(name + ' ' + numberText(object) + " 0 R");
  groupNames_.push_back(name);
  return static_cast<int>(groupNames_.size()) - 1;
}

void PlainPdfPageWriter::drawSampleGroup(int group, double x, double y) {
  // An index sampleGroup() did not return throws std::out_of_range here, before anything is
  // written to the page.
  const std::string& name = groupNames_.at(static_cast<std::size_t>(group));
  // q and Q confine the shift and whatever the form sets, so state_ still holds for the operators
  // that follow.
  content_ += "q 1 0 0 1 ";
  number(content_, x);
  content_ += ' ';
  number(content_, y);
  content_ += " cm " + name + " Do Q\n";
}

void PlainPdfPageWriter::picture(double x, double y, double width, double height,
                                 const PalettePicture& picture) {
  if (picture.width <= 0 || picture.height <= 0) {
    return;
  }
  // Two pixels a byte, the left one in the high half; every row starts on a
  // byte of its own.
  const auto rowBytes = static_cast<std::size_t>(picture.width + 1) / 2;
  // A row of 5 pixels takes (5 + 1) / 2 = 3 bytes, its last half byte staying 0. The bytes must
  // start at zero because the loop ORs each pixel in.
  std::vector<std::uint8_t> packed(rowBytes * static_cast<std::size_t>(picture.height));
  for (int row = 0; row < picture.height; ++row) {
    // Source rows lie stride apart, packed rows rowBytes apart.
    const std::uint8_t* in = picture.pixels + static_cast<std::ptrdiff_t>(row) * picture.stride;
    std::uint8_t* out = packed.data() + static_cast<std::size_t>(row) * rowBytes;
    for (int col = 0; col < picture.width; ++col) {
      // Keeping four bits holds the index within the palette and stops a larger value from
      // spilling into the neighbouring pixel.
      const auto colour = static_cast<std::uint8_t>(in[col] & 15U);
      // Colours 3 and 10 side by side give 0x30 | 0x0A = 0x3A.
      out[col / 2] |= col % 2 == 0 ? static_cast<std::uint8_t>(colour << 4U) : colour;
    }
  }
  const std::string entries = "/Type /XObject /Subtype /Image /Width " + numberText(picture.width) +
                              " /Height " + numberText(picture.height) +
                              " /ColorSpace [/Indexed /DeviceRGB 15 " + paletteTable() +
                              "] /BitsPerComponent 4 /Filter /RunLengthDecode";
  const int object = document_.add(pdfStream(entries, runLengthEncoded(packed)));
  // Each call stores an image of its own, even for a picture drawn before.
  const std::string name = "/I" + numberText(images_++);
  xObjects_.push_back(name + ' ' + numberText(object) + " 0 R");

  // The image's first row at the top: its unit square flipped into place.
  content_ += "q ";
  // An image's first row lies at 1 in its unit square. With y 50 and height 20 that edge maps to 1
  // * -20 + 70 = 50, and the bottom edge, 0, to 70.
  number(content_, width);
  content_ += " 0 0 ";
  number(content_, -height);
  content_ += ' ';
  number(content_, x);
  content_ += ' ';
  number(content_, y + height);
  content_ += " cm " + name + " Do Q\n";
}

void PlainPdfPageWriter::nextPage() {
  endPage();
  beginPage();
}

std::string PlainPdfPageWriter::finish() {
  if (finished_) {
    throw std::runtime_error("the PDF document is finished already");
  }
  // Set before anything can throw, so a finish() that failed cannot run again and add the last
  // page twice.
  finished_ = true;
  // Stores the page in progress even when nothing was drawn on it, so a document has at least one
  // page.
  endPage();
  if (numbersFailed_) {
    throw std::runtime_error("a drawing on the sheet has a position that is not a number");
  }
  const int regular = document_.add(fontObject(FontStyle::Regular));
  const int bold = document_.add(fontObject(FontStyle::Bold));
  std::string resources = "<< /ProcSet [/PDF /Text /ImageI] /Font << /F0 " + numberText(regular) +
                          " 0 R /F1 " + numberText(bold) + " 0 R >> /XObject <<";
  for (const std::string& entry : xObjects_) {
    resources += ' ';
    resources += entry;
  }
  resources += " >> >>";
  // Written only now, when every group and picture has its entry.
  document_.set(resourcesObject_, std::move(resources));

  std::string pages = "<< /Type /Pages /Kids [";
  for (const int page : pages_) {
    pages += ' ' + numberText(page) + " 0 R";
  }
  pages += " ] /Count " + numberText(static_cast<int>(pages_.size())) + " /MediaBox [0 0 ";
  number(pages, size_.width);
  pages += ' ';
  number(pages, size_.height);
  pages += "] /Resources " + numberText(resourcesObject_) + " 0 R >>";
  document_.set(pagesObject_, std::move(pages));

  const int catalog =
      document_.add("<< /Type /Catalog /Pages " + numberText(pagesObject_) + " 0 R >>");
  std::string info = "<< /Creator ";
  appendPdfString(info, kDocumentCreator);
  info += " /Author ";
  appendPdfString(info, kDocumentAuthor);
  if (!created_.empty()) {
    info += " /CreationDate ";
    appendPdfString(info, created_);
  }
  if (!title_.empty()) {
    info += " /Title ";
    appendPdfString(info, title_);
  }
  info += " >>";
  // The information object is added while the arguments are evaluated, before the document's
  // finish() runs, so the file includes it.
  return document_.finish(catalog, document_.add(std::move(info)));
}

std::unique_ptr<PageWriter> makePlainPdfPageWriter(Paper paper) {
  return std::make_unique<PlainPdfPageWriter>(paper);
}

}  // namespace vortell
