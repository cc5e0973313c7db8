#include "sheet/CuttingList.h"

#include <algorithm>
#include <cassert>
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
    segments.push_back({store(mark), store(piece)});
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
  return {store(mark), store(pieceOf(sizes[k], length))};
}

float CuttingList::longestStrip() const {
  return *std::max_element(stripLengths.begin(), stripLengths.end());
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
