/*
 * Builds the whole table in one string, strip by strip, from values the list already holds; only
 * the centimetres are worked out here.
 */
#include "plan/CuttingListCsv.h"

#include <cstddef>
#include <string_view>

#include "plan/SheetText.h"
#include "platform/Palette.h"

namespace vortell {

std::string cuttingListCsv(const CuttingList& list) {
  std::string csv;
  // An estimate to spare reallocations, not a limit: the string grows if rows run longer.
  csv.reserve(96 * list.segments.size() + 128);
  csv += kCuttingListCsvHeader;
  csv += "\r\n";
  for (int n = 1; n <= list.stripCount(); ++n) {
    const float length = list.stripLengths[static_cast<std::size_t>(n - 1)];
    // The strip's own fields are the same on each of its rows.
    std::string strip = std::to_string(n);
    strip += ',';
    strip += sheetNumber(length);
    strip += ',';
    strip += sheetNumber(inchesToCentimetres(length));
    strip += ',';
    for (int k = 1; k <= list.segmentCount; ++k) {
      const CutSegment& s = list.segment(n, k);
      // The segment tables leave entry 0 unused, so k needs no shift here, unlike n above.
      const auto i = static_cast<std::size_t>(k);
      csv += strip;
      csv += std::to_string(k);
      csv += ',';
      csv += sheetNumber(list.sizes[i]);
      csv += ',';
      csv += sheetNumber(list.colors[i]);
      csv += ',';
      // The column before holds the colour as entered, this one the name of the colour drawn, so
      // the two may differ.
      csv += StandardPaletteNames[list.paletteColors[i]];
      csv += ',';
      csv += sheetNumber(s.start);
      csv += ',';
      csv += sheetNumber(s.length);
      csv += ',';
      csv += sheetNumber(inchesToCentimetres(s.start));
      csv += ',';
      csv += sheetNumber(inchesToCentimetres(s.length));
      csv += "\r\n";
    }
  }
  return csv;
}

}  // namespace vortell
