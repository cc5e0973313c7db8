// The cutting list as spreadsheets read it: LibreOffice Calc (converting
// the CSV, headless, to its flat XML document) and Python's csv and float
// read every figure as a number, never a date or text, and as the number
// the cutting list wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "plan/StripPlan.h"
#include "sheet/CuttingList.h"
#include "sheet/CuttingListCsv.h"
#include "support/ExampleDesign.h"
#include "support/ProgramRunner.h"
#include "support/SheetFiles.h"
#include "support/UnevenDesign.h"

namespace vortell {
namespace {

constexpr std::size_t kColourName = 6;

// One spreadsheet cell: its type and value as Calc stored them.
struct Cell {
  std::string type;
  std::string value;
};

std::string attribute(const std::string& element, const std::string& name) {
  const std::size_t at = element.find(name + "=\"");
  if (at == std::string::npos) {
    return {};
  }
  const std::size_t start = at + name.size() + 2;
  return element.substr(start, element.find('"', start) - start);
}

// The rows of a flat XML spreadsheet, each cell as often as it repeats.
std::vector<std::vector<Cell>> calcRows(const std::string& xml) {
  std::vector<std::vector<Cell>> rows;
  const std::string rowTag = "<table:table-row";
  const std::string cellTag = "<table:table-cell";
  for (std::size_t row = xml.find(rowTag); row != std::string::npos;) {
    const std::size_t next = xml.find(rowTag, row + 1);
    const std::string text = xml.substr(row, next == std::string::npos ? next : next - row);
    std::vector<Cell> cells;
    for (std::size_t at = text.find(cellTag); at != std::string::npos;
         at = text.find(cellTag, at + 1)) {
      const std::string element = text.substr(at, text.find('>', at) - at);
      const std::string repeated = attribute(element, "table:number-columns-repeated");
      const int times = repeated.empty() ? 1 : std::stoi(repeated);
      for (int i = 0; i < times && cells.size() < 17; ++i) {
        cells.push_back(
            {attribute(element, "office:value-type"), attribute(element, "office:value")});
      }
    }
    rows.push_back(cells);
    row = next;
  }
  return rows;
}

class CuttingListSpreadsheet : public ::testing::Test {
 protected:
  // The example, and a short rug of 500 segments whose smallest pieces are
  // a few hundredths of an inch (once written as "6.095999E-02").
  static std::vector<RugDesign> designs() {
    RugDesign many = test::unevenDesign(500);
    many.length = 3;
    return {test::exampleDesign(), many};
  }
  test::ProgramRunner runner_;
};

TEST_F(CuttingListSpreadsheet, CalcReadsEveryFigureAsTheNumberWritten) {
  for (const RugDesign& design : designs()) {
    SCOPED_TRACE(design.segmentCount);
    const std::string csv = cuttingListCsv(cuttingListOf(design, *planStrips(design)));
    runner_.writeFile("list.csv", csv);
    const std::string folder = runner_.directory().string();
    const test::ShellResult converted = test::runShell(
        "cd " + test::quoted(folder) + " && soffice -env:UserInstallation=file://" + folder +
        "/office --headless --convert-to fods list.csv >/dev/null 2>&1; echo $?");
    ASSERT_EQ(converted.output, "0\n") << "LibreOffice Calc could not convert the CSV";
    const auto rows = calcRows(runner_.readFile("list.fods"));
    std::istringstream lines(csv);
    std::size_t r = 0;
    int wrong = 0;
    for (std::string line; std::getline(lines, line) && wrong < 5; ++r) {
      ASSERT_LT(r, rows.size());
      if (r == 0) {
        continue;  // the header
      }
      if (!line.empty() && line.back() == '\r') {
        line.pop_back();
      }
      std::vector<std::string> fields;
      std::stringstream split(line);
      for (std::string field; std::getline(split, field, ',');) {
        fields.push_back(field);
      }
      ASSERT_EQ(rows[r].size(), fields.size()) << line;
      for (std::size_t c = 0; c < fields.size(); ++c) {
        const Cell& cell = rows[r][c];
        const bool ok =
            c == kColourName
                ? cell.type == "string"
                : cell.type == "float" &&
                      std::fabs(std::strtod(cell.value.c_str(), nullptr) -
                                std::strtod(fields[c].c_str(), nullptr)) <=
                          1e-12 * (1 + std::fabs(std::strtod(fields[c].c_str(), nullptr)));
        if (!ok) {
          ++wrong;
          ADD_FAILURE() << "row " << r << " column " << c + 1 << ": \"" << fields[c]
                        << "\" read as " << cell.type << " " << cell.value;
        }
      }
    }
    EXPECT_EQ(r, rows.size());
  }
}

TEST_F(CuttingListSpreadsheet, PythonReadsEveryFigureAsAFloat) {
  for (const RugDesign& design : designs()) {
    SCOPED_TRACE(design.segmentCount);
    runner_.writeFile("list.csv", cuttingListCsv(cuttingListOf(design, *planStrips(design))));
    // Every field but the colour name of every row but the header through
    // float(); what fails is printed.
    const test::ShellResult read = test::runShell(
        "python3 -c 'import csv, sys\n"
        "rows = list(csv.reader(open(sys.argv[1], newline=\"\")))\n"
        "bad = [(n, f) for n, row in enumerate(rows[1:], 2) for c, f in enumerate(row)\n"
        "       if c != 6 and not f.replace(\".\", \"\", 1).lstrip(\"-\").isdigit()]\n"
        "[float(f) for row in rows[1:] for c, f in enumerate(row) if c != 6]\n"
        "print(len(rows), bad[:5])' " +
        test::quoted(runner_.path("list.csv")));
    const std::size_t rowCount = 1 + static_cast<std::size_t>(planStrips(design)->stripCount) *
                                         static_cast<std::size_t>(design.segmentCount);
    EXPECT_EQ(read.output, std::to_string(rowCount) + " []\n");
  }
}

}  // namespace
}  // namespace vortell
