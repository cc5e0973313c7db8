/*
 * Draws pages with cairo into a PDF kept in a string in memory. Shapes, pictures and sample groups
 * go to the page at once, while text only collects glyphs per font; nextPage and finish draw them,
 * so text lies over everything else on its page whatever the order of the calls. Fonts and sample
 * groups are kept in State across pages, so each is set up once per document. finish gives up the
 * context and the surface, so it has to be the last call before the destructor.
 */
#include "desktop/cairo/PdfPageWriter.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/TimestampedName.h"

namespace vortell {

namespace {

constexpr const char* kTypeface = "DejaVu Sans";
constexpr int kFirstPrintable = 32;
constexpr int kLastPrintable = 126;

constexpr Rgb kSampleFrame{0, 0, 0};

// The glyph table's character for a byte of text.
unsigned char drawable(char ch) {
  // Made unsigned before the comparison, so that a byte above 127 becomes '?' and not a negative
  // index; each result fits the 128 entries of the tables in FontGlyphs.
  const auto c = static_cast<unsigned char>(ch);
  return c >= kFirstPrintable && c <= kLastPrintable ? c : '?';
}

// cairo's write callback. closure is State::bytes, so that string has to stay alive and in place
// for as long as the surface can still write.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::string*>(closure);
  bytes->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

double component(std::uint8_t value) { return value / 255.0; }

void setColor(cairo_t* cr, Rgb color) {
  cairo_set_source_rgb(cr, component(color.red), component(color.green), component(color.blue));
}

// One font at one size: the glyph and advance of every printable character,
// and the glyphs laid out on the current page, drawn when the page ends.
struct FontGlyphs {
  PageFont font;
  // A reference of its own, given back in the writer's destructor.
  cairo_scaled_font_t* scaled = nullptr;
  // Both tables are indexed by character code. Entries that glyphsOf does not fill stay 0, and an
  // advance of 0 puts the next glyph on the same spot.
  std::array<unsigned long, 128> index{};
  std::array<double, 128> advance{};
  std::vector<cairo_glyph_t> pending;
};

}  // namespace

struct PdfPageWriter::State {
  Paper paper = Paper::A4;
  std::string bytes;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  std::vector<FontGlyphs> fonts;
  struct Group {
    cairo_surface_t* surface;
    // In the group's own coordinates, before drawSampleGroup shifts it.
    cairo_rectangle_t box;
  };
  std::vector<Group> groups;

  // Finds the font's entry or makes it on first use. Adding an entry can move the others in the
  // vector, so a returned reference holds only until the next call with a new font.
  FontGlyphs& glyphsOf(const PageFont& font) {
    for (FontGlyphs& f : fonts) {
      if (f.font == font) {
        return f;
      }
    }
    FontGlyphs f;
    f.font = font;
    // The font is selected on the page's context only to have cairo build the scaled font; save
    // and restore keep that choice from staying on the page.
    cairo_save(cr);
    cairo_select_font_face(
        cr, kTypeface, CAIRO_FONT_SLANT_NORMAL,
        font.style == FontStyle::Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.size);
    // cairo_get_scaled_font lends its pointer, so a reference is taken before the context lets go
    // of the font.
    f.scaled = cairo_scaled_font_reference(cairo_get_scaled_font(cr));
    cairo_restore(cr);
    // The glyph of one character and its box; false when the font has none.
    const auto glyphOf = [&f](std::string_view utf8, unsigned long& index,
                              cairo_text_extents_t& extents) {
      cairo_glyph_t* glyphs = nullptr;
      int count = 0;
      // Null glyphs make cairo allocate the array, freed below in either case. A character that
      // does not come out as exactly one glyph counts as not found.
      const bool found = cairo_scaled_font_text_to_glyphs(
                             f.scaled, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs,
                             &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
                         count == 1;
      if (found) {
        cairo_scaled_font_glyph_extents(f.scaled, glyphs, 1, &extents);
        index = glyphs[0].index;
      }
      cairo_glyph_free(glyphs);
      return found;
    };
    cairo_text_extents_t extents{};
    for (int c = kFirstPrintable; c <= kLastPrintable; ++c) {
      const char ch = static_cast<char>(c);
      const auto i = static_cast<std::size_t>(c);
      if (glyphOf(std::string_view(&ch, 1), f.index[i], extents)) {
        f.advance[i] = extents.x_advance;
      }
    }
    fonts.push_back(std::move(f));
    return fonts.back();
  }

  // One call to cairo per font, with the colour of the font kept in the entry. The lists are
  // emptied so that the next page starts without this page's text.
  void drawPendingText() {
    for (FontGlyphs& f : fonts) {
      if (f.pending.empty()) {
        continue;
      }
      cairo_set_scaled_font(cr, f.scaled);
      setColor(cr, f.font.color);
      cairo_show_glyphs(cr, f.pending.data(), static_cast<int>(f.pending.size()));
      f.pending.clear();
    }
  }
};

PdfPageWriter::PdfPageWriter(Paper paper) : state_(std::make_unique<State>()) {
  state_->paper = paper;
  const PaperSize size = paperSize(paper);
  state_->surface =
      cairo_pdf_surface_create_for_stream(appendBytes, &state_->bytes, size.width, size.height);
  state_->cr = cairo_create(state_->surface);
  // A context made on a surface in error carries that error, so this one check covers both calls.
  if (cairo_status(state_->cr) != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(cairo_status_to_string(cairo_status(state_->cr)));
  }
  cairo_pdf_surface_set_metadata(state_->surface, CAIRO_PDF_METADATA_CREATOR,
                                 std::string(kDocumentCreator).c_str());
  cairo_pdf_surface_set_metadata(state_->surface, CAIRO_PDF_METADATA_AUTHOR,
                                 std::string(kDocumentAuthor).c_str());
}

void PdfPageWriter::setCreated(std::time_t when) {
  // cairo takes "YYYY-MM-DDThh:mm:ss+hh:mm".
  std::string date = timestampedName("%Y-%m-%dT%H:%M:%S", when);
  const std::string zone = timestampedName("%z", when);
  // A zone such as +0130 is split after its third character into +01:30; one that is not five
  // characters long is left off.
  if (zone.size() == 5) {
    date += zone.substr(0, 3) + ":" + zone.substr(3);
  }
  cairo_pdf_surface_set_metadata(state_->surface, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
}

// Replaces characters as text does, so cairo, which expects UTF-8, gets plain ASCII.
void PdfPageWriter::setTitle(std::string_view ascii) {
  std::string title;
  for (const char ch : ascii) {
    title += static_cast<char>(drawable(ch));
  }
  cairo_pdf_surface_set_metadata(state_->surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
}

// After finish the context and surface are null and are skipped. Without finish, destroying the
// surface may still write through appendBytes, which works because state_ is released only after
// this body.
PdfPageWriter::~PdfPageWriter() {
  for (const State::Group& g : state_->groups) {
    cairo_surface_destroy(g.surface);
  }
  for (FontGlyphs& f : state_->fonts) {
    cairo_scaled_font_destroy(f.scaled);
  }
  if (state_->cr != nullptr) {
    cairo_destroy(state_->cr);
  }
  if (state_->surface != nullptr) {
    cairo_surface_destroy(state_->surface);
  }
}

// y is the baseline of the whole run, and x moves on by each glyph's advance. Nothing reaches the
// page before drawPendingText.
void PdfPageWriter::text(double x, double y, const PageFont& font, std::string_view ascii) {
  FontGlyphs& f = state_->glyphsOf(font);
  for (const char ch : ascii) {
    const unsigned char c = drawable(ch);
    f.pending.push_back({f.index[c], x, y});
    x += f.advance[c];
  }
}

// Adds up the same advances as text, with the same '?' replacements, so x plus this width is where
// text would end.
double PdfPageWriter::textWidth(const PageFont& font, std::string_view ascii) {
  const FontGlyphs& f = state_->glyphsOf(font);
  double width = 0;
  for (const char ch : ascii) {
    width += f.advance[drawable(ch)];
  }
  return width;
}

void PdfPageWriter::fillRect(double x, double y, double width, double height, Rgb color) {
  setColor(state_->cr, color);
  cairo_rectangle(state_->cr, x, y, width, height);
  cairo_fill(state_->cr);
}

namespace {

constexpr double kSampleFrameWidth = 0.5;

// The square and its frame, the lower left corner at (x, y).
void drawSample(cairo_t* cr, double x, double y, double side, Rgb color) {
  setColor(cr, color);
  // y grows downwards, so a square with its lower edge at 100 and a side of 10 starts at 90. The
  // path is kept by the fill for the stroke, which is centred on the edge and reaches 0.25 outside
  // it.
  cairo_rectangle(cr, x, y - side, side, side);
  cairo_fill_preserve(cr);
  setColor(cr, kSampleFrame);
  cairo_set_line_width(cr, kSampleFrameWidth);
  cairo_stroke(cr);
}

}  // namespace

void PdfPageWriter::sample(double x, double y, double side, Rgb color) {
  drawSample(state_->cr, x, y, side, color);
}

int PdfPageWriter::sampleGroup(std::span<const Sample> samples, double side) {
  // The group's box, with room for the frames.
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  for (const Sample& sample : samples) {
    left = std::min(left, sample.x);
    top = std::min(top, sample.y - side);
    right = std::max(right, sample.x + side);
    bottom = std::max(bottom, sample.y);
  }
  // The edges start at 0, so the box always holds the group's origin, and the margin of 1 takes in
  // the frames' overhang. One sample at (10, 20) with side 8 gives left 0, top 0, right 18, bottom
  // 20 and so the box {-1, -1, 20, 22}.
  const cairo_rectangle_t box{left - 1, top - 1, right - left + 2, bottom - top + 2};
  cairo_surface_t* group = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &box);
  cairo_t* cr = cairo_create(group);
  for (const Sample& sample : samples) {
    drawSample(cr, sample.x, sample.y, side, sample.color);
  }
  cairo_destroy(cr);
  // The group's number is its place in this list, which only grows, so numbers stay good on later
  // pages.
  state_->groups.push_back({group, box});
  return static_cast<int>(state_->groups.size()) - 1;
}

void PdfPageWriter::drawSampleGroup(int group, double x, double y) {
  // at throws std::out_of_range for a number sampleGroup did not return; a negative one turns into
  // a huge index and is caught too.
  const State::Group& g = state_->groups.at(static_cast<std::size_t>(group));
  cairo_t* cr = state_->cr;
  cairo_save(cr);
  // Puts the group's origin at (x, y); the rectangle below is its box moved by the same amount, so
  // nothing of it is cut off.
  cairo_set_source_surface(cr, g.surface, x, y);
  cairo_rectangle(cr, x + g.box.x, y + g.box.y, g.box.width, g.box.height);
  cairo_fill(cr);
  cairo_restore(cr);
}

void PdfPageWriter::line(double x1, double y1, double x2, double y2, double lineWidth, Rgb color) {
  setColor(state_->cr, color);
  cairo_set_line_width(state_->cr, lineWidth);
  cairo_move_to(state_->cr, x1, y1);
  cairo_line_to(state_->cr, x2, y2);
  cairo_stroke(state_->cr);
}

void PdfPageWriter::picture(double x, double y, double width, double height,
                            const PalettePicture& picture) {
  // An empty picture would make the scale below divide by zero.
  if (picture.width <= 0 || picture.height <= 0) {
    return;
  }
  cairo_surface_t* image =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
  // cairo asks for a flush before its pixels are written directly and for mark_dirty afterwards.
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  for (int row = 0; row < picture.height; ++row) {
    // Rows are found by stride, in bytes, since either side may pad its rows.
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(row) * stride);
    const std::uint8_t* in = picture.pixels + static_cast<std::ptrdiff_t>(row) * picture.stride;
    for (int col = 0; col < picture.width; ++col) {
      // Only the low four bits choose the colour, which keeps the index within 0 to 15.
      const Rgb c = StandardPalette[in[col] & 15U];
      out[col] = (std::uint32_t{c.red} << 16U) | (std::uint32_t{c.green} << 8U) | c.blue;
    }
  }
  cairo_surface_mark_dirty(image);

  cairo_t* cr = state_->cr;
  cairo_save(cr);
  cairo_translate(cr, x, y);
  // From here one unit is one picture pixel: 640 pixels over a width of 320 are drawn at half a
  // unit each.
  cairo_scale(cr, width / picture.width, height / picture.height);
  cairo_set_source_surface(cr, image, 0, 0);
  // The filter belongs to the source pattern, so it can be set only after the source is.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, picture.width, picture.height);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_surface_destroy(image);
}

void PdfPageWriter::nextPage() {
  // Must come before cairo_show_page, or the text would land on the following page.
  state_->drawPendingText();
  cairo_show_page(state_->cr);
}

std::string PdfPageWriter::finish() {
  state_->drawPendingText();
  cairo_show_page(state_->cr);
  cairo_destroy(state_->cr);
  state_->cr = nullptr;
  // Writes the rest of the PDF through appendBytes, so bytes is complete only now. The status is
  // read after this and before the surface is destroyed.
  cairo_surface_finish(state_->surface);
  const cairo_status_t status = cairo_surface_status(state_->surface);
  cairo_surface_destroy(state_->surface);
  state_->surface = nullptr;
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(cairo_status_to_string(status));
  }
  return std::move(state_->bytes);
}

void releasePdfResources() {
  // cairo's font caches hold fontconfig data, so they are dropped before FcFini.
  cairo_debug_reset_static_data();
  FcFini();
}

std::unique_ptr<PageWriter> makePdfPageWriter(Paper paper) {
  return std::make_unique<PdfPageWriter>(paper);
}

}  // namespace vortell
