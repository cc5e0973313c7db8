/*
 * Builds the cutting list as CSV text and hands it to a sink piece by piece. Text that repeats is
 * made once: the segments' own fields before the first strip, a strip's own fields before its
 * rows, so that the inner loop works out only what differs from row to row. The size and the whole
 * string come from the same writer with a sink of their own, so they agree with what it writes
 * byte for byte.
 */
#include "sheet/CuttingListCsv.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Palette.h"
#include "sheet/SheetText.h"

namespace vortell {

namespace {

// A threshold rather than a limit: the size is tested after each whole row, so a piece can pass it
// by up to one row. The buffer reserves 1024 bytes more to take that row without growing.
constexpr std::size_t kPieceBytes = std::size_t{64} * 1024;

// The colour's fabric as the last field, after its comma: quoted, with its
// quotes doubled, so that no name is read as more than one field.
std::string fabricField(const WeaversFabrics& fabrics, std::size_t colour) {
  const std::optional<WeaversFabric>& fabric = fabrics[colour];
  // A colour without a fabric still gets its comma, so that each row has as many fields as the
  // header.
  if (!fabric.has_value()) {
    return ",";
  }
  std::string field = ",\"";
  for (const char c : fabric->name) {
    field += c == '"' ? std::string("\"\"") : std::string(1, c);
  }
  return field + '"';
}

}  // namespace

void writeCuttingListCsv(const CuttingList& list, const CsvSink& take,
                         const WeaversFabrics& fabrics) {
  // Decides the column for the header and every row alike. A name given to a colour the design
  // doesn't use counts too, and the column is then empty in all rows.
  const bool named =
      std::any_of(fabrics.begin(), fabrics.end(),
                  [](const std::optional<WeaversFabric>& f) { return f.has_value(); });
  std::string csv;
  csv.reserve(kPieceBytes + 1024);
  csv += kCuttingListCsvHeader;
  if (named) {
    csv += kFabricColumn;
  }
  csv += "\r\n";
  std::vector<std::string> fabricFields;
  // The list's arrays are read from index 1 and these vectors from 0, so segment k's text is at k
  // - 1.
  for (int k = 1; k <= list.segmentCount && named; ++k) {
    fabricFields.push_back(fabricField(fabrics, list.paletteColors[static_cast<std::size_t>(k)]));
  }
  // A segment's own fields are the same in every strip.
  std::vector<std::string> segmentFields;
  for (int k = 1; k <= list.segmentCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    segmentFields.push_back(std::to_string(k) + ',' + plainNumber(list.sizes[i]) + ',' +
                            plainNumber(list.colors[i]) + ',' +
                            std::string(StandardPaletteNames[list.paletteColors[i]]) + ',');
  }
  std::vector<CutSegment> segments;
  for (int n = 1; n <= list.stripCount(); ++n) {
    const float length = list.stripLength(n);
    // The strip's own fields are the same on each of its rows.
    const std::string strip = std::to_string(n) + ',' + plainNumber(length) + ',' +
                              plainNumber(inchesToCentimetres(length)) + ',';
    const std::string stripRounded = decimalEighths(eighthsBetween(0, length)) + ',';
    const std::string stripMillimetres =
        centimetresOfMillimetres(millimetresBetween(0, length)) + ',';
    list.segmentsOf(n, segments);
    for (int k = 1; k <= list.segmentCount; ++k) {
      const CutSegment& s = segments[static_cast<std::size_t>(k - 1)];
      csv += strip;
      csv += segmentFields[static_cast<std::size_t>(k - 1)];
      csv += plainNumber(s.start);
      csv += ',';
      csv += plainNumber(s.length);
      csv += ',';
      csv += plainNumber(inchesToCentimetres(s.start));
      csv += ',';
      csv += plainNumber(inchesToCentimetres(s.length));
      csv += ',';
      csv += stripRounded;
      csv += decimalEighths(eighthsBetween(0, s.start));
      csv += ',';
      // The length comes from the two marks, not from s.length, so that rounded start and length
      // add up to the rounded end. From 1.05 to 2.2 the marks are 8 and 18 eighths, which gives
      // 1.25, where 1.15 rounded by itself would give 1.125.
      csv += decimalEighths(eighthsBetween(s.start, s.end));
      csv += ',';
      csv += stripMillimetres;
      csv += centimetresOfMillimetres(millimetresBetween(0, s.start));
      csv += ',';
      csv += centimetresOfMillimetres(millimetresBetween(s.start, s.end));
      if (named) {
        csv += fabricFields[static_cast<std::size_t>(k - 1)];
      }
      csv += "\r\n";
      // Tested after the row's CR LF, so a piece ends with a whole row. The buffer is emptied and
      // filled again once take returns, so a sink must copy what it wants to keep.
      if (csv.size() >= kPieceBytes) {
        take(csv);
        csv.clear();
      }
    }
  }
  // Hands over the last rows, or the header alone for a list without strips.
  if (!csv.empty()) {
    take(csv);
  }
}

std::size_t cuttingListCsvSize(const CuttingList& list, const WeaversFabrics& fabrics) {
  std::size_t size = 0;
  // Counts by writing the whole table, which takes as long as writing it but holds about one piece
  // at a time.
  writeCuttingListCsv(
      list, [&size](std::string_view piece) { size += piece.size(); }, fabrics);
  return size;
}

std::string cuttingListCsv(const CuttingList& list, const WeaversFabrics& fabrics) {
  std::string csv;
  writeCuttingListCsv(
      list, [&csv](std::string_view piece) { csv += piece; }, fabrics);
  return csv;
}

}  // namespace vortell
