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

void CuttingList::segmentsOf(int strip, std::vector<CutSegment>& segments) const {
  const float length = stripLength(strip);
  segments.clear();
  Wide mark = 0;
  for (int k = 1; k <= segmentCount; ++k) {
    const Wide piece = pieceOf(sizes[k], length);
    const float start = store(mark);
    if (!segments.empty()) {
      segments.back().end = start;
    }
    segments.push_back({start, store(piece), length});
    mark += piece;
  }
}

CutSegment CuttingList::segment(int strip, int k) const {
  assert(strip >= 1 && strip <= stripCount() && k >= 1 && k <= segmentCount);
  const float length = stripLength(strip);
  Wide mark = 0;
  for (int j = 1; j < k; ++j) {
    mark += pieceOf(sizes[j], length);
  }
  const Wide piece = pieceOf(sizes[k], length);
  return {store(mark), store(piece), k == segmentCount ? length : store(mark + piece)};
}

float CuttingList::longestStrip() const {
  return *std::max_element(stripLengths.begin(), stripLengths.end());
}

double CuttingList::shortestPiece() const {
  const auto [shortest, longest] =
      std::minmax_element(stripLengths.begin(), stripLengths.end(),
                          [](float a, float b) { return std::fabs(a) < std::fabs(b); });
  (void)longest;
  double size = std::fabs(static_cast<double>(sizes[1]));
  for (int k = 2; k <= segmentCount; ++k) {
    size = std::min(size, std::fabs(static_cast<double>(sizes[k])));
  }
  return size * std::fabs(static_cast<double>(*shortest)) / 100;
}

CuttingList cuttingListOf(const RugDesign& design, const StripPlan& plan) {
  const SegmentList entered = segmentListOf(design);
  CuttingList list;
  list.segmentCount = entered.count;
  for (int k = 1; k <= entered.count; ++k) {
    list.sizes[k] = entered.sizes[k];
    list.colors[k] = entered.colors[k];
    list.paletteColors[k] = GraphicsScreen::paletteColor(toWhole(entered.colors[k]));
  }

  const auto strips = static_cast<std::size_t>(plan.stripCount);
  list.stripLengths.reserve(strips);
  std::array<Wide, kPaletteColors> colorSums{};
  Wide total = 0;
  float stripLength = plan.firstStripLength;
  for (std::size_t n = 1; n <= strips; ++n) {
    if (n > 1) {
      stripLength = growStrip(plan.firstStripLength, design.increment, stripLength);
    }
    list.stripLengths.push_back(stripLength);
    total += stripLength;
    for (int k = 1; k <= entered.count; ++k) {
      colorSums[list.paletteColors[k]] += pieceOf(entered.sizes[k], stripLength);
    }
  }
  for (int c = 0; c < kPaletteColors; ++c) {
    const auto i = static_cast<std::size_t>(c);
    list.fabric[i].length = store(colorSums[i]);
    list.fabric[i].area = store(Wide(list.fabric[i].length) * design.stripWidth);
  }
  list.totalLength = store(total);
  list.totalArea = store(Wide(list.totalLength) * design.stripWidth);
  return list;
}

float inchesToCentimetres(float inches) { return store(divide(Wide(inches) * 254, 100)); }

}  // namespace vortell
