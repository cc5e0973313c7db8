// The cutting list as a spreadsheet reads it: the header, one row per strip
// and segment, every field where a spreadsheet expects it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "plan/PlanFixtures.h"
#include "plan/StripPlan.h"
#include "sheet/CuttingList.h"
#include "sheet/CuttingListCsv.h"
#include "support/DenseDesign.h"
#include "support/ExampleDesign.h"
#include "support/UnevenDesign.h"

namespace vortell {
namespace {

std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "a row without CR LF at " << at;
    if (end == std::string::npos) {
      break;
    }
    std::vector<std::string> fields;
    std::stringstream line(text.substr(at, end - at));
    for (std::string field; std::getline(line, field, ',');) {
      fields.push_back(field);
    }
    rows.push_back(fields);
    at = end + 2;
  }
  return rows;
}

double number(const std::string& field) {
  char* end = nullptr;
  const double value = std::strtod(field.c_str(), &end);
  EXPECT_TRUE(!field.empty() && *end == '\0') << "not a number: \"" << field << '"';
  return value;
}

// Digits with at most one point among them and a sign before: no fraction,
// no exponent, nothing a spreadsheet could take for a date or text.
bool plainDecimal(const std::string& field) {
  std::size_t at = field.starts_with('-') ? 1 : 0;
  bool point = false;
  bool digit = false;
  for (; at < field.size(); ++at) {
    const char c = field[at];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return false;
    }
  }
  return digit && !field.ends_with('.');
}

// A rounded figure as a whole number of steps (8 to the inch, 10 to the
// centimetre); the figure must be a whole number of them.
long long stepsOf(const std::string& field, double perUnit) {
  const double steps = number(field) * perUnit;
  EXPECT_NEAR(steps, std::nearbyint(steps), 1e-6) << field;
  return std::llround(steps);
}

TEST(CuttingListCsv, WorkedExampleHasARowPerStripAndSegment) {
  const RugDesign design = test::exampleDesign();
  const CuttingList list = cuttingListOf(design, *planStrips(design));
  const auto rows = parseCsv(cuttingListCsv(list));

  ASSERT_EQ(rows.size(), 1U + 256U * 3U);
  EXPECT_EQ(rows[0].size(), 17U);
  EXPECT_EQ(rows[1],
            (std::vector<std::string>{"1", "45", "114.3", "1", "20", "1", "blue", "0", "9", "0",
                                      "22.86", "45", "0", "9", "114.3", "0.0", "22.9"}));
  // Yellow begins at 22.5 in, 571.5 mm, rounded to 572 mm: its piece is
  // 1143 - 572 mm, so that the three add up to the strip's 114.3 cm.
  EXPECT_EQ(rows[3], (std::vector<std::string>{"1", "45", "114.3", "3", "50", "14", "yellow",
                                               "22.5", "22.5", "57.15", "57.15", "45", "22.5",
                                               "22.5", "114.3", "57.2", "57.1"}));
  // The exact figures, then those a tape measure shows: 67.94987 in is
  // 68 in to the eighth; its yellow starts at 33.97494 in, 34 in, 86.3 cm.
  EXPECT_EQ(rows.back(),
            (std::vector<std::string>{"256", "67.94987", "172.5927", "3", "50", "14", "yellow",
                                      "33.97494", "33.97494", "86.29634", "86.29634", "68", "34",
                                      "34", "172.6", "86.3", "86.3"}));

  // Each row is one segment of its strip, in order: the segments follow
  // each other and end where the strip ends.
  for (std::size_t r = 1; r < rows.size(); ++r) {
    SCOPED_TRACE(r);
    ASSERT_EQ(rows[r].size(), 17U);
    const std::size_t strip = (r - 1) / 3 + 1;
    const std::size_t segment = (r - 1) % 3 + 1;
    EXPECT_EQ(number(rows[r][0]), strip);
    EXPECT_EQ(number(rows[r][3]), segment);
    const double start = number(rows[r][7]);
    const double length = number(rows[r][8]);
    EXPECT_NEAR(number(rows[r][9]), start * 2.54, 1e-4 * (1 + start));
    EXPECT_NEAR(number(rows[r][10]), length * 2.54, 1e-4 * (1 + length));
    if (segment == 3) {
      EXPECT_NEAR(start + length, number(rows[r][1]), 1e-4);
    } else {
      EXPECT_NEAR(start + length, number(rows[r + 1][7]), 1e-4);
    }
  }
}

// In every strip of designs of 1 to 500 segments, each rounded mark is its
// exact mark to the nearest eighth and millimetre, each rounded piece the
// difference of its rounded marks, and so the pieces add up to the rounded
// strip exactly; no piece is off its exact length by a step or more. Every
// figure is a plain decimal number.
TEST(CuttingListCsv, RoundedPiecesAddUpToTheirStripInEveryStrip) {
  std::vector<std::pair<std::string, RugDesign>> designs{{"example", test::exampleDesign()},
                                                         {"dense", test::denseDesign()}};
  for (const int count : {1, 2, 3, 13, 40, 101, 500}) {
    designs.emplace_back(std::to_string(count) + " uneven segments", test::unevenDesign(count));
  }
  for (const auto& [name, design] : designs) {
    SCOPED_TRACE(name);
    const CuttingList list = cuttingListOf(design, *planStrips(design));
    const std::string csv = cuttingListCsv(list);
    const auto rows = parseCsv(csv);
    ASSERT_EQ(rows.size(), 1 + static_cast<std::size_t>(list.stripCount()) * list.segmentCount);
    int wrong = 0;
    for (std::size_t r = 1; r < rows.size() && wrong < 5; ++r) {
      const auto& row = rows[r];
      for (std::size_t f = 0; f < row.size(); ++f) {
        if (f != 6 && !plainDecimal(row[f])) {
          ++wrong;
          ADD_FAILURE() << "row " << r << ": not a plain decimal number: " << row[f];
        }
      }
      const bool last = (r - 1) % static_cast<std::size_t>(list.segmentCount) ==
                        static_cast<std::size_t>(list.segmentCount - 1);
      const double start = number(row[7]);
      const double end = last ? number(row[1]) : number(rows[r + 1][7]);
      struct Units {
        std::size_t strip, start, length;
        double perInch, perUnit;
      };
      for (const Units u : {Units{11, 12, 13, 8, 8}, Units{14, 15, 16, 25.4, 10}}) {
        const long long markSteps = stepsOf(row[u.start], u.perUnit);
        const long long endSteps =
            last ? stepsOf(row[u.strip], u.perUnit) : stepsOf(rows[r + 1][u.start], u.perUnit);
        const long long pieceSteps = stepsOf(row[u.length], u.perUnit);
        // The exact figure's text holds 7 digits: a mark within that of
        // half a step may have been rounded either way.
        const double slack = 0.5 + 1e-6 * start * u.perInch;
        const bool ok = std::fabs(static_cast<double>(markSteps) - start * u.perInch) <= slack &&
                        pieceSteps == endSteps - markSteps &&
                        std::fabs(static_cast<double>(pieceSteps) - (end - start) * u.perInch) < 1;
        if (!ok) {
          ++wrong;
          ADD_FAILURE() << "row " << r << ": " << row[u.start] << ", " << row[u.length] << " mark "
                        << markSteps << " end " << endSteps << " piece " << pieceSteps << " exact "
                        << start << " to " << end;
        }
      }
    }
  }
}

// The table comes in pieces of bounded size, which put together are the
// whole table.
TEST(CuttingListCsv, StreamsInPiecesThatMakeTheWholeTable) {
  const RugDesign design = test::exampleDesign();
  const CuttingList list = cuttingListOf(design, *planStrips(design));
  std::string joined;
  std::size_t pieces = 0;
  std::size_t largest = 0;
  writeCuttingListCsv(list, [&](std::string_view piece) {
    ++pieces;
    largest = std::max(largest, piece.size());
    joined += piece;
  });
  EXPECT_EQ(joined, cuttingListCsv(list));
  EXPECT_EQ(cuttingListCsvSize(list), joined.size());
  EXPECT_GT(pieces, 1U);
  EXPECT_LT(largest, 80U * 1024U);
}

}  // namespace
}  // namespace vortell
