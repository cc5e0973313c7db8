/*
 * Builds the list of strips and the fabric totals from a design and its plan, then answers
 * questions about single strips and pieces from that list. cuttingListOf fills the fields that the
 * member functions read, so it comes first. Lengths are kept as woven, and cut adds take-up and
 * joins when a result is asked for. Sums run in Wide and are rounded to a float by store at the
 * end, except the running weft sum, which is rounded at each step.
 */
#include "sheet/CuttingList.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>

#include "plan/SegmentList.h"
#include "services/Arithmetic.h"
#include "services/GraphicsScreen.h"

namespace vortell {

namespace {

// A segment's piece of a strip, unrounded.
Wide pieceOf(float size, float stripLength) { return divide(Wide(size) * stripLength, 100); }

}  // namespace

// With both at zero, cut returns the woven length untouched, without another rounding.
bool CuttingList::allowed() const { return takeUp != 0 || joinAllowance != 0; }

// For example, 50 inches woven with 10 percent take-up and 2 joins of 0.5 gives 50 * 1.1 + 1 = 56.
float CuttingList::cut(float woven, int joins) const {
  if (!allowed()) {
    return woven;
  }
  return store(Wide(woven) * (1 + divide(Wide(takeUp), 100)) + Wide(joins) * joinAllowance);
}

float CuttingList::stripLength(int strip) const { return cut(wovenLength(strip), segmentCount); }

void CuttingList::segmentsOf(int strip, std::vector<CutSegment>& segments) const {
  const float length = wovenLength(strip);
  segments.clear();
  Wide mark = 0;
  for (int k = 1; k <= segmentCount; ++k) {
    const Wide piece = pieceOf(sizes[k], length);
    const float start = store(mark);
    if (!segments.empty()) {
      segments.back().end = start;
    }
    // The strip's length is a provisional end: the next segment replaces it with its own start,
    // and only the last keeps it.
    segments.push_back({start, store(piece), length});
    mark += piece;
  }
  if (allowed()) {
    // Each piece carries its take-up and one join, half at each end; each
    // mark the joins of the pieces before it.
    for (std::size_t k = 0; k < segments.size(); ++k) {
      CutSegment& s = segments[k];
      // With sizes 25 and 75, a 100 inch strip and joins of 1 inch, the second start moves from 25
      // to 26 and the strip ends at 102. The start is converted before it is copied to the
      // previous end, so neighbours share one mark.
      s.start = cut(s.start, static_cast<int>(k));
      s.length = cut(s.length, 1);
      if (k > 0) {
        segments[k - 1].end = s.start;
      }
    }
    segments.back().end = stripLength(strip);
  }
}

CutSegment CuttingList::segment(int strip, int k) const {
  assert(strip >= 1 && strip <= stripCount() && k >= 1 && k <= segmentCount);
  const float length = wovenLength(strip);
  Wide mark = 0;
  for (int j = 1; j < k; ++j) {
    mark += pieceOf(sizes[j], length);
  }
  const Wide piece = pieceOf(sizes[k], length);
  // The end is computed as segmentsOf computes the next start, so both give the same marks; the
  // last segment takes the strip's length instead of a sum of sizes.
  return {cut(store(mark), k - 1), cut(store(piece), 1),
          k == segmentCount ? stripLength(strip) : cut(store(mark + piece), k)};
}

float CuttingList::longestStrip() const {
  return cut(*std::max_element(stripLengths.begin(), stripLengths.end()), segmentCount);
}

double CuttingList::shortestPiece() const {
  const auto shortest =
      std::min_element(stripLengths.begin(), stripLengths.end(),
                       [](float a, float b) { return std::fabs(a) < std::fabs(b); });
  double size = std::fabs(static_cast<double>(sizes[1]));
  for (int k = 2; k <= segmentCount; ++k) {
    size = std::min(size, std::fabs(static_cast<double>(sizes[k])));
  }
  // The smallest size and smallest strip, both as magnitudes, give the smallest product: sizes 20
  // and 80 with strips 50 and 40 give 20 * 40 / 100 = 8, plus one join.
  return cut(static_cast<float>(size * std::fabs(static_cast<double>(*shortest)) / 100), 1);
}

CuttingList cuttingListOf(const RugDesign& design, const StripPlan& plan,
                          const SheetOptions& options) {
  const SegmentList entered = segmentListOf(design);
  CuttingList list;
  list.takeUp = options.takeUp;
  list.joinAllowance = options.joinAllowance;
  list.segmentCount = entered.count;
  for (int k = 1; k <= entered.count; ++k) {
    list.sizes[k] = entered.sizes[k];
    list.colors[k] = entered.colors[k];
    list.paletteColors[k] = GraphicsScreen::paletteColor(toWhole(entered.colors[k]));
  }

  const auto strips = static_cast<std::size_t>(plan.stripCount);
  list.stripLengths.reserve(strips);
  std::array<Wide, kPaletteColors> colorSums{};
  std::array<int, kPaletteColors> colorPieces{};  // in each strip
  Wide total = 0;
  float woven = 0;  // summed as the schedule sums it
  float stripLength = plan.firstStripLength;
  for (std::size_t n = 1; n <= strips; ++n) {
    if (n > 1) {
      stripLength = growStrip(plan.firstStripLength, design.increment, stripLength);
      // Here woven holds the strips before n. With strips 60, 50 and 40 and a weft of 100, it is
      // 110 at n = 3, so 2 strips are woven. Zero means not yet found, which keeps the first
      // answer.
      if (list.wovenStrips == 0 && !(woven < plan.totalWeftLength)) {
        list.wovenStrips = static_cast<int>(n) - 1;
      }
    }
    woven = storeSum(woven, stripLength);
    list.stripLengths.push_back(stripLength);
    total += stripLength;
    for (int k = 1; k <= entered.count; ++k) {
      // Segments drawn in the same palette colour add to one sum.
      colorSums[list.paletteColors[k]] += pieceOf(entered.sizes[k], stripLength);
    }
  }
  if (list.wovenStrips == 0) {
    list.wovenStrips = static_cast<int>(strips);
  }
  for (int k = 1; k <= entered.count; ++k) {
    ++colorPieces[list.paletteColors[k]];
  }
  // What the cutting adds: the take-up of every piece and a join each.
  const auto cutSum = [&list, strips](Wide woven, int pieces) {
    if (!list.allowed()) {
      return store(woven);
    }
    // Every strip repeats the same pieces, so 3 pieces over 10 strips with joins of 0.5 add 15
    // inches.
    return store(woven * (1 + divide(Wide(list.takeUp), 100)) +
                 Wide(pieces) * Wide(static_cast<double>(strips)) * list.joinAllowance);
  };
  for (int c = 0; c < kPaletteColors; ++c) {
    const auto i = static_cast<std::size_t>(c);
    list.fabric[i].length = cutSum(colorSums[i], colorPieces[i]);
    list.fabric[i].area = store(Wide(list.fabric[i].length) * design.stripWidth);
  }
  list.totalLength = cutSum(total, entered.count);
  list.totalArea = store(Wide(list.totalLength) * design.stripWidth);
  return list;
}

// Multiplying by 254 and dividing by 100 avoids the factor 2.54, which binary floating point
// cannot hold exactly.
float inchesToCentimetres(float inches) { return store(divide(Wide(inches) * 254, 100)); }

}  // namespace vortell
