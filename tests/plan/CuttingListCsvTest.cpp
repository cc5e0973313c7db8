// The cutting list as a spreadsheet reads it: the header, one row per strip
// and segment, every field where a spreadsheet expects it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "PlanFixtures.h"
#include "plan/CuttingList.h"
#include "plan/CuttingListCsv.h"
#include "plan/StripPlan.h"

namespace vortell {
namespace {

// Splits on CR LF and then on commas. Quotes get no special treatment, so a comma inside a quoted
// field would split it, and an empty field at the end of a row is dropped.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    EXPECT_NE(end, std::string::npos) << "a row without CR LF at " << at;
    // The expectation above does not stop the test. Without this break, npos + 2 would wrap round
    // to 1 and the loop would never end.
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
  // strtod leaves end at the first character it cannot use, so end must be at the terminator. An
  // empty field would pass that check too, hence the separate one.
  EXPECT_TRUE(!field.empty() && *end == '\0') << "not a number: \"" << field << '"';
  return value;
}

TEST(CuttingListCsv, WorkedExampleHasARowPerStripAndSegment) {
  const RugDesign design = test::exampleDesign();
  const CuttingList list = cuttingListOf(design, *planStrips(design));
  const auto rows = parseCsv(cuttingListCsv(list));

  ASSERT_EQ(rows.size(), 1U + 256U * 3U);
  EXPECT_EQ(rows[0].size(), 11U);
  EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "45", "114.3", "1", "20", "1", "blue", "0", "9",
                                               "0", "22.86"}));
  // The third segment starts after 20 + 30 percent of 45 inches, at 22.5, which is 57.15 cm.
  EXPECT_EQ(rows[3], (std::vector<std::string>{"1", "45", "114.3", "3", "50", "14", "yellow",
                                               "22.5", "22.5", "57.15", "57.15"}));
  EXPECT_EQ(rows.back()[0], "256");
  EXPECT_EQ(rows.back()[1], "67.94987");

  // Each row is one segment of its strip, in order: the segments follow
  // each other and end where the strip ends.
  for (std::size_t r = 1; r < rows.size(); ++r) {
    SCOPED_TRACE(r);
    ASSERT_EQ(rows[r].size(), 11U);
    // Row 0 is the header, so row 4 gives strip 2, segment 1.
    const std::size_t strip = (r - 1) / 3 + 1;
    const std::size_t segment = (r - 1) % 3 + 1;
    EXPECT_EQ(number(rows[r][0]), strip);
    EXPECT_EQ(number(rows[r][3]), segment);
    const double start = number(rows[r][7]);
    const double length = number(rows[r][8]);
    // The tolerance grows with the value, and the 1 keeps it above zero for a start of 0.
    EXPECT_NEAR(number(rows[r][9]), start * 2.54, 1e-4 * (1 + start));
    EXPECT_NEAR(number(rows[r][10]), length * 2.54, 1e-4 * (1 + length));
    // The last row is a segment 3, so the other branch always has a next row to read.
    if (segment == 3) {
      EXPECT_NEAR(start + length, number(rows[r][1]), 1e-4);
    } else {
      EXPECT_NEAR(start + length, number(rows[r + 1][7]), 1e-4);
    }
  }
}

}  // namespace
}  // namespace vortell
