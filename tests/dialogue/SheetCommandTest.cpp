// The sheet and the cutting list as the command line writes them, read back
// with pdftotext, pdfinfo and pdftoppm: the texts on every page, the strips
// in order, the paper sizes, the picture's colours, each with both PDF
// writers (the desktop's and the plain one of the web page); and the
// designs that write nothing.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "design/ParameterFile.h"
#include "desktop/cairo/PdfPageWriter.h"
#include "dialogue/CommandLine.h"
#include "dialogue/SheetCommand.h"
#include "documents/PlainPdfPageWriter.h"
#include "plan/CuttingList.h"
#include "plan/CuttingListCsv.h"
#include "plan/SheetText.h"
#include "plan/StripPlan.h"
#include "support/DenseDesign.h"
#include "support/ExampleDesign.h"
#include "support/ProgramRunner.h"
#include "support/SheetFiles.h"

namespace vortell {
namespace {

using test::ProgramRunner;

// Blanks and line ends as single blanks, so that texts laid out in columns
// can be searched for.
std::string squeezed(const std::string& text) {
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

struct Written {
  int status = -1;
  std::string errors;
};

class SheetCommand : public ::testing::Test {
 protected:
  void TearDown() override { releasePdfResources(); }
  void writeDesign(const RugDesign& design) {
    runner_.writeFile("vortell.txt", ParameterFile::write(design));
  }
  Written write(const CommandLine& line) {
    Written w;
    w.status = writeSheetFiles(line, runner_.path("vortell.txt").string(), makeWriter_, w.errors);
    return w;
  }
  CommandLine sheetLine(Paper paper = Paper::A4) {
    CommandLine line;
    line.action = CommandLine::Action::WriteFiles;
    line.sheetFile = runner_.path("sheet.pdf").string();
    line.paper = paper;
    return line;
  }
  // The strip numbers of the cutting list, in the order the pages give them.
  static std::vector<int> stripNumbers(const std::vector<std::string>& pages) {
    std::vector<int> numbers;
    const std::regex strip("Strip (\\d+)");
    for (const std::string& page : pages) {
      for (std::sregex_iterator it(page.begin(), page.end(), strip), end; it != end; ++it) {
        numbers.push_back(std::stoi((*it)[1]));
      }
    }
    return numbers;
  }
  static std::vector<int> oneTo(int n) {
    std::vector<int> numbers;
    for (int i = 1; i <= n; ++i) {
      numbers.push_back(i);
    }
    return numbers;
  }

  ProgramRunner runner_;
  PageWriterMaker makeWriter_ = makePdfPageWriter;
};

struct SheetWriter {
  const char* name;
  PageWriterMaker make;
};

// The tests of what the sheet shows, once with each writer.
class SheetOnPaper : public SheetCommand, public ::testing::WithParamInterface<SheetWriter> {
 protected:
  void SetUp() override { makeWriter_ = GetParam().make; }
};

INSTANTIATE_TEST_SUITE_P(Writers, SheetOnPaper,
                         ::testing::Values(SheetWriter{"Cairo", makePdfPageWriter},
                                           SheetWriter{"Plain", makePlainPdfPageWriter}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SheetOnPaper, WorkedExampleSheetNamesTheDesignOnEveryPageAndListsEveryStrip) {
  writeDesign(test::exampleDesign());
  const Written w = write(sheetLine());
  ASSERT_EQ(w.status, 0) << w.errors;
  EXPECT_EQ(w.errors, "");

  const auto pages = test::pdfPages(runner_.path("sheet.pdf"));
  ASSERT_GE(pages.size(), 3U);
  const std::string count = std::to_string(pages.size());
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p + 1);
    const std::string page = squeezed(pages[p]);
    EXPECT_NE(page.find("Vortell: rug 48 by 30 in, 10 picks/in, 3 segments, increment .2 %, "
                        "256 strips"),
              std::string::npos);
    EXPECT_NE(page.find("Page " + std::to_string(p + 1) + " of " + count), std::string::npos);
  }

  const std::string first = squeezed(pages[0]);
  for (const char* text : {
           "Weaver's sheet",
           "Fabric requirements: 256 strips, 45 to 67.94 inches long",
           "If each strip is 1 inches wide, banner should be: Length = 256 Width = 67.94",
           "20 blue (1), 30 red (4), 50 yellow (14)",
           "Vortell = .2",
           // The fabric per colour: inches, yards, cm, metres, areas.
           "1 blue 2891.52 80.32 7344.46 73.445 2891.52 2.231 1.865",
           "all colours 14457.6 401.6",
           "The plan's picture",
       }) {
    EXPECT_NE(first.find(text), std::string::npos) << text << "\nin: " << first;
  }

  EXPECT_EQ(stripNumbers(pages), oneTo(256));
  const std::string all = squeezed([&] {
    std::string text;
    for (const std::string& page : pages) {
      text += page;
    }
    return text;
  }());
  EXPECT_NE(all.find("Strip 1 1 blue 9 in 4 red 13.5 in 14 yellow 22.5 in 45 in from 0"),
            std::string::npos);
  EXPECT_NE(all.find("Strip 256"), std::string::npos);
  EXPECT_NE(all.find("67.94987 in"), std::string::npos);
  EXPECT_NE(all.find("from 33.97494"), std::string::npos);  // strip 256's yellow
}

// A design of many segments lists them once, then per strip the length of
// each percent's pieces and a mark every ten segments, all the list's own
// numbers.
TEST_P(SheetOnPaper, DenseDesignListsTheSegmentsOnceAndEachStripsPiecesAndMarks) {
  const RugDesign design = test::denseDesign();
  writeDesign(design);
  ASSERT_EQ(write(sheetLine()).status, 0);
  const auto pages = test::pdfPages(runner_.path("sheet.pdf"));
  EXPECT_EQ(stripNumbers(pages), oneTo(6247));

  const CuttingList list = cuttingListOf(design, *planStrips(design));
  std::string text;
  for (const std::string& page : pages) {
    text += page;
  }
  const std::string all = squeezed(text);
  for (const char* key : {"1 2 green 1.5 %", "3 4 red 2", "59 15 white 1.5 %", "60 1 blue 2"}) {
    EXPECT_NE(all.find(key), std::string::npos) << key;
  }
  // Each strip's lines as the layout keeps them: the first with the pieces
  // in inches, the third with the first three marks.
  const auto in = [](float v) { return sheetNumber(v) + " in"; };
  for (const int n : {1, 2, 3127, 6247}) {
    const std::string pieces = "Strip " + std::to_string(n) + " 1.5 % each " +
                               in(list.segment(n, 1).length) + " 2 % each " +
                               in(list.segment(n, 3).length);
    const float length = list.stripLengths[static_cast<std::size_t>(n - 1)];
    const std::string marks = sheetNumber(inchesToCentimetres(length), 2) + " cm" +
                              " segment 11 from " + sheetNumber(list.segment(n, 11).start) +
                              " segment 21 from " + sheetNumber(list.segment(n, 21).start) +
                              " segment 31 from " + sheetNumber(list.segment(n, 31).start) + " ";
    EXPECT_NE(all.find(pieces), std::string::npos) << pieces;
    EXPECT_NE(all.find(marks), std::string::npos) << marks;
  }
}

TEST_P(SheetOnPaper, PaperSizesAreA4AndUsLetter) {
  writeDesign(test::exampleDesign());
  ASSERT_EQ(write(sheetLine(Paper::A4)).status, 0);
  EXPECT_EQ(test::pdfPageSize(runner_.path("sheet.pdf")), "595.276 x 841.89 pts (A4)");
  ASSERT_EQ(write(sheetLine(Paper::Letter)).status, 0);
  EXPECT_EQ(test::pdfPageSize(runner_.path("sheet.pdf")), "612 x 792 pts (letter)");
  // The list still holds every strip on the shorter page.
  EXPECT_EQ(stripNumbers(test::pdfPages(runner_.path("sheet.pdf"))), oneTo(256));
}

TEST_P(SheetOnPaper, StripCountFollowsTheScheduleForEveryIncrement) {
  struct Case {
    float increment;
    int strips;
    const char* text;
  };
  const Case cases[] = {
      {0, 320, "No Vortell requested: every strip has the same length"},
      {-.05F, 351, "No Vortell requested; the increment -.05 % makes each strip shorter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.increment);
    RugDesign design = test::exampleDesign();
    design.increment = c.increment;
    writeDesign(design);
    ASSERT_EQ(write(sheetLine()).status, 0);
    const auto pages = test::pdfPages(runner_.path("sheet.pdf"));
    EXPECT_EQ(stripNumbers(pages), oneTo(c.strips));
    EXPECT_NE(squeezed(pages.at(0)).find(c.text), std::string::npos);
  }
}

TEST_P(SheetOnPaper, ThePictureAndTheSamplesAreInThePaletteColours) {
  writeDesign(test::exampleDesign());
  ASSERT_EQ(write(sheetLine()).status, 0);
  const test::RenderedPage page = test::renderPage(runner_.path("sheet.pdf"), 1);
  ASSERT_GT(page.width, 0);
  const auto count = [&page](std::array<unsigned char, 3> color) {
    return std::count(page.pixels.begin(), page.pixels.end(), color);
  };
  // The picture covers thousands of pixels in each of the design's colours;
  // the samples of the colour table alone cover a few dozen.
  EXPECT_GT(count({0, 0, 170}), 2000);
  EXPECT_GT(count({170, 0, 0}), 2000);
  EXPECT_GT(count({255, 255, 85}), 2000);
  EXPECT_LT(count({0, 170, 0}), 50);  // green is not in the design

  // The cutting list shows each segment's colour beside it: a sample of
  // each of the three colours for every strip on the page.
  const test::RenderedPage list = test::renderPage(runner_.path("sheet.pdf"), 2);
  ASSERT_GT(list.width, 0);
  const auto samples = [&list](std::array<unsigned char, 3> color) {
    return std::count(list.pixels.begin(), list.pixels.end(), color);
  };
  for (const std::array<unsigned char, 3> color :
       {std::array<unsigned char, 3>{0, 0, 170}, {170, 0, 0}, {255, 255, 85}}) {
    EXPECT_GT(samples(color), 17 * 9) << "17 strips of samples, 5 by 5 pixels less the frame";
  }
}

// The plain writer's fonts have other widths than the desktop's, but the
// sheet's layout is the same: the same pages, each with the same texts.
TEST_F(SheetCommand, BothWritersGiveTheSamePagesOfText) {
  writeDesign(test::exampleDesign());
  for (const Paper paper : {Paper::A4, Paper::Letter}) {
    SCOPED_TRACE(paper == Paper::A4 ? "A4" : "Letter");
    makeWriter_ = makePdfPageWriter;
    ASSERT_EQ(write(sheetLine(paper)).status, 0);
    const auto cairo = test::pdfPages(runner_.path("sheet.pdf"));
    makeWriter_ = makePlainPdfPageWriter;
    ASSERT_EQ(write(sheetLine(paper)).status, 0);
    const auto plain = test::pdfPages(runner_.path("sheet.pdf"));
    ASSERT_EQ(plain.size(), cairo.size());
    for (std::size_t p = 0; p < plain.size(); ++p) {
      EXPECT_EQ(squeezed(plain[p]), squeezed(cairo[p])) << "page " << p + 1;
    }
  }
}

TEST_F(SheetCommand, CuttingListCsvIsWrittenAsTheSpreadsheetTable) {
  writeDesign(test::exampleDesign());
  CommandLine line;
  line.action = CommandLine::Action::WriteFiles;
  line.cuttingListFile = runner_.path("list.csv").string();
  ASSERT_EQ(write(line).status, 0);
  const std::string csv = runner_.readFile("list.csv");
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")), kCuttingListCsvHeader);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 256 * 3);
  EXPECT_FALSE(std::filesystem::exists(runner_.path("sheet.pdf")));
}

TEST_F(SheetCommand, DesignsThatCannotBePlannedWriteNothing) {
  struct Case {
    const char* name;
    std::function<void(RugDesign&)> change;  // null: no design file at all
    std::string errors;
  };
  const Case cases[] = {
      {"NoDesignFile", nullptr, "vortell: File not found\n"},
      {"SizesNotTotalling100", [](RugDesign& d) { d.segmentSizes[1] = 21; },
       "vortell: " + std::string(ParameterFile::kSizesMessage) + "\n"},
      {"TooManyStrips",
       [](RugDesign& d) {
         d.ratio = 0;
         d.increment = 0;
       },
       "vortell: error before #22\n"},
      {"LongestStripUnbounded",
       [](RugDesign& d) {
         d.length = 1;
         d.picksPerInch = 1;
         d.increment = -50;
       },
       "vortell: ERROR: BETWEEN #95 AND #96\n"},
      {"PicksGoDown", [](RugDesign& d) { d.picksPerInch = -10; },
       "vortell: ERROR: PICKS CANNOT REACH THE TOP OF THE RUG\n"},
      {"PicksPerInchZero", [](RugDesign& d) { d.picksPerInch = 0; }, "vortell: Division by zero\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(runner_.path("vortell.txt"));
    if (c.change) {
      RugDesign design = test::exampleDesign();
      c.change(design);
      runner_.writeFile("vortell.txt", ParameterFile::write(design));
    }
    runner_.writeFile("sheet.pdf", "an older sheet");
    CommandLine line = sheetLine();
    line.cuttingListFile = runner_.path("list.csv").string();
    const Written w = write(line);
    EXPECT_EQ(w.status, 1);
    EXPECT_EQ(w.errors, c.errors);
    EXPECT_EQ(runner_.readFile("sheet.pdf"), "an older sheet");
    EXPECT_FALSE(std::filesystem::exists(runner_.path("list.csv")));
  }
}

TEST_F(SheetCommand, AFileThatCannotBeWrittenIsReported) {
  writeDesign(test::exampleDesign());
  CommandLine line = sheetLine();
  line.sheetFile = runner_.path("no such folder/sheet.pdf").string();
  const Written w = write(line);
  EXPECT_EQ(w.status, 1);
  EXPECT_EQ(w.errors, "vortell: cannot write " + *line.sheetFile + ": No such file or directory\n");
}

}  // namespace
}  // namespace vortell
