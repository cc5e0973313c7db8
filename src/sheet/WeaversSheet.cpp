#include "sheet/WeaversSheet.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "plan/Summary.h"
#include "platform/Palette.h"
#include "platform/TimestampedName.h"
#include "sheet/CuttingList.h"
#include "sheet/FabricOnHand.h"
#include "sheet/FabricText.h"
#include "sheet/FabricToBuy.h"
#include "sheet/LengthFormat.h"
#include "sheet/OwnFabricWidths.h"
#include "sheet/SheetText.h"
#include "sheet/WarpText.h"

namespace vortell {

namespace {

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
constexpr double kCellWidth = 142;
constexpr double kCellGap = 10;  // at least between two texts side by side
constexpr double kCellLeading = 11;
constexpr double kSwatch = 8;
// The most segments a strip's entry lists one by one; a design of more gets
// the list of many segments, with a mark every kMarkInterval segments.
constexpr int kMostSegmentsInFull = 12;
constexpr int kMarkInterval = 10;

// A figure of the design as it was typed, or of the plan as it is held.
std::string shown(float value) { return sheetNumber(value); }

std::string colourName(const CuttingList& list, const WeaversFabrics& fabrics, int k) {
  const auto i = static_cast<std::size_t>(k);
  return printableText(colourNameOf(list.paletteColors[i], fabrics)) + " (" +
         shown(list.colors[i]) + ")";
}

// The page writer: places rows from the top of the content area down and
// begins a new page when a row does not fit. In the measuring pass it only
// counts pages; in the drawing pass it draws, knowing the page count.
class SheetPages {
 public:
  SheetPages(PageWriter* pdf, PageWriter& measure, Paper paper, std::string designLine,
             std::string originLine, int pageCount)
      : pdf_(pdf),
        measure_(measure),
        size_(paperSize(paper)),
        designLine_(std::move(designLine)),
        originLine_(std::move(originLine)),
        pageCount_(pageCount) {
    beginPage();
  }

  bool drawing() const { return pdf_ != nullptr; }
  PageWriter& pdf() { return *pdf_; }
  int page() const { return page_; }
  double y() const { return y_; }
  double right() const { return size_.width - kMargin; }
  double bottom() const { return size_.height - kBottom; }
  double room() const { return bottom() - y_; }

  // Makes room for a row of the height, on a new page when it does not fit
  // here; returns the row's top.
  double take(double height) {
    if (y_ + height > bottom() && y_ > kContentTop) {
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
  void skip(double height) { y_ = std::min(y_ + height, bottom()); }
  // Ends the page unless nothing stands on it yet.
  void newPage() {
    if (y_ > kContentTop) {
      take(bottom() - y_ + 1);
      y_ = kContentTop;
    }
  }

  void text(double x, double baseline, const PageFont& font, std::string_view s) {
    if (drawing()) {
      pdf_->text(x, baseline, font, s);
    }
  }
  double width(const PageFont& font, std::string_view s) { return measure_.textWidth(font, s); }
  // The text, or as much of it as fits the width with a "." after it to
  // say it is shortened.
  std::string fitted(const PageFont& font, std::string_view s, double room) {
    if (width(font, s) <= room) {
      return std::string(s);
    }
    std::string cut(s);
    while (!cut.empty() && width(font, cut + ".") > room) {
      cut.pop_back();
    }
    while (!cut.empty() && cut.back() == ' ') {
      cut.pop_back();
    }
    return cut + ".";
  }
  // A text that ends at x.
  void textEndingAt(double x, double baseline, const PageFont& font, std::string_view s) {
    if (drawing()) {
      pdf_->text(x - width(font, s), baseline, font, s);
    }
  }
  void fill(double x, double y, double w, double h, Rgb color) {
    if (drawing()) {
      pdf_->fillRect(x, y, w, h, color);
    }
  }
  // A colour sample standing on the baseline.
  void swatch(double x, double baseline, std::uint8_t color) {
    if (drawing()) {
      pdf_->sample(x, baseline, kSwatch, StandardPalette[color & 15U]);
    }
  }

  // A paragraph wrapped at the right margin, one row per line, broken
  // between words.
  void paragraph(const PageFont& font, std::string_view s, double indent = 0) {
    wrap(font, s, indent, std::string_view::npos);
  }

  // The same, broken by the count of characters a line holds at a width
  // per character above most texts' (and by the font's widths only where a
  // line is wider still), so that the lines, and the pages after them, do
  // not hang on one typeface's widths.
  void evenParagraph(const PageFont& font, std::string_view s, double indent = 0) {
    constexpr double kEmsPerCharacter = 0.6;
    const double limit = right() - kMargin - indent;
    wrap(font, s, indent, static_cast<std::size_t>(limit / (kEmsPerCharacter * font.size)));
  }

  // Lines of at most most characters that fit the page.
  void wrap(const PageFont& font, std::string_view s, double indent, std::size_t most) {
    const double limit = right() - kMargin - indent;
    const auto fits = [&](std::size_t at, std::size_t end) {
      return end - at <= most && width(font, s.substr(at, end - at)) <= limit;
    };
    std::size_t at = 0;
    while (at < s.size()) {
      std::size_t end = s.size();
      if (!fits(at, end)) {
        // The longest run of whole words that fits.
        std::size_t fit = at;
        for (std::size_t space = s.find(' ', at); space != std::string_view::npos;
             space = s.find(' ', space + 1)) {
          if (!fits(at, space)) {
            break;
          }
          fit = space;
        }
        end = fit > at ? fit : s.size();
      }
      const double top = take(font.size * 1.4);
      text(kMargin + indent, top + font.size, font, s.substr(at, end - at));
      at = end;
      while (at < s.size() && s[at] == ' ') {
        ++at;
      }
    }
  }

 private:
  void beginPage() {
    y_ = kContentTop;
    if (!drawing()) {
      return;
    }
    const std::string number =
        "Page " + std::to_string(page_) + " of " + std::to_string(pageCount_);
    const double numberWidth = width(kHeaderFont, number);
    pdf_->text(kMargin, kHeaderBaseline, kHeaderFont,
               fitted(kHeaderFont, designLine_, right() - numberWidth - kCellGap - kMargin));
    pdf_->text(right() - numberWidth, kHeaderBaseline, kHeaderFont, number);
    // The design file and the day the sheet was made, on a line of their own.
    const double originBaseline = kHeaderBaseline + kHeaderFont.size * 1.25;
    pdf_->text(kMargin, originBaseline, kHeaderFont,
               fitted(kHeaderFont, originLine_, right() - kMargin));
    pdf_->line(kMargin, originBaseline + 6, right(), originBaseline + 6, 0.5, kRule);
  }

  PageWriter* pdf_;
  PageWriter& measure_;  // font metrics
  PaperSize size_;
  std::string designLine_;
  std::string originLine_;
  int pageCount_;
  int page_ = 1;
  double y_ = kContentTop;
};

// A segment's colour as "prefix name (number)" in the room: where it does
// not fit, the name is shortened and the number kept, since the number
// names the colour for certain.
std::string fittedColour(SheetPages& pages, const PageFont& font, const std::string& prefix,
                         const CuttingList& list, const WeaversFabrics& fabrics, int k,
                         double room) {
  std::string whole = prefix + colourName(list, fabrics, k);
  if (pages.width(font, whole) <= room) {
    return whole;
  }
  const auto i = static_cast<std::size_t>(k);
  const std::string number = " (" + shown(list.colors[i]) + ")";
  const double nameRoom = room - pages.width(font, prefix) - pages.width(font, number);
  return prefix +
         pages.fitted(font, printableText(colourNameOf(list.paletteColors[i], fabrics)), nameRoom) +
         number;
}

struct SheetFacts {
  const RugDesign& design;
  const StripPlan& plan;
  const CuttingList& list;
  const Framebuffer& picture;
  const SheetOptions& options;
  LengthFormat lengths;
  const FabricPlan& fabric;
  ColoursOnHand onHand;
  const SheetOrigin& origin;
};

// The colour's fabric width: its own, where the weaver gave one.
double widthOf(const SheetFacts& f, int colour) { return fabricWidthOf(f.options, colour); }

// The fabric on hand of each colour the weaver gave it for, against the
// fabric to buy of it.
ColoursOnHand onHandOf(const CuttingList& list, const SheetOptions& options,
                       const FabricPlan& fabric) {
  std::array<std::optional<double>, kPaletteColors> onHand;
  PerColour need{};
  for (std::size_t c = 0; c < onHand.size(); ++c) {
    if (const std::optional<ColourFabric>& colour = fabric.colours[c]; colour.has_value()) {
      need[c] = colour->buy;
    }
    if (const std::optional<WeaversFabric>& own = options.fabrics[c]; own.has_value()) {
      onHand[c] = own->onHand;
    }
  }
  return coloursOnHandOf(list, onHand, need);
}

// The rug's figures, its size in the first units.
std::string designLine(const RugDesign& design, const StripPlan& plan,
                       const LengthFormat& lengths) {
  const std::string size =
      lengths.units() == Units::Inches
          ? shown(design.length) + " by " + shown(design.width) + " in"
          : lengths.typed(design.length) + " by " + lengths.typed(design.width);
  return "Vortell: rug " + size + ", " + shown(design.picksPerInch) + " picks/in, " +
         shown(design.segmentCount) + " segments, increment " + shown(design.increment) + " %, " +
         shown(plan.stripCount) + " strips";
}

void heading(SheetPages& pages, std::string_view title) {
  pages.skip(6);
  const double top = pages.take(kHeadingFont.size * 1.6);
  pages.text(kMargin, top + kHeadingFont.size, kHeadingFont, title);
}

void designSection(SheetPages& pages, const SheetFacts& f) {
  const RugDesign& d = f.design;
  const auto entered = [&f](float value) { return f.lengths.entered(value); };
  heading(pages, "The design");
  pages.paragraph(kBodyFont, "Rug: " + entered(d.length) + " long by " + entered(d.width) +
                                 " wide, " + shown(d.picksPerInch) + " picks per inch");
  pages.paragraph(kBodyFont, "Strips: " + entered(d.stripWidth) + " wide; the first is " +
                                 shown(d.ratio) + " times the rug width");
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
  if (f.list.segmentCount > kMostSegmentsInFull) {
    // A long list would push the fabric off page 1: the cutting list's key
    // gives every segment.
    std::array<bool, kPaletteColors> used{};
    float least = f.list.sizes[1];
    float most = least;
    for (int k = 1; k <= f.list.segmentCount; ++k) {
      used[f.list.paletteColors[static_cast<std::size_t>(k)]] = true;
      least = std::min(least, f.list.sizes[static_cast<std::size_t>(k)]);
      most = std::max(most, f.list.sizes[static_cast<std::size_t>(k)]);
    }
    const auto colours = std::count(used.begin(), used.end(), true);
    pages.paragraph(kBodyFont, shown(d.segmentCount) + " colour segments in each strip, of " +
                                   shown(least) + " to " + shown(most) + " %, in " +
                                   std::to_string(colours) +
                                   " colours; the cutting list lists them all, in order.");
  } else {
    std::string segments = shown(d.segmentCount) + " colour segments in each strip, in percent:";
    for (int k = 1; k <= f.list.segmentCount; ++k) {
      segments += (k > 1 ? ", " : " ") + shown(f.list.sizes[static_cast<std::size_t>(k)]) + " " +
                  colourName(f.list, f.options.fabrics, k);
    }
    pages.paragraph(kBodyFont, segments);
  }
}

// What the lengths to cut carry beyond the woven lengths, or that they
// carry nothing.
std::string allowancesText(const SheetFacts& f) {
  const float takeUp = f.options.takeUp;
  const float join = f.options.joinAllowance;
  if (takeUp == 0 && join == 0) {
    return "Joins and take-up: 0. The lengths to cut are the woven lengths, with nothing added "
           "for the joins or for the weft's take-up in the weave (--join-allowance, --take-up).";
  }
  return "Every length to cut carries the take-up, " + shown(takeUp) +
         " % (the weft's extra length in the weave), and the joins, " +
         (join == 0 ? std::string("0") : f.lengths.both(join)) +
         " a join (half of it at each end of every piece), so that the woven rug matches the "
         "plan's picture: marks, strip lengths, the banner and the fabric to buy include them.";
}

// The figures of page 1 are the cutting list's: its strips, first and
// last, and a banner as wide as its longest strip. The plan screen takes
// its last strip from the picture, which can end on another strip than the
// schedule; a sentence says so where it does.
void requirementsSection(SheetPages& pages, const SheetFacts& f) {
  const RugDesign& d = f.design;
  const CuttingList& list = f.list;
  const int count = list.stripCount();
  const float first = list.stripLength(1);
  const float last = list.stripLength(count);
  heading(pages, "Fabric requirements");
  const LengthFormat& lengths = f.lengths;
  pages.paragraph(kBodyFont, std::to_string(count) + " strips: strip 1 is " + lengths.both(first) +
                                 ", strip " + std::to_string(count) + " is " + lengths.both(last));
  const double bannerLength = f.plan.bannerLength;
  const auto longestAt = std::max_element(list.stripLengths.begin(), list.stripLengths.end());
  const auto longest = static_cast<int>(longestAt - list.stripLengths.begin() + 1);
  const float widest = list.stripLength(longest);
  const auto bannerLong = lengths.longFigures(bannerLength, Rounding::Up);
  const auto widestLong = lengths.longFigures(widest, Rounding::Up);
  const auto longUnits = lengths.longUnits();
  pages.paragraph(
      kBodyFont,
      "Banner: " + lengths.first(bannerLength, Rounding::Up) + " long by " +
          lengths.first(widest, Rounding::Up) + " wide (" +
          lengths.second(bannerLength, Rounding::Up) + " by " +
          lengths.second(widest, Rounding::Up) + "; " + bannerLong[0] + " by " + widestLong[0] +
          " " + longUnits[0] + ", " + bannerLong[1] + " by " + widestLong[1] + " " + longUnits[1] +
          "), to cut the " + std::to_string(count) + " strips of " + lengths.typed(d.stripWidth) +
          " from side by side; as wide as the longest strip, strip " + std::to_string(longest));
  if (const float wovenLast = list.wovenLength(count); f.plan.lastStripLength != wovenLast) {
    pages.paragraph(kBodyFont,
                    "The plan screen's last strip, " +
                        shown(hundredthsDown(f.plan.lastStripLength)) +
                        " inches, is the strip the picture was laying when it reached the top of "
                        "the rug; this sheet cuts the schedule's " +
                        std::to_string(count) + " strips, whose last is " + shown(wovenLast) +
                        " inches as woven.");
  }
  if (list.wovenStrips < count) {
    // The schedule stops at the first strip that completes the weft, so
    // only a second strip after a first that weaves the whole rug is spare.
    assert(list.wovenStrips + 1 == count);
    pages.paragraph(kBodyFont, "Strip " + std::to_string(count) + " is spare: strip " +
                                   std::to_string(list.wovenStrips) +
                                   " holds all the weft the rug takes, " +
                                   lengths.first(f.plan.totalWeftLength) +
                                   ", so the rug is woven without strip " + std::to_string(count) +
                                   "; the schedule always counts at least two strips.");
  }
  pages.paragraph(kBodyFont, allowancesText(f));
  pages.paragraph(kMarkFont,
                  "Marks are rounded to the nearest 1/8 in and the nearest millimetre, each from "
                  "the exact figure, and each piece to cut is the difference of its rounded "
                  "marks, so that the pieces of a strip add up to its rounded length; the banner "
                  "and the fabric to buy are rounded up. No margin for seams, shrinkage or waste "
                  "is included. The CSV cutting list keeps the exact figures.");
  const long long pieces = static_cast<long long>(count) * list.segmentCount;
  const long long tooShort = f.fabric.tooShort;
  pages.paragraph(kBodyFont,
                  tooShort == 0 ? "Every piece is at least " + lengths.shortestToSew() + " long."
                  : tooShort == pieces
                      ? "All " + std::to_string(pieces) + " pieces are shorter than " +
                            lengths.shortestToSew() + ", too short to sew on their own."
                      : std::to_string(tooShort) + " of the " + std::to_string(pieces) +
                            " pieces are shorter than " + lengths.shortestToSew() +
                            ", too short to sew on their own: the cutting list marks them *.");
}

// Columns of figures set from the right margin leftwards, each as wide as
// its widest text, and the name in the room left of them.
class FigureTable {
 public:
  static constexpr std::size_t kColumns = 6;
  using Row = std::array<std::string, kColumns>;

  FigureTable(SheetPages& pages, const std::vector<Row>& rows, double left) : pages_(pages) {
    double x = pages.right();
    for (std::size_t c = kColumns; c-- > 0;) {
      double widest = 0;
      for (const Row& row : rows) {
        widest =
            std::max({widest, pages.width(kCellFont, row[c]), pages.width(kCellNameFont, row[c])});
      }
      ends_[c] = x;
      x -= widest + kCellGap;
    }
    nameLeft_ = left;
    nameRoom_ = x - left;
  }

  // The head row, drawn again at the top of each page the table goes on to.
  void head(std::string_view name, const Row& cells) {
    headName_ = name;
    head_ = cells;
    row(kCellNameFont, name, -1, cells);
  }

  void row(const PageFont& font, std::string_view name, int color, const Row& cells) {
    if (head_ && &cells != &*head_ && pages_.room() < kBodyLeading) {
      pages_.newPage();
      row(kCellNameFont, headName_, -1, *head_);
    }
    const double top = pages_.take(kBodyLeading);
    const double baseline = top + 10.5;
    if (color >= 0) {
      pages_.swatch(kMargin, baseline, static_cast<std::uint8_t>(color));
    }
    pages_.text(nameLeft_, baseline, font, pages_.fitted(font, name, nameRoom_));
    for (std::size_t c = 0; c < kColumns; ++c) {
      pages_.textEndingAt(ends_[c], baseline, font, cells[c]);
    }
  }

 private:
  SheetPages& pages_;
  std::string headName_;
  std::optional<Row> head_;
  std::array<double, kColumns> ends_{};
  double nameLeft_ = 0;
  double nameRoom_ = 0;
};

// How the fabric to buy is worked out, in a sentence for page 1.
std::string fabricMethod(const SheetFacts& f) {
  const LengthFormat& lengths = f.lengths;
  const std::string width = lengths.both(f.options.fabricWidth);
  const std::string strip = lengths.typed(f.design.stripWidth);
  if (f.fabric.tearing == Tearing::Across) {
    return "Buy: each colour's pieces, at their rounded lengths, laid longest first on strips " +
           strip + " wide torn across fabric " + width +
           " wide, each piece on the first torn strip with room for it (first fit decreasing); a "
           "piece longer than a torn strip is torn strips joined. The fabric to buy is the torn "
           "strips times " +
           strip +
           ", rounded up. By area: the pieces' area over the fabric width, the least any cutting "
           "could use. No margin is included.";
  }
  if (f.fabric.lanes == 0) {
    return "Buy: the strips, " + strip + " wide, are wider than the fabric, " + width +
           ", so they cannot be torn along it. By area: the pieces' area over the fabric width.";
  }
  return "Buy: each colour's pieces, at their rounded lengths, laid longest first on the " +
         std::to_string(f.fabric.lanes) + " strips " + strip + " wide torn along fabric " + width +
         " wide, each piece on the strip laid least so far. The fabric to buy is the longest "
         "strip, rounded up. By area: the pieces' area over the fabric width, the least any "
         "cutting could use. No margin is included.";
}

void colorSection(SheetPages& pages, const SheetFacts& f) {
  const CuttingList& list = f.list;
  heading(pages, "Fabric per colour");
  std::array<bool, kPaletteColors> used{};
  for (int k = 1; k <= list.segmentCount; ++k) {
    used[list.paletteColors[static_cast<std::size_t>(k)]] = true;
  }
  std::string ownWidths;
  for (int c = 0; c < kPaletteColors; ++c) {
    if (used[static_cast<std::size_t>(c)] && widthOf(f, c) != f.options.fabricWidth) {
      ownWidths += (ownWidths.empty() ? "" : ", ") +
                   printableText(colourTitle(c, f.options.fabrics)) + " " +
                   f.lengths.both(widthOf(f, c));
    }
  }
  pages.paragraph(
      kMarkFont,
      "Each colour's strips over the whole rug: their length and their "
      "area at the strip width of " +
          f.lengths.typed(f.design.stripWidth) + "; then the fabric. " + fabricMethod(f) +
          (ownWidths.empty() ? "" : " Colours of a fabric of their own width: " + ownWidths + "."));
  const bool across = f.fabric.tearing == Tearing::Across;
  const auto cells = [&f, across](double length, double area, double byArea, double buy,
                                  long long torn) {
    const auto strips = f.lengths.longFigures(length);
    const auto areas = f.lengths.areaFigures(area);
    const auto least = f.lengths.longFigures(byArea, Rounding::Up);
    const auto bought = f.lengths.longFigures(buy, Rounding::Up);
    const bool cannot = !across && f.fabric.lanes == 0;
    return FigureTable::Row{strips[0],
                            areas[0],
                            least[0],
                            across ? std::to_string(torn) : std::string(),
                            cannot ? "-" : bought[0],
                            cannot ? "-" : bought[1]};
  };
  const auto longUnits = f.lengths.longUnits();
  const auto areaUnits = f.lengths.areaUnits();
  const auto inBrackets = [](const std::string& name, const std::string& unit) {
    return name + " (" + unit + ")";
  };
  const FigureTable::Row head{inBrackets("strips", longUnits[0]),  inBrackets("area", areaUnits[0]),
                              inBrackets("by area", longUnits[0]), across ? "torn strips" : "",
                              inBrackets("buy", longUnits[0]),     inBrackets("buy", longUnits[1])};
  std::vector<FigureTable::Row> rows{head};
  std::vector<int> colours;
  long long torn = 0;
  for (int c = 0; c < kPaletteColors; ++c) {
    const auto i = static_cast<std::size_t>(c);
    if (const std::optional<ColourFabric>& fabric = f.fabric.colours[i]) {
      colours.push_back(c);
      rows.push_back(cells(list.fabric[i].length, list.fabric[i].area, fabric->byArea, fabric->buy,
                           fabric->layout.tornStrips));
      torn += fabric->layout.tornStrips;
    }
  }
  rows.push_back(cells(list.totalLength, list.totalArea, f.fabric.byArea, f.fabric.buy, torn));

  FigureTable table(pages, rows, kMargin + kSwatch + 6);
  table.head("colour", head);
  for (std::size_t r = 0; r < colours.size(); ++r) {
    const int c = colours[r];
    table.row(kCellFont, printableText(colourTitle(c, f.options.fabrics)), c, rows[r + 1]);
  }
  table.row(kCellNameFont, "all colours", -1, rows.back());
}

// Page 1's lines of the settings used, the colours short of fabric and the
// hem, each a line of its own.
void settingsSection(SheetPages& pages, const SheetFacts& f) {
  if (!f.options.settingsUsed.empty()) {
    pages.paragraph(kMarkFont, printableText(f.options.settingsUsed));
  }
  const std::string shortColours = shortColoursLine(f.onHand, f.options.fabrics);
  if (!shortColours.empty()) {
    pages.paragraph(kBodyFont, printableText(shortColours));
  }
  const WarpSettings& warp = f.options.warp;
  if (warp.hem > 0) {
    const RugDesign& d = f.design;
    const double width = std::max(0.0, static_cast<double>(d.width));
    const double picks = std::max(0.0, static_cast<double>(d.picksPerInch));
    pages.paragraph(kBodyFont, hemLine(warp.hem, hemOf(warp.hem, picks, width, f.options.takeUp),
                                       picks, width, f.options.takeUp, f.lengths));
  }
}

// A heading and its first lines stand on one page: where the page has no
// room for them, the next begins.
void keptWithItsLines(SheetPages& pages) {
  constexpr int kLinesAfter = 3;
  if (pages.room() < 6 + kHeadingFont.size * 1.6 + kLinesAfter * kBodyFont.size * 1.4) {
    pages.newPage();
  }
}

// The fabric on hand of each colour it was given for.
void onHandSection(SheetPages& pages, const SheetFacts& f) {
  const std::vector<std::string> lines = onHandLines(f.onHand, f.options.fabrics, f.lengths);
  if (lines.empty()) {
    return;
  }
  keptWithItsLines(pages);
  heading(pages, "Fabric on hand");
  for (const std::string& line : lines) {
    pages.paragraph(kBodyFont, printableText(line));
  }
}

// The warp, with a sett: its ends, its length and the yarn to buy.
void warpSection(SheetPages& pages, const SheetFacts& f) {
  const WarpSettings& warp = f.options.warp;
  if (!warp.sett) {
    return;
  }
  keptWithItsLines(pages);
  heading(pages, "The warp");
  if (f.design.width <= 0 || f.design.length <= 0) {
    pages.paragraph(kBodyFont, "No warp: the rug's width and length must be more than 0.");
    return;
  }
  const std::optional<WarpFigures> figures = warpOf(warp, f.design.width, f.design.length);
  if (!figures.has_value()) {
    return;
  }
  for (const std::string& line : warpLines(warp, *figures, f.design.length, f.lengths)) {
    pages.paragraph(kBodyFont, line);
  }
  pages.paragraph(kMarkFont,
                  "The warp's ends are the rug's width times the sett, with any edge ends doubled "
                  "at each side; its length takes every rug on it with its take-up and the fringe "
                  "or hem at each end, and the loom waste once.");
}

// The rug as the screen shows it: from the rug's left edge at pixel 300 to
// its right edge (or the screen's), from the top of the last pick to the
// bottom edge. A rug wider than the screen's right half is cut off at the
// screen's edge, and the sheet says so.
void pictureSection(SheetPages& pages, const SheetFacts& f) {
  constexpr int kLeft = 300;
  constexpr int kTop = 29;
  constexpr int kBottomRow = 330;
  constexpr double kRugPixels = 300;  // the rug's length on the screen
  const double span =
      f.design.length != 0 ? kRugPixels * f.design.width / static_cast<double>(f.design.length) : 0;
  const int right =
      static_cast<int>(std::clamp<double>(std::nearbyint(kLeft + span), kLeft, kScreenWidth - 1));
  const int columns = right - kLeft + 1;
  const int rows = kBottomRow - kTop + 1;
  const bool clipped = kLeft + span > kScreenWidth - 1;

  constexpr double kMinimumHeight = 180;
  const double headingHeight = 6 + kHeadingFont.size * 1.6;
  if (pages.room() < headingHeight + kMinimumHeight) {
    pages.newPage();
  }
  heading(pages, "The plan's picture");
  const double noteHeight = (clipped ? 5 : 2) * kMarkFont.size * 1.4;
  const double height = std::min(pages.room() - 8 - noteHeight, 360.0);
  const double width = std::min(height * columns / rows, pages.right() - kMargin);
  const double top = pages.take(width * rows / columns + 8);
  if (pages.drawing()) {
    const PalettePicture picture{
        f.picture.data() + static_cast<std::ptrdiff_t>(kTop) * kScreenWidth + kLeft, columns, rows,
        kScreenWidth};
    pages.pdf().picture(kMargin, top, width, width * rows / columns, picture);
  }
  pages.paragraph(kMarkFont,
                  "The first pick is at the bottom edge, laid left to right with segment 1 of "
                  "strip 1; the last is at the top.");
  if (clipped) {
    const auto shownWidth = static_cast<float>(static_cast<double>(kScreenWidth - kLeft) *
                                               f.design.length / kRugPixels);
    pages.paragraph(kMarkFont, "The picture shows only the left " + f.lengths.first(shownWidth) +
                                   " of the rug's " + shown(f.design.width) +
                                   " in width, as the screen does: the screen draws the rug's "
                                   "length 300 pixels tall and its width to the same scale from "
                                   "the screen's middle, where 340 pixels are left. The cutting "
                                   "list holds the whole rug.");
  }
}

// The strips' colour samples, one group for all strips: every strip has its
// samples in the same places.
int sampleGroupOf(SheetPages& pages, const CuttingList& list, int perRow, double columnWidth,
                  double rowHeight) {
  if (!pages.drawing()) {
    return 0;
  }
  std::vector<Sample> samples;
  for (int k = 1; k <= list.segmentCount; ++k) {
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
  if (strip % 2 == 0) {
    pages.fill(kMargin - 4, top - 1, pages.right() - kMargin + 8, height - 4, Rgb{238, 238, 238});
  }
}

constexpr Rgb kTickBox{255, 255, 255};
constexpr double kTickRoom = kSwatch + 4;

// "Strip 9", or "Strip 9 spare" for a strip the rug's weft never reaches.
std::string stripName(const CuttingList& list, int strip) {
  return "Strip " + std::to_string(strip) + (strip > list.wovenStrips ? " spare" : "");
}

// The strip's box to tick, its number and its length in inches and
// centimetres, in the strip column.
void stripHead(SheetPages& pages, const LengthFormat& lengths, const CuttingList& list, int strip,
               float length, double base) {
  if (pages.drawing()) {
    pages.pdf().sample(kMargin, base, kSwatch, kTickBox);
  }
  pages.text(kMargin + kTickRoom, base, kStripFont, stripName(list, strip));
  pages.text(kMargin + kTickRoom, base + kCellLeading, kCellFont, lengths.first(length));
  pages.text(kMargin + kTickRoom, base + 2 * kCellLeading, kCellFont, lengths.second(length));
}

// The widest texts a strip's figures can need: those of the longest
// strip, every digit as wide as another, with the widest fraction.
// first in the first units, second in the other.
struct WidestFigures {
  std::string first;
  std::string second;
  // A piece's texts, the widest of a long one and one under a step, with
  // the mark of a piece too short to sew.
  std::array<std::string, 2> firstPieces;
  std::array<std::string, 2> secondPieces;
};
constexpr std::string_view kShortMark = " *";
WidestFigures widestFigures(const CuttingList& list, const LengthFormat& lengths) {
  const double longest = std::fabs(static_cast<double>(list.longestStrip()));
  const std::string inches = fixedNumber(std::floor(longest), 0) + " 7/8 in";
  const std::string centimetres = fixedNumber(longest * kCentimetresPerInch + 1, 1) + " cm";
  const bool metric = lengths.units() == Units::Centimetres;
  const std::string& first = metric ? centimetres : inches;
  const std::string& second = metric ? inches : centimetres;
  // The longest piece, which can be no longer than its largest percent of
  // the longest strip; one under a step, or too short to sew, only where
  // the list has one.
  double largest = 0;
  for (int k = 1; k <= list.segmentCount; ++k) {
    largest = std::max(largest, std::fabs(static_cast<double>(list.sizes[k])));
  }
  const double piece = std::min(longest, largest * longest / 100);
  const std::string pieceInches = fixedNumber(std::floor(piece), 0) + " 7/8 in";
  const std::string pieceCentimetres = fixedNumber(piece * kCentimetresPerInch + 1, 1) + " cm";
  const double shortest = list.shortestPiece();
  const std::string mark = lengths.tooShort(shortest) ? std::string(kShortMark) : "";
  const auto under = [shortest](double step, const std::string& text) {
    return shortest < step ? text : std::string();
  };
  return {
      first, second,
      std::array<std::string, 2>{under(lengths.firstStep(), lengths.firstOfSteps(0, true) + mark),
                                 (metric ? pieceCentimetres : pieceInches) + mark},
      std::array<std::string, 2>{under(lengths.secondStep(), lengths.secondOfSteps(0, true)),
                                 metric ? pieceInches : pieceCentimetres}};
}

// The widest of texts in font.
template <std::size_t N>
double widestOf(SheetPages& pages, const PageFont& font, const std::array<std::string, N>& texts) {
  double widest = 0;
  for (const std::string& text : texts) {
    widest = std::max(widest, pages.width(font, text));
  }
  return widest;
}

// What the mark of a piece too short to sew says, where some piece is;
// where every piece is, no piece is marked and the note says so.
std::string shortNote(const CuttingList& list, const LengthFormat& lengths, bool markShort) {
  if (!lengths.tooShort(list.shortestPiece())) {
    return {};
  }
  if (!markShort) {
    return " Every piece is shorter than " + lengths.shortestToSew() +
           ", too short to sew on its own.";
  }
  return " A length marked * is shorter than " + lengths.shortestToSew() +
         ", too short to sew on its own.";
}

// A piece's text in the first units, marked where it is too short to sew
// and markShort says to.
std::string firstPieceText(const LengthFormat& lengths, const CutSegment& s, bool markShort) {
  std::string text = lengths.pieceFirst(s.start, s.end);
  if (markShort && lengths.tooShort(s.length)) {
    text += kShortMark;
  }
  return text;
}

// The strip column's width: room for the tick box, "Strip 9999" and the
// longest strip's figures.
double stripColumnOf(SheetPages& pages, const CuttingList& list, const LengthFormat& lengths) {
  const WidestFigures w = widestFigures(list, lengths);
  const double text = std::max({pages.width(kStripFont, stripName(list, list.stripCount())),
                                pages.width(kCellFont, w.first), pages.width(kCellFont, w.second)});
  return std::max(kStripColumn, kTickRoom + text + kCellGap);
}

// The cells' layout: how wide each is, so that its left and right texts
// never meet, and how many stand in a row.
struct CellGrid {
  double left = 0;
  double width = kCellWidth;
  int perRow = 1;

  // The left edge and the row of cell i, counted from 0.
  double x(int i) const { return left + (i % perRow) * width; }
  int row(int i) const { return i / perRow; }
};
// A cell holds leftNeed and the widest inches in leftFont on the left and
// the widest centimetres on the right; it is at least atLeast wide, unless
// the page is narrower.
CellGrid cellGridOf(SheetPages& pages, const CuttingList& list, const LengthFormat& lengths,
                    double leftNeed, const PageFont& leftFont, double atLeast = 0) {
  const WidestFigures w = widestFigures(list, lengths);
  const double need = leftNeed + pages.width(leftFont, w.first) + kCellGap +
                      pages.width(kCellFont, w.second) + kCellGap;
  CellGrid grid;
  grid.left = kMargin + stripColumnOf(pages, list, lengths);
  const double room = pages.right() - grid.left + kCellGap;
  grid.width = std::min(std::max({kCellWidth, need, atLeast}), room);
  grid.perRow = std::max(1, static_cast<int>(room / grid.width));
  return grid;
}

// Every segment of every strip in full: its number, colour, length in
// inches and centimetres, and its mark in both; left to right in sewing
// order, then the next row; for designs whose segments fit the width of the
// page or little more.
void cellList(SheetPages& pages, const CuttingList& list, const WeaversFabrics& fabrics,
              const LengthFormat& lengths, bool markShort) {
  pages.paragraph(
      kMarkFont,
      "Each strip: a box to tick when it is cut, its number and length, then its colour "
      "segments in sewing order, left to right and then the next row. For each "
      "segment: its number, colour, the length to cut, and \"from\", the mark where "
      "the colour begins, measured from the strip's start." +
          shortNote(list, lengths, markShort));
  pages.skip(4);

  // "from " and a mark on the left of a cell's third line, its
  // centimetres on the right; the length itself on the second line.
  // The length to cut on the left of the second line, in the other units
  // on the right.
  const WidestFigures w = widestFigures(list, lengths);
  const double pieceNeed = widestOf(pages, kCellFont, w.firstPieces) + kCellGap +
                           widestOf(pages, kCellFont, w.secondPieces) + kCellGap;
  const CellGrid grid =
      cellGridOf(pages, list, lengths, pages.width(kMarkFont, "from "), kMarkFont, pieceNeed);
  const int segmentRows = (list.segmentCount + grid.perRow - 1) / grid.perRow;
  constexpr double kSegmentRow = 3 * kCellLeading + 3;
  const double stripHeight = std::max(3 * kCellLeading, segmentRows * kSegmentRow - 3) + 6;
  const int group = sampleGroupOf(pages, list, grid.perRow, grid.width, kSegmentRow);
  const double nameRoom = grid.width - kCellGap - kSwatch - 3;
  std::vector<std::string> names;
  for (int k = 1; k <= list.segmentCount; ++k) {
    names.push_back(
        fittedColour(pages, kCellNameFont, std::to_string(k) + ". ", list, fabrics, k, nameRoom));
  }

  std::vector<CutSegment> segments;
  for (int n = 1; n <= list.stripCount(); ++n) {
    const float length = list.stripLength(n);
    const double top = pages.take(stripHeight);
    if (!pages.drawing()) {
      continue;
    }
    list.segmentsOf(n, segments);
    PageWriter& pdf = pages.pdf();
    stripBand(pages, n, top, stripHeight);
    const double base = top + 9.5;
    pdf.drawSampleGroup(group, grid.left, base);
    stripHead(pages, lengths, list, n, length, base);
    for (int k = 1; k <= list.segmentCount; ++k) {
      const CutSegment& s = segments[static_cast<std::size_t>(k - 1)];
      const double x = grid.x(k - 1);
      const double y = base + grid.row(k - 1) * kSegmentRow;
      const double cellRight = x + grid.width - kCellGap;
      pdf.text(x + kSwatch + 3, y, kCellNameFont, names[static_cast<std::size_t>(k - 1)]);
      pdf.text(x, y + kCellLeading, kCellFont, firstPieceText(lengths, s, markShort));
      pages.textEndingAt(cellRight, y + kCellLeading, kCellFont,
                         lengths.pieceSecond(s.start, s.end));
      pdf.text(x, y + 2 * kCellLeading, kMarkFont, "from " + lengths.first(s.start));
      pages.textEndingAt(cellRight, y + 2 * kCellLeading, kMarkFont, lengths.second(s.start));
    }
  }
}

// The segments every strip shares, once: segment number, colour sample,
// colour name and number, and the percent of the strip, in sewing order,
// left to right and then the next row.
void segmentKey(SheetPages& pages, const CuttingList& list, const WeaversFabrics& fabrics) {
  constexpr int kColumns = 3;
  const double columnWidth = (pages.right() - kMargin + kCellGap) / kColumns;
  const int rows = (list.segmentCount + kColumns - 1) / kColumns;
  double percentRoom = 0;
  for (int k = 1; k <= list.segmentCount; ++k) {
    percentRoom = std::max(
        percentRoom, pages.width(kCellFont, shown(list.sizes[static_cast<std::size_t>(k)]) + " %"));
  }
  const double numberRoom = pages.width(kCellFont, std::to_string(list.segmentCount));
  const double nameLeft = numberRoom + 6 + kSwatch + 4;
  const double nameRoom = columnWidth - kCellGap - nameLeft - percentRoom - kCellGap;
  for (int row = 0; row < rows; ++row) {
    const double top = pages.take(kCellLeading + 2);
    const double base = top + 9;
    for (int column = 0; column < kColumns; ++column) {
      const int k = row * kColumns + column + 1;
      if (k > list.segmentCount) {
        break;
      }
      const auto i = static_cast<std::size_t>(k);
      const double x = kMargin + column * columnWidth;
      pages.textEndingAt(x + numberRoom, base, kCellFont, std::to_string(k));
      pages.swatch(x + numberRoom + 6, base, list.paletteColors[i]);
      pages.text(x + nameLeft, base, kCellNameFont,
                 fittedColour(pages, kCellNameFont, "", list, fabrics, k, nameRoom));
      pages.textEndingAt(x + columnWidth - kCellGap, base, kCellFont, shown(list.sizes[i]) + " %");
    }
  }
}

// The first segment of each percent, in sewing order: a strip's segments of
// one percent all have the same length.
std::vector<int> firstOfEachPercent(const CuttingList& list) {
  std::vector<int> firsts;
  for (int k = 1; k <= list.segmentCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (std::none_of(firsts.begin(), firsts.end(), [&](int j) {
          return list.sizes[static_cast<std::size_t>(j)] == list.sizes[i];
        })) {
      firsts.push_back(k);
    }
  }
  return firsts;
}

// One mark of a strip in the list of many segments: a bold label, the
// mark in the first units at the right and, below it, in the other.
void markCell(SheetPages& pages, const LengthFormat& lengths, double x, double y, double cellWidth,
              std::string_view label, double inchesValue) {
  const double cellRight = x + cellWidth - kCellGap;
  pages.text(x, y, kCellNameFont, label);
  pages.textEndingAt(cellRight, y, kCellFont, lengths.first(inchesValue));
  pages.textEndingAt(cellRight, y + kCellLeading, kCellFont, lengths.second(inchesValue));
}

// The pieces of one percent that round to one length.
struct PieceGroup {
  std::size_t percent;  // into the strip's list of percents
  long long steps;      // eighths or millimetres
  int count;
  bool nonzero;   // longer than nothing, exactly
  bool tooShort;  // to sew on its own
};

// A strip's pieces grouped by percent and rounded length in the first
// units, by percent and then in the order they first come.
void groupPieces(const std::vector<CutSegment>& segments, const std::vector<std::size_t>& percentOf,
                 const LengthFormat& lengths, std::vector<PieceGroup>& groups) {
  groups.clear();
  for (std::size_t k = 0; k < segments.size(); ++k) {
    const CutSegment& s = segments[k];
    const long long steps = lengths.firstSteps(s.start, s.end);
    const auto same = std::find_if(groups.begin(), groups.end(), [&](const PieceGroup& g) {
      return g.percent == percentOf[k] && g.steps == steps;
    });
    if (same != groups.end()) {
      ++same->count;
      same->tooShort = same->tooShort || lengths.tooShort(s.length);
    } else {
      groups.push_back({percentOf[k], steps, 1, s.end > s.start, lengths.tooShort(s.length)});
    }
  }
  std::stable_sort(groups.begin(), groups.end(),
                   [](const PieceGroup& a, const PieceGroup& b) { return a.percent < b.percent; });
}

// The head of the list of many segments: the segments once, and how to
// read the strips that follow.
void markListHead(SheetPages& pages, const CuttingList& list, const WeaversFabrics& fabrics,
                  const LengthFormat& lengths, bool markShort) {
  pages.paragraph(kMarkFont, "Every strip has the same " + std::to_string(list.segmentCount) +
                                 " colour segments in this order, each the same percent of "
                                 "its strip:");
  pages.skip(2);
  segmentKey(pages, list, fabrics);
  pages.skip(6);
  pages.paragraph(
      kMarkFont,
      "Each strip: a box to tick when it is cut, its number and length; then for each percent "
      "how many of its pieces are cut to which length (\"2 % x 12\"), each piece the difference "
      "of its rounded marks, so that the pieces add up to the strip (the cutting list's CSV has "
      "them in " +
          std::string(lengths.units() == Units::Inches ? "centimetres" : "inches") +
          " too); and every " + std::to_string(kMarkInterval) +
          " segments the mark where that segment begins (\"segment 11 at\"), measured from the "
          "strip's start, left to right and then the next row." +
          shortNote(list, lengths, markShort));
  pages.skip(4);
}

// For each segment, segment k - 1's entry in percents: the first segment of
// its percent.
std::vector<std::size_t> percentIndexOf(const CuttingList& list, const std::vector<int>& percents) {
  std::vector<std::size_t> percentOf;
  for (int k = 1; k <= list.segmentCount; ++k) {
    const auto same = std::find_if(percents.begin(), percents.end(), [&](int j) {
      return list.sizes[static_cast<std::size_t>(j)] == list.sizes[static_cast<std::size_t>(k)];
    });
    percentOf.push_back(static_cast<std::size_t>(same - percents.begin()));
  }
  return percentOf;
}

// A design of many segments: the segments once, then per strip its length,
// how many pieces of each percent are cut to which length in the first
// units (each the difference of its rounded marks, so that they add up to
// the strip; the other units would double the list), and a
// mark every kMarkInterval segments to check the sewn strip against, all in
// sewing order, left to right and then the next row.
void markList(SheetPages& pages, const CuttingList& list, const WeaversFabrics& fabrics,
              const LengthFormat& lengths, const std::vector<int>& pieceEntries, bool markShort) {
  markListHead(pages, list, fabrics, lengths, markShort);
  const std::vector<int> percents = firstOfEachPercent(list);
  const std::vector<std::size_t> percentOf = percentIndexOf(list, percents);
  std::vector<int> marks;
  for (int k = kMarkInterval + 1; k <= list.segmentCount; k += kMarkInterval) {
    marks.push_back(k);
  }
  const auto pieceLabel = [&](std::size_t percent, int count) {
    return shown(list.sizes[static_cast<std::size_t>(percents[percent])]) + " % x " +
           std::to_string(count);
  };
  // The pieces' cells and the marks' cells each in a grid of their own:
  // a cell's label beside its length, a mark's other units on the line
  // below.
  double pieceLabelRoom = 0;
  for (std::size_t i = 0; i < percents.size(); ++i) {
    pieceLabelRoom =
        std::max(pieceLabelRoom, pages.width(kCellNameFont, pieceLabel(i, list.segmentCount)));
  }
  const WidestFigures w = widestFigures(list, lengths);
  const CellGrid pieceGrid =
      cellGridOf(pages, list, lengths, 0, kCellFont,
                 pieceLabelRoom + kCellGap + widestOf(pages, kCellFont, w.firstPieces) + kCellGap);
  const double markLabelRoom =
      marks.empty() ? 0
                    : pages.width(kCellNameFont, "segment " + std::to_string(marks.back()) + " at");
  const CellGrid markGrid = cellGridOf(
      pages, list, lengths, 0, kCellFont,
      markLabelRoom + kCellGap +
          std::max(pages.width(kCellFont, w.first), pages.width(kCellFont, w.second)) + kCellGap);
  const auto rowsOf = [](const CellGrid& grid, std::size_t count) {
    return (static_cast<int>(count) + grid.perRow - 1) / grid.perRow;
  };

  std::vector<CutSegment> segments;
  std::vector<PieceGroup> firstGroups;
  for (int n = 1; n <= list.stripCount(); ++n) {
    const float length = list.stripLength(n);
    // The measuring pass takes the count of the strip's entries from the
    // fabric's pass over the pieces; the drawing pass works them out.
    const auto entries = static_cast<std::size_t>(pieceEntries[static_cast<std::size_t>(n - 1)]);
    if (pages.drawing()) {
      list.segmentsOf(n, segments);
      groupPieces(segments, percentOf, lengths, firstGroups);
      assert(firstGroups.size() == entries);
    }
    const int firstRows = rowsOf(pieceGrid, entries);
    const int lines = firstRows + 2 * rowsOf(markGrid, marks.size());
    const double stripHeight = std::max(3, lines) * kCellLeading + 6;
    const double top = pages.take(stripHeight);
    if (!pages.drawing()) {
      continue;
    }
    stripBand(pages, n, top, stripHeight);
    const double base = top + 9.5;
    stripHead(pages, lengths, list, n, length, base);
    for (std::size_t i = 0; i < firstGroups.size(); ++i) {
      const PieceGroup& g = firstGroups[i];
      const auto cell = static_cast<int>(i);
      const double x = pieceGrid.x(cell);
      const double y = base + pieceGrid.row(cell) * kCellLeading;
      std::string value = lengths.firstOfSteps(g.steps, g.nonzero);
      if (markShort && g.tooShort) {
        value += kShortMark;
      }
      pages.text(x, y, kCellNameFont, pieceLabel(g.percent, g.count));
      pages.textEndingAt(x + pieceGrid.width - kCellGap, y, kCellFont, value);
    }
    const double marksTop = base + firstRows * kCellLeading;
    for (std::size_t i = 0; i < marks.size(); ++i) {
      const int k = marks[i];
      const auto cell = static_cast<int>(i);
      markCell(pages, lengths, markGrid.x(cell), marksTop + markGrid.row(cell) * 2 * kCellLeading,
               markGrid.width, "segment " + std::to_string(k) + " at",
               segments[static_cast<std::size_t>(k - 1)].start);
    }
  }
}

// A colour's pieces as "22 1/2 in x 3", or "2 x 22 1/2 in" on a torn
// strip.
std::string piecesText(const LengthFormat& lengths,
                       const std::vector<std::pair<long long, long long>>& pieces) {
  std::string text;
  for (const auto& [steps, count] : pieces) {
    if (!text.empty()) {
      text += " + ";
    }
    if (count > 1) {
      text += std::to_string(count) + " x ";
    }
    text += lengths.firstOfSteps(steps, true);
  }
  return text;
}

// Lines of text in columns, left to right and then the next row: as many
// columns as lines of the most characters stand side by side at a width
// per character above the font's widest figures, so that the columns do
// not hang on one typeface's widths, and fewer where the widest line still
// does not fit; a line too wide for the page wraps.
void columnLines(SheetPages& pages, const std::vector<std::string>& lines, double indent) {
  constexpr int kMostColumns = 6;
  constexpr double kEmsPerCharacter = 0.66;
  const double left = kMargin + indent;
  const double room = pages.right() - left;
  std::size_t most = 0;
  double widest = 0;
  for (const std::string& line : lines) {
    most = std::max(most, line.size());
    widest = std::max(widest, pages.width(kCellFont, line));
  }
  const double estimate = static_cast<double>(most) * kEmsPerCharacter * kCellFont.size;
  int columns =
      std::clamp(static_cast<int>((room + kCellGap) / (estimate + kCellGap)), 1, kMostColumns);
  while (columns > 1 && widest + kCellGap > (room + kCellGap) / columns) {
    --columns;
  }
  if (columns == 1) {
    for (const std::string& line : lines) {
      pages.evenParagraph(kCellFont, line, indent);
    }
    return;
  }
  const double columnWidth = (room + kCellGap) / columns;
  for (std::size_t i = 0; i < lines.size(); i += static_cast<std::size_t>(columns)) {
    const double top = pages.take(kCellLeading + 1);
    for (std::size_t j = i; j < std::min(lines.size(), i + static_cast<std::size_t>(columns));
         ++j) {
      pages.text(left + static_cast<double>(j - i) * columnWidth, top + 9, kCellFont, lines[j]);
    }
  }
}

// Cut by colour: per colour its pieces from shortest to longest, and the
// torn strips they come from, so that a weaver cuts one fabric in one go
// and then sews by the strip pages.
void colourCutting(SheetPages& pages, const SheetFacts& f) {
  const LengthFormat& lengths = f.lengths;
  const FabricPlan& fabric = f.fabric;
  const bool across = fabric.tearing == Tearing::Across;
  if (pages.page() == 1) {
    pages.newPage();
  }
  heading(pages, "Cutting by colour");
  pages.evenParagraph(
      kMarkFont,
      std::string("Each colour's pieces, shortest first, each length and how many; then the "
                  "strips torn ") +
          (across ? "across the fabric, " + lengths.first(f.options.fabricWidth) +
                        " long, in order: which pieces each holds (\"1-3\": torn strips 1 to 3, "
                        "each holding the same)."
                  : "along the fabric: which pieces each holds, as long as the fabric bought.") +
          " Cut a colour's pieces in one go, then sew them by the strip pages.");
  for (int c = 0; c < kPaletteColors; ++c) {
    const std::optional<ColourFabric>& colour = fabric.colours[static_cast<std::size_t>(c)];
    if (!colour) {
      continue;
    }
    long long count = 0;
    std::vector<std::pair<long long, long long>> shortestFirst;
    for (const auto& [steps, n] : colour->pieces) {
      count += n;
      shortestFirst.emplace_back(steps, n);
    }
    pages.skip(4);
    const auto bought = lengths.longFigures(colour->buy, Rounding::Up);
    const auto units = lengths.longUnits();
    std::string title = printableText(colourTitle(c, f.options.fabrics)) + ": " +
                        std::to_string(count) + " pieces; ";
    if (widthOf(f, c) != f.options.fabricWidth) {
      title += "fabric " + lengths.first(widthOf(f, c)) + " wide; ";
    }
    if (across) {
      title += std::to_string(colour->layout.tornStrips) + " torn strips, buy " + bought[0] + " " +
               units[0] + " (" + bought[1] + " " + units[1] + ")";
    } else if (fabric.lanes > 0) {
      title += "buy " + bought[0] + " " + units[0] + " (" + bought[1] + " " + units[1] + ")";
    } else {
      title += "the strips are wider than the fabric";
    }
    const double top = pages.take(kBodyLeading);
    pages.swatch(kMargin, top + 10.5, static_cast<std::uint8_t>(c));
    pages.text(kMargin + kSwatch + 6, top + 10.5, kStripFont, title);
    std::vector<std::string> sizes;
    sizes.reserve(shortestFirst.size());
    for (const auto& [steps, n] : shortestFirst) {
      sizes.push_back(lengths.firstOfSteps(steps, true) + " x " + std::to_string(n));
    }
    pages.evenParagraph(kCellNameFont, "Pieces, shortest first:", kSwatch + 6);
    columnLines(pages, sizes, kSwatch + 6);
    pages.evenParagraph(kCellNameFont,
                        across ? "Torn strips:" : "Strips along the fabric:", kSwatch + 6);
    long long first = 1;
    if (colour->layout.joined > 0) {
      pages.evenParagraph(kCellFont,
                          std::to_string(first) + "-" + std::to_string(colour->layout.joined) +
                              ": whole, joined into the pieces longer than a torn strip",
                          kSwatch + 6);
      first += colour->layout.joined;
    }
    std::vector<std::string> lines;
    for (const TornStrips& strips : colour->layout.strips) {
      const long long last = first + strips.count - 1;
      const std::string which = (across ? "" : "strip ") + std::to_string(first) +
                                (last > first ? "-" + std::to_string(last) : std::string());
      lines.push_back(which + ": " + piecesText(lengths, strips.pieces));
      first = last + 1;
    }
    columnLines(pages, lines, kSwatch + 6);
  }
}

void cuttingList(SheetPages& pages, const SheetFacts& f) {
  // Only some pieces too short to sew are worth a mark.
  const long long pieces = static_cast<long long>(f.list.stripCount()) * f.list.segmentCount;
  const bool markShort = f.fabric.tooShort < pieces;
  const CuttingList& list = f.list;
  pages.newPage();
  heading(pages, "Cutting list");
  if (list.segmentCount <= kMostSegmentsInFull) {
    cellList(pages, list, f.options.fabrics, f.lengths, markShort);
  } else {
    markList(pages, list, f.options.fabrics, f.lengths, f.fabric.pieceEntries, markShort);
  }
}

int compose(PageWriter* pdf, PageWriter& measure, const SheetFacts& f, int pageCount) {
  SheetPages pages(pdf, measure, f.options.paper, designLine(f.design, f.plan, f.lengths),
                   "Design file " + f.origin.designFile + ", sheet made " +
                       timestampedName("%Y-%m-%d", f.origin.made),
                   pageCount);
  const double top = pages.take(kTitleFont.size * 1.5);
  pages.text(kMargin, top + kTitleFont.size, kTitleFont, "Weaver's sheet");
  designSection(pages, f);
  requirementsSection(pages, f);
  settingsSection(pages, f);
  colorSection(pages, f);
  onHandSection(pages, f);
  warpSection(pages, f);
  pictureSection(pages, f);
  colourCutting(pages, f);
  cuttingList(pages, f);
  return pages.page();
}

}  // namespace

std::string weaversSheet(const RugDesign& design, const StripPlan& plan, const Framebuffer& picture,
                         const SheetOptions& options, const PageWriterMaker& makeWriter,
                         const SheetOrigin& origin) {
  assert(options.fabricWidth > 0);
  const CuttingList list = cuttingListOf(design, plan, options);
  const LengthFormat lengths(options.units);
  const FabricPlan fabric = fabricWithOwnWidths(list, design.stripWidth, options, lengths);
  const SheetFacts facts{design,  plan,    list,   picture,
                         options, lengths, fabric, onHandOf(list, options, fabric),
                         origin};
  const std::unique_ptr<PageWriter> measure = makeWriter(options.paper);
  const int pageCount = compose(nullptr, *measure, facts, 0);
  const std::unique_ptr<PageWriter> writer = makeWriter(options.paper);
  writer->setTitle("Weaver's sheet: " +
                   designLine(design, plan, lengths).substr(sizeof "Vortell: " - 1));
  writer->setCreated(origin.made);
  compose(writer.get(), *writer, facts, pageCount);
  return writer->finish();
}

std::string designFileLabel(const std::string& path) {
  std::error_code failed;
  std::filesystem::path whole = std::filesystem::absolute(path, failed).lexically_normal();
  if (failed) {
    whole = path;
  }
  const std::string folder = whole.parent_path().filename().string();
  const std::string name = whole.filename().string();
  return folder.empty() ? name : folder + "/" + name;
}

}  // namespace vortell
