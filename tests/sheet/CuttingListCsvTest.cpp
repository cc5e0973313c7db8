// The cutting list as a spreadsheet reads it: the header, one row per strip
// and segment, every field where a spreadsheet expects it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "plan/PlanFixtures.h"
#include "plan/StripPlan.h"
#include "sheet/CuttingList.h"
#include "sheet/CuttingListCsv.h"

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

// "9 1/8", "7/8" or "12" as a number; a fraction in lowest eighths.
double eighthsValue(const std::string& field) {
  int whole = 0;
  int part = 0;
  int parts = 1;
  const bool mixed = std::sscanf(field.c_str(), "%d %d/%d", &whole, &part, &parts) == 3;
  if (!mixed && field.find('/') != std::string::npos) {
    EXPECT_EQ(std::sscanf(field.c_str(), "%d/%d", &part, &parts), 2) << field;
    whole = 0;
  } else if (!mixed) {
    EXPECT_EQ(std::sscanf(field.c_str(), "%d", &whole), 1) << field;
  }
  if (part != 0) {
    EXPECT_TRUE((parts == 2 || parts == 4 || parts == 8) && part % 2 == 1 && part < parts) << field;
  }
  return whole + static_cast<double>(part) / parts;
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
  EXPECT_EQ(rows[3], (std::vector<std::string>{"1", "45", "114.3", "3", "50", "14", "yellow",
                                               "22.5", "22.5", "57.15", "57.15", "45", "22 1/2",
                                               "22 1/2", "114.3", "57.2", "57.2"}));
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
    // Each rounded figure is its exact one to the nearest eighth and
    // millimetre, never the sum of rounded pieces.
    EXPECT_NEAR(eighthsValue(rows[r][12]), start, 1 / 16.0 + 1e-6);
    EXPECT_NEAR(eighthsValue(rows[r][13]), length, 1 / 16.0 + 1e-6);
    EXPECT_NEAR(number(rows[r][15]), start * 2.54, 0.05 + 1e-6);
    EXPECT_NEAR(number(rows[r][16]), length * 2.54, 0.05 + 1e-6);
    if (segment == 3) {
      EXPECT_NEAR(start + length, number(rows[r][1]), 1e-4);
    } else {
      EXPECT_NEAR(start + length, number(rows[r + 1][7]), 1e-4);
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
