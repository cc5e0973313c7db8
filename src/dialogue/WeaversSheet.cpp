/*
 * Lays out the weaver's sheet by running the same composition twice, first against no output to
 * learn the page count, then against a real writer that prints "Page x of y" on each page.
 * SheetPages holds the shared state, the current page and the height reached on it, and the
 * section functions claim rows from it from top to bottom. The page breaks of the two passes agree
 * only while the heights claimed do not depend on whether the pass draws. The facts go from the
 * design and plan through the cutting list into text, tables, the picture and the strip entries.
 */
#include "dialogue/WeaversSheet.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plan/CuttingList.h"
#include "plan/SheetText.h"
#include "plan/Summary.h"
#include "platform/Palette.h"

namespace vortell {

namespace {

// Heights run down the page. The header text stands at 30 with its rule at 36, and rows fill the
// space from kContentTop to kBottom above the page's lower edge.
constexpr double kMargin = 42;
constexpr double kHeaderBaseline = 30;
constexpr double kContentTop = 58;
constexpr double kBottom = 36;  // margin below the last row

constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kGrey{90, 90, 90};
constexpr Rgb kRule{150, 150, 150};

const PageFont kHeaderFont{FontStyle::Regular, 8.5, kGrey};
const PageFont kTitleFont{FontStyle::Bold, 20, kInk};
const PageFont kHeadingFont{FontStyle::Bold, 13, kInk};
const PageFont kBodyFont{FontStyle::Regular, 10.5, kInk};
const PageFont kStripFont{FontStyle::Bold, 11, kInk};
const PageFont kCellNameFont{FontStyle::Bold, 9, kInk};
const PageFont kCellFont{FontStyle::Regular, 9, kInk};
const PageFont kMarkFont{FontStyle::Regular, 8.5, kGrey};

constexpr double kBodyLeading = 14.5;
constexpr double kStripColumn = 78;
// With the strip column of 78, three cells of 142 take 504 of the 528 between the margins of a
// page 612 wide. Widening either column can cost a whole cell per row.
constexpr double kCellWidth = 142;
constexpr double kCellLeading = 11;
constexpr double kSwatch = 8;
// The most segments a strip's entry lists one by one; a design of more gets
// the list of many segments, with a mark every kMarkInterval segments.
constexpr int kMostSegmentsInFull = 12;
constexpr int kMarkInterval = 10;

std::string inches(float value) { return sheetNumber(value) + " in"; }
// Converted lengths to a tenth of a millimetre, yards and metres to the
// millimetre.
constexpr int kCentimetreDecimals = 2;
constexpr int kLongDecimals = 3;
std::string centimetres(float value) {
  return sheetNumber(inchesToCentimetres(value), kCentimetreDecimals) + " cm";
}
std::string yards(float value) { return sheetNumber(inchesToYards(value), kLongDecimals); }
std::string metres(float value) { return sheetNumber(inchesToMetres(value), kLongDecimals); }

// The screen's text of a number: the printed form without its blanks.
std::string shown(float value) { return sheetNumber(value); }

// The page writer: places rows from the top of the content area down and
// begins a new page when a row does not fit. In the measuring pass it only
// counts pages; in the drawing pass it draws, knowing the page count.
class SheetPages {
 public:
  // A null pdf selects the measuring pass, in which pageCount is not used. The header of the first
  // page is drawn here, so the writer must be ready to draw by now.
  SheetPages(PageWriter* pdf, PageWriter& measure, Paper paper, std::string designLine,
             int pageCount)
      : pdf_(pdf),
        measure_(measure),
        size_(paperSize(paper)),
        designLine_(std::move(designLine)),
        pageCount_(pageCount) {
    beginPage();
  }

  bool drawing() const { return pdf_ != nullptr; }
  // REQUIRES: drawing(). In the measuring pass there is no writer behind the reference, so callers
  // test first.
  PageWriter& pdf() { return *pdf_; }
  int page() const { return page_; }
  double y() const { return y_; }
  double right() const { return size_.width - kMargin; }
  double bottom() const { return size_.height - kBottom; }
  double room() const { return bottom() - y_; }

  // Makes room for a row of the height, on a new page when it does not fit
  // here; returns the row's top.
  double take(double height) {
    // The second condition lets a row taller than the page stand at the top of an empty one
    // instead of leaving a blank page before it. On a page 792 high bottom() is 756, so a row of
    // 40 at 720 would reach 760 and moves to 58 on the next page.
    if (y_ + height > bottom() && y_ > kContentTop) {
      // The writer has to turn its page before beginPage draws, or the new header would land on
      // the old page. The count goes up in both passes, since it is the measuring pass's result.
      if (drawing()) {
        pdf_->nextPage();
      }
      ++page_;
      beginPage();
    }
    const double top = y_;
    y_ += height;
    return top;
  }
  // Space alone does not turn the page. It stops at the bottom, and the next row taken there
  // begins the new page.
  void skip(double height) { y_ = std::min(y_ + height, bottom()); }
  // Ends the page unless nothing stands on it yet.
  void newPage() {
    if (y_ > kContentTop) {
      // Asks for one more than the room left, which forces the break in take. From 700 with the
      // bottom at 756 it takes 57 and reaches 757. The height asked for is then given back, so
      // that the new page starts empty.
      take(bottom() - y_ + 1);
      y_ = kContentTop;
    }
  }

  void text(double x, double baseline, const PageFont& font, std::string_view s) {
    if (drawing()) {
      pdf_->text(x, baseline, font, s);
    }
  }
  // Measured through measure_ and not pdf_, because wrapping and alignment need widths in the
  // measuring pass too. Both writers must give the same widths, or lines would break differently
  // in the two passes.
  double width(const PageFont& font, std::string_view s) { return measure_.textWidth(font, s); }
  void fill(double x, double y, double w, double h, Rgb color) {
    if (drawing()) {
      pdf_->fillRect(x, y, w, h, color);
    }
  }
  // A colour sample standing on the baseline.
  void swatch(double x, double baseline, std::uint8_t color) {
    if (drawing()) {
      // The mask keeps the index within 0 to 15.
      pdf_->sample(x, baseline, kSwatch, StandardPalette[color & 15U]);
    }
  }

  // A paragraph wrapped at the right margin, one row per line.
  void paragraph(const PageFont& font, std::string_view s, double indent = 0) {
    // The usable width between the margins less the indent: 528 on a page 612 wide with no indent.
    const double limit = right() - kMargin - indent;
    std::size_t at = 0;
    while (at < s.size()) {
      std::size_t end = s.size();
      if (width(font, s.substr(at)) > limit) {
        // The longest run of whole words that fits.
        std::size_t fit = at;
        // Tries each blank in turn as the end of the line and keeps the last one whose text still
        // fits. Widths are taken from the line's start, so the loop can stop at the first that is
        // too wide.
        for (std::size_t space = s.find(' ', at); space != std::string_view::npos;
             space = s.find(' ', space + 1)) {
          if (width(font, s.substr(at, space - at)) > limit) {
            break;
          }
          fit = space;
        }
        // When no blank gives a line that fits, fit is still at the start. Taking all the rest
        // then keeps the outer loop moving forward.
        end = fit > at ? fit : s.size();
      }
      const double top = take(font.size * 1.4);
      text(kMargin + indent, top + font.size, font, s.substr(at, end - at));
      at = end;
      // The blank at the break belongs to neither line. Left in place, it would indent the next
      // one.
      while (at < s.size() && s[at] == ' ') {
        ++at;
      }
    }
  }

 private:
  void beginPage() {
    // The height is reset before the test for drawing, because the measuring pass needs it for its
    // page breaks as well.
    y_ = kContentTop;
    if (!drawing()) {
      return;
    }
    pdf_->text(kMargin, kHeaderBaseline, kHeaderFont, designLine_);
    const std::string number =
        "Page " + std::to_string(page_) + " of " + std::to_string(pageCount_);
    // Starting at the right margin less the text's own width makes the number end at the margin,
    // whatever its digits.
    pdf_->text(right() - pdf_->textWidth(kHeaderFont, number), kHeaderBaseline, kHeaderFont,
               number);
    pdf_->line(kMargin, kHeaderBaseline + 6, right(), kHeaderBaseline + 6, 0.5, kRule);
  }

  PageWriter* pdf_;
  PageWriter& measure_;  // font metrics
  PaperSize size_;
  std::string designLine_;
  int pageCount_;
  int page_ = 1;
  double y_ = kContentTop;
};

// Holds references only, so the design, plan, list and picture must outlive both passes.
// weaversSheet keeps them alive until the sheet is finished.
struct SheetFacts {
  const RugDesign& design;
  const StripPlan& plan;
  const CuttingList& list;
  const Framebuffer& picture;
};

std::string designLine(const RugDesign& design, const StripPlan& plan) {
  return "Vortell: rug " + shown(design.length) + " by " + shown(design.width) + " in, " +
         shown(design.picksPerInch) + " picks/in, " + shown(design.segmentCount) +
         " segments, increment " + shown(design.increment) + " %, " + shown(plan.stripCount) +
         " strips";
}

// Uses 6 of space and a row of 20.8, in all 26.8. pictureSection works out the same sum to keep
// its heading with the picture, so change both together.
void heading(SheetPages& pages, std::string_view title) {
  pages.skip(6);
  const double top = pages.take(kHeadingFont.size * 1.6);
  pages.text(kMargin, top + kHeadingFont.size, kHeadingFont, title);
}

void designSection(SheetPages& pages, const SheetFacts& f) {
  const RugDesign& d = f.design;
  heading(pages, "The design");
  pages.paragraph(kBodyFont, "Rug: " + inches(d.length) + " long by " + inches(d.width) +
                                 " wide (" + centimetres(d.length) + " by " + centimetres(d.width) +
                                 "), " + shown(d.picksPerInch) + " picks per inch");
  pages.paragraph(kBodyFont, "Strips: " + inches(d.stripWidth) + " wide (" +
                                 centimetres(d.stripWidth) + "); the first is " + shown(d.ratio) +
                                 " times the rug width, " + inches(f.plan.firstStripLength) + " (" +
                                 centimetres(f.plan.firstStripLength) + ")");
  if (d.increment > 0) {
    pages.paragraph(kBodyFont, "Vortell = " + shown(d.increment) +
                                   ": each strip is longer than the one before by " +
                                   shown(d.increment) + " % of the first strip");
  } else if (d.increment < 0) {
    pages.paragraph(kBodyFont, "No Vortell requested; the increment " + shown(d.increment) +
                                   " % makes each strip shorter than the one before");
  } else {
    pages.paragraph(kBodyFont, "No Vortell requested: every strip has the same length");
  }
  std::string segments = shown(d.segmentCount) + " colour segments in each strip, in percent:";
  // Segments are numbered from 1 here and throughout the cutting list's arrays, so k is the index
  // as it stands. The name is looked up by paletteColors, while the number in brackets comes from
  // colors.
  for (int k = 1; k <= f.list.segmentCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    segments += (k > 1 ? ", " : " ") + shown(f.list.sizes[i]) + " " +
                std::string(StandardPaletteNames[f.list.paletteColors[i]]) + " (" +
                shown(f.list.colors[i]) + ")";
  }
  pages.paragraph(kBodyFont, segments);
}

void requirementsSection(SheetPages& pages, const SheetFacts& f) {
  const RugDesign& d = f.design;
  const StripPlan& p = f.plan;
  // The banner is as wide as the last strip is long. The same reduced value goes into every line
  // below, so the inches, yards, centimetres and metres describe one width.
  const float bannerWidth = hundredthsDown(p.lastStripLength);
  heading(pages, "Fabric requirements");
  pages.paragraph(kBodyFont, "Fabric requirements: " + shown(p.stripCount) + " strips, " +
                                 shown(hundredthsDown(p.firstStripLength)) + " to " +
                                 shown(hundredthsDown(p.lastStripLength)) + " inches long");
  pages.paragraph(kBodyFont, "If each strip is " + shown(d.stripWidth) +
                                 " inches wide, banner should be:  Length = " +
                                 shown(p.bannerLength) + "  Width = " + shown(bannerWidth));
  pages.paragraph(kBodyFont, "Banner: " + inches(p.bannerLength) + " by " + inches(bannerWidth) +
                                 " = " + yards(p.bannerLength) + " by " + yards(bannerWidth) +
                                 " yd = " + centimetres(p.bannerLength) + " by " +
                                 centimetres(bannerWidth) + " = " + metres(p.bannerLength) +
                                 " by " + metres(bannerWidth) + " m");
}

void colorSection(SheetPages& pages, const SheetFacts& f) {
  heading(pages, "Fabric per colour");
  pages.paragraph(kMarkFont,
                  "The length of each colour over all strips, and its area at the "
                  "strip width of " +
                      inches(f.design.stripWidth) + ".");
  const double l = kMargin;
  // These are the right edges of the columns, not the left: each cell is drawn its own width to
  // the left of its edge, which lines the numbers up on the right. The titles and the cells built
  // below must keep this order.
  const std::array<double, 7> columns{l + 118, l + 178, l + 234, l + 302,
                                      l + 360, l + 420, l + 480};
  const std::array<const char*, 7> titles{"inches", "yards", "cm",  "metres",
                                          "sq in",  "sq yd", "sq m"};
  // A negative color means a row without a sample, as for the titles and the total. The name keeps
  // its indent either way, so the names stay in one column.
  const auto row = [&](const PageFont& font, std::string_view name, int color,
                       const std::array<std::string, 7>& cells) {
    const double top = pages.take(kBodyLeading);
    const double baseline = top + 10.5;
    if (color >= 0) {
      pages.swatch(l, baseline, static_cast<std::uint8_t>(color));
    }
    pages.text(l + 14, baseline, font, name);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      pages.text(columns[i] - pages.width(font, cells[i]), baseline, font, cells[i]);
    }
  };
  std::array<std::string, 7> head;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    head[i] = titles[i];
  }
  row(kCellNameFont, "colour", -1, head);
  const auto cells = [](float length, float area) {
    return std::array<std::string, 7>{
        sheetNumber(length),
        yards(length),
        sheetNumber(inchesToCentimetres(length), kCentimetreDecimals),
        metres(length),
        sheetNumber(area),
        sheetNumber(squareInchesToSquareYards(area), kLongDecimals),
        sheetNumber(squareInchesToSquareMetres(area), kLongDecimals),
    };
  };
  // Marks colours and not segments, so a colour used by several segments gets one row. Segments
  // coloured 4, 1 and 4 give the rows 1 and 4, in palette order.
  std::array<bool, kPaletteColors> used{};
  for (int k = 1; k <= f.list.segmentCount; ++k) {
    used[f.list.paletteColors[static_cast<std::size_t>(k)]] = true;
  }
  for (int c = 0; c < kPaletteColors; ++c) {
    const auto i = static_cast<std::size_t>(c);
    if (used[i]) {
      row(kCellFont, std::to_string(c) + " " + std::string(StandardPaletteNames[i]), c,
          cells(f.list.fabric[i].length, f.list.fabric[i].area));
    }
  }
  row(kCellNameFont, "all colours", -1, cells(f.list.totalLength, f.list.totalArea));
}

// The rug as the screen shows it: from the rug's left edge at pixel 300 to
// its right edge (or the screen's), from the top of the last pick to the
// bottom edge.
void pictureSection(SheetPages& pages, const SheetFacts& f) {
  constexpr int kLeft = 300;
  constexpr int kTop = 29;
  constexpr int kBottomRow = 330;
  // The rug's length is drawn as 300 pixels and its width in proportion. A rug 60 long and 36 wide
  // spans 180 pixels, so the right edge is 480 if the screen reaches that far, and 181 columns are
  // copied. A length of 0 would divide by zero, so it gives a span of 0 and one column.
  const double span =
      f.design.length != 0 ? 300.0 * f.design.width / static_cast<double>(f.design.length) : 0;
  const int right =
      static_cast<int>(std::clamp<double>(std::nearbyint(kLeft + span), kLeft, kScreenWidth - 1));
  const int columns = right - kLeft + 1;
  const int rows = kBottomRow - kTop + 1;

  constexpr double kMinimumHeight = 180;
  const double headingHeight = 6 + kHeadingFont.size * 1.6;
  // Needs 206.8 in all, for the heading and a picture at least 180 high. Without this test the
  // heading could stay at the foot of a page, or the picture shrink to whatever room is left.
  if (pages.room() < headingHeight + kMinimumHeight) {
    pages.newPage();
  }
  heading(pages, "The plan's picture");
  const double height = std::min(pages.room() - 8, 360.0);
  // Keeps the pixels square: 181 columns by 302 rows at a height of 360 come out about 216 wide.
  // If the page's width is the tighter limit, the height drawn is reduced to match.
  const double width = std::min(height * columns / rows, pages.right() - kMargin);
  const double top = pages.take(width * rows / columns + 8);
  if (pages.drawing()) {
    // Points at the cut-out's first pixel inside the full screen picture. The last value is the
    // step from one row to the next, which is the screen's width and not the cut-out's.
    const PalettePicture picture{
        f.picture.data() + static_cast<std::ptrdiff_t>(kTop) * kScreenWidth + kLeft, columns, rows,
        kScreenWidth};
    pages.pdf().picture(kMargin, top, width, width * rows / columns, picture);
  }
}

// The strips' colour samples, one group for all strips: every strip has its
// samples in the same places.
int sampleGroupOf(SheetPages& pages, const CuttingList& list, int perRow, double columnWidth,
                  double rowHeight) {
  // Nothing may be drawn in the measuring pass. The 0 is not used, because cellList skips its
  // drawing then.
  if (!pages.drawing()) {
    return 0;
  }
  std::vector<Sample> samples;
  for (int k = 1; k <= list.segmentCount; ++k) {
    // Must place segments just as cellList does, or the samples part from their texts. With 3 per
    // row, segment 5 falls in column 1 of row 1, both counted from 0.
    const int column = (k - 1) % perRow;
    const int row = (k - 1) / perRow;
    samples.push_back({column * columnWidth, row * rowHeight,
                       StandardPalette[list.paletteColors[static_cast<std::size_t>(k)] & 15U]});
  }
  return pages.pdf().sampleGroup(samples, kSwatch);
}

// The grey band behind every second strip, so that a strip's lines are told
// from its neighbours'.
void stripBand(SheetPages& pages, int strip, double top, double height) {
  // The band reaches 4 beyond both margins and ends short of the next strip's row. It has to be
  // drawn before the strip's text, which would otherwise be covered.
  if (strip % 2 == 0) {
    pages.fill(kMargin - 4, top - 1, pages.right() - kMargin + 8, height - 4, Rgb{238, 238, 238});
  }
}

// The strip's number and its length in inches and centimetres, in the
// strip column.
void stripHead(SheetPages& pages, int strip, float length, double base) {
  pages.text(kMargin, base, kStripFont, "Strip " + std::to_string(strip));
  pages.text(kMargin, base + kCellLeading, kCellFont, inches(length));
  pages.text(kMargin, base + 2 * kCellLeading, kCellFont, centimetres(length));
}

// Every segment of every strip in full: its colour, its length in inches
// and centimetres, and its mark; for designs whose segments fit the width of
// the page or little more.
void cellList(SheetPages& pages, const CuttingList& list) {
  pages.paragraph(kMarkFont,
                  "Each strip: its number and length, then its colour segments in sewing order. "
                  "For each segment: its colour, its length in inches and centimetres, and "
                  "\"from\", the mark where the colour begins, in inches from the strip's start.");
  pages.skip(4);

  const double cellsLeft = kMargin + kStripColumn;
  // On a page 612 wide, 450 is left beside the strip column and holds 3 cells of 142. At least 1
  // is kept because perRow is a divisor below.
  const int perRow = std::max(1, static_cast<int>((pages.right() - cellsLeft) / kCellWidth));
  const int segmentRows = (list.segmentCount + perRow - 1) / perRow;
  // The strip column needs three lines by itself, for the number, inches and centimetres, and each
  // row of segments needs two. Seven segments at 3 per row make 3 rows, so 6 lines and a height of
  // 72.
  const double stripHeight = std::max(3, 2 * segmentRows) * kCellLeading + 6;
  const int group = sampleGroupOf(pages, list, perRow, kCellWidth, 2 * kCellLeading);

  for (int n = 1; n <= list.stripCount(); ++n) {
    const float length = list.stripLengths[static_cast<std::size_t>(n - 1)];
    // The strip is claimed as a single row, so a page break falls between strips and not inside
    // one that fits on a page.
    const double top = pages.take(stripHeight);
    // The height is already counted, and pages.pdf() below has no writer to return in this pass.
    if (!pages.drawing()) {
      continue;
    }
    PageWriter& pdf = pages.pdf();
    stripBand(pages, n, top, stripHeight);
    const double base = top + 9.5;
    pdf.drawSampleGroup(group, cellsLeft, base);
    stripHead(pages, n, length, base);
    for (int k = 1; k <= list.segmentCount; ++k) {
      const auto i = static_cast<std::size_t>(k);
      const CutSegment& s = list.segment(n, k);
      const double x = cellsLeft + ((k - 1) % perRow) * kCellWidth;
      const int row = (k - 1) / perRow;
      const double y = base + row * 2 * kCellLeading;
      // Leaves a gap of 10 before the next cell, so a length set flush right does not touch the
      // neighbouring sample.
      const double cellRight = x + kCellWidth - 10;
      pdf.text(
          x + kSwatch + 3, y, kCellNameFont,
          shown(list.colors[i]) + " " + std::string(StandardPaletteNames[list.paletteColors[i]]));
      const std::string lengthIn = inches(s.length);
      pdf.text(cellRight - pdf.textWidth(kCellFont, lengthIn), y, kCellFont, lengthIn);
      pdf.text(x + kSwatch + 3, y + kCellLeading, kMarkFont, "from " + sheetNumber(s.start));
      const std::string lengthCm = centimetres(s.length);
      pdf.text(cellRight - pdf.textWidth(kCellFont, lengthCm), y + kCellLeading, kCellFont,
               lengthCm);
    }
  }
}

// The segments every strip shares, once: segment number, colour sample,
// colour number and name, and the percent of the strip, in sewing order,
// column after column.
void segmentKey(SheetPages& pages, const CuttingList& list) {
  constexpr int kColumns = 3;
  const double columnWidth = (pages.right() - kMargin) / kColumns;
  const int rows = (list.segmentCount + kColumns - 1) / kColumns;
  for (int row = 0; row < rows; ++row) {
    const double top = pages.take(kCellLeading + 2);
    const double base = top + 9;
    for (int column = 0; column < kColumns; ++column) {
      // Numbers run down each column. Twenty segments make 7 rows: the first shows 1, 8 and 15,
      // the last 7 and 14. There the third column would be 21, and the row ends.
      const int k = column * rows + row + 1;
      if (k > list.segmentCount) {
        break;
      }
      const auto i = static_cast<std::size_t>(k);
      const double x = kMargin + column * columnWidth;
      const std::string number = std::to_string(k);
      pages.text(x + 18 - pages.width(kCellFont, number), base, kCellFont, number);
      pages.swatch(x + 24, base, list.paletteColors[i]);
      pages.text(
          x + 24 + kSwatch + 4, base, kCellNameFont,
          shown(list.colors[i]) + " " + std::string(StandardPaletteNames[list.paletteColors[i]]));
      const std::string percent = shown(list.sizes[i]) + " %";
      pages.text(x + columnWidth - 12 - pages.width(kCellFont, percent), base, kCellFont, percent);
    }
  }
}

// The first segment of each percent, in sewing order: a strip's segments of
// one percent all have the same length.
std::vector<int> firstOfEachPercent(const CuttingList& list) {
  std::vector<int> firsts;
  for (int k = 1; k <= list.segmentCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // Compares the sizes exactly, so only equal stored values share an entry. Sizes 10, 5, 10, 5
    // give segments 1 and 2.
    if (std::none_of(firsts.begin(), firsts.end(), [&](int j) {
          return list.sizes[static_cast<std::size_t>(j)] == list.sizes[i];
        })) {
      firsts.push_back(k);
    }
  }
  return firsts;
}

// One entry of a strip in the list of many segments: a bold label, a length
// in inches at the right and, below it, the same in centimetres when given.
void markCell(SheetPages& pages, double x, double y, std::string_view label,
              const std::string& lengthIn, const std::string& lengthCm) {
  const double cellRight = x + kCellWidth - 10;
  pages.text(x, y, kCellNameFont, label);
  pages.text(cellRight - pages.width(kCellFont, lengthIn), y, kCellFont, lengthIn);
  // An empty lengthCm marks a cell of one line. The marks rely on this, since their rows are only
  // one line apart.
  if (!lengthCm.empty()) {
    pages.text(cellRight - pages.width(kCellFont, lengthCm), y + kCellLeading, kCellFont, lengthCm);
  }
}

// A design of many segments: the segments once, then per strip its length,
// the length of its segments of each percent, and a mark every
// kMarkInterval segments to check the sewn strip against.
void markList(SheetPages& pages, const CuttingList& list) {
  pages.paragraph(kMarkFont, "Every strip has the same " + std::to_string(list.segmentCount) +
                                 " colour segments in this order, each the same percent of "
                                 "its strip:");
  pages.skip(2);
  segmentKey(pages, list);
  pages.skip(6);
  pages.paragraph(
      kMarkFont,
      "Each strip: its number and length, then the length to cut for each of its segments of "
      "a percent, in inches and centimetres, and every " +
          std::to_string(kMarkInterval) +
          " segments \"from\", the mark where that segment begins, in inches from the "
          "strip's start.");
  pages.skip(4);

  const std::vector<int> percents = firstOfEachPercent(list);
  std::vector<int> marks;
  // Starts at segment 11, so 35 segments get marks at 11, 21 and 31.
  for (int k = kMarkInterval + 1; k <= list.segmentCount; k += kMarkInterval) {
    marks.push_back(k);
  }
  const double cellsLeft = kMargin + kStripColumn;
  const int perRow = std::max(1, static_cast<int>((pages.right() - cellsLeft) / kCellWidth));
  // The lengths take two lines a row (inches, centimetres), the marks one.
  const auto rowsOf = [perRow](std::size_t count) {
    return (static_cast<int>(count) + perRow - 1) / perRow;
  };
  // Four different percents and 3 marks at 3 per row take 2 rows of two lines and 1 row of one: 5
  // lines, a height of 61, with the marks starting 44 below the first line.
  const int lines = 2 * rowsOf(percents.size()) + rowsOf(marks.size());
  const double stripHeight = std::max(3, lines) * kCellLeading + 6;
  const double marksTop = 2 * rowsOf(percents.size()) * kCellLeading;

  for (int n = 1; n <= list.stripCount(); ++n) {
    const float length = list.stripLengths[static_cast<std::size_t>(n - 1)];
    const double top = pages.take(stripHeight);
    if (!pages.drawing()) {
      continue;
    }
    stripBand(pages, n, top, stripHeight);
    const double base = top + 9.5;
    stripHead(pages, n, length, base);
    for (std::size_t i = 0; i < percents.size(); ++i) {
      const int k = percents[i];
      // Any segment of this percent would serve, as they are equally long within a strip. The
      // length is looked up per strip because it changes from strip to strip.
      const float piece = list.segment(n, k).length;
      const auto cell = static_cast<int>(i);
      const int row = cell / perRow;
      markCell(pages, cellsLeft + (cell % perRow) * kCellWidth, base + row * 2 * kCellLeading,
               shown(list.sizes[static_cast<std::size_t>(k)]) + " % each", inches(piece),
               centimetres(piece));
    }
    for (std::size_t i = 0; i < marks.size(); ++i) {
      const int k = marks[i];
      const auto cell = static_cast<int>(i);
      const int row = cell / perRow;
      markCell(pages, cellsLeft + (cell % perRow) * kCellWidth,
               base + marksTop + row * kCellLeading, "segment " + std::to_string(k),
               "from " + sheetNumber(list.segment(n, k).start), "");
    }
  }
}

void cuttingList(SheetPages& pages, const SheetFacts& f) {
  const CuttingList& list = f.list;
  // Keeps the list off the first page. If the picture has already moved on to a later page, the
  // list simply follows it there.
  if (pages.page() == 1) {
    pages.newPage();
  }
  heading(pages, "Cutting list");
  if (list.segmentCount <= kMostSegmentsInFull) {
    cellList(pages, list);
  } else {
    markList(pages, list);
  }
}

// Runs one whole pass and returns the number of its last page, which is the page count. Both
// passes must come through here with the same facts.
int compose(PageWriter* pdf, PageWriter& measure, Paper paper, const SheetFacts& f, int pageCount) {
  SheetPages pages(pdf, measure, paper, designLine(f.design, f.plan), pageCount);
  const double top = pages.take(kTitleFont.size * 1.5);
  pages.text(kMargin, top + kTitleFont.size, kTitleFont, "Weaver's sheet");
  designSection(pages, f);
  requirementsSection(pages, f);
  colorSection(pages, f);
  pictureSection(pages, f);
  cuttingList(pages, f);
  return pages.page();
}

}  // namespace

std::string weaversSheet(const RugDesign& design, const StripPlan& plan, const Framebuffer& picture,
                         Paper paper, const PageWriterMaker& makeWriter) {
  const CuttingList list = cuttingListOf(design, plan);
  const SheetFacts facts{design, plan, list, picture};
  const std::unique_ptr<PageWriter> measure = makeWriter(paper);
  // The 0 is not printed, since no header is drawn in this pass. A second writer then makes the
  // real sheet, and the first serves only for text widths.
  const int pageCount = compose(nullptr, *measure, paper, facts, 0);
  const std::unique_ptr<PageWriter> writer = makeWriter(paper);
  compose(writer.get(), *writer, paper, facts, pageCount);
  return writer->finish();
}

}  // namespace vortell
