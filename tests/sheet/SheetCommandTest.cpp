// The sheet and the cutting list as the command line writes them, read back
// with pdftotext, pdfinfo and pdftoppm: the texts on every page, the strips
// in order, the paper sizes, the picture's colours, each with both PDF
// writers (the desktop's and the plain one of the web page); and the
// designs that write nothing.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "design/ParameterFile.h"
#include "desktop/cairo/PdfPageWriter.h"
#include "documents/PlainPdfPageWriter.h"
#include "plan/StripPlan.h"
#include "sheet/CuttingList.h"
#include "sheet/CuttingListCsv.h"
#include "sheet/SheetCommand.h"
#include "sheet/SheetText.h"
#include "support/DenseDesign.h"
#include "support/ExampleDesign.h"
#include "support/ProgramRunner.h"
#include "support/SheetFiles.h"
#include "support/UnevenDesign.h"

namespace vortell {
namespace {

using test::ProgramRunner;

// The time the tests' sheets are made at: noon (UTC) on 23 December 2026.
constexpr std::time_t kMade = 1798027200;

// kMade in the local time, as strftime's pattern gives it: "2026-12-23".
std::string localMade(const char* pattern) {
  std::tm local{};
  localtime_r(&kMade, &local);
  std::array<char, 40> text{};
  std::strftime(text.data(), text.size(), pattern, &local);
  return text.data();
}

// Blanks and line ends as single blanks, so that texts laid out in columns
// can be searched for.
std::string squeezed(const std::string& text) {
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

struct Written {
  int status = -1;
  std::string errors;
};

// What a command line asks of the sheet command.
struct Request {
  SheetFiles files;
  SheetOptions options;
};

class SheetCommand : public ::testing::Test {
 protected:
  void TearDown() override { releasePdfResources(); }
  void writeDesign(const RugDesign& design) {
    runner_.writeFile("vortell.txt", ParameterFile::write(design));
  }
  Written write(const Request& line) {
    Written w;
    w.status = writeSheetFiles(line.files, line.options, runner_.path("vortell.txt").string(),
                               makeWriter_, w.errors, kMade);
    return w;
  }
  Request sheetLine(Paper paper = Paper::A4) {
    Request line;
    line.files.sheet = runner_.path("sheet.pdf").string();
    line.options.paper = paper;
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

// A length as the sheet prints it, "9 1/8", "7/8", "12" or "under 1/8",
// in eighths; a length in centimetres, "22.9" or "under 0.1", in
// millimetres. Under a step counts as none.
long long eighthsOf(const std::string& text) {
  if (text.starts_with("under")) {
    return 0;
  }
  int whole = 0;
  int part = 0;
  int parts = 1;
  if (std::sscanf(text.c_str(), "%d %d/%d", &whole, &part, &parts) == 3) {
    return whole * 8LL + part * (8 / parts);
  }
  if (std::sscanf(text.c_str(), "%d/%d", &part, &parts) == 2) {
    return part * (8 / parts);
  }
  return std::stoll(text) * 8;
}
long long millimetresOf(const std::string& text) {
  return text.starts_with("under") ? 0 : std::llround(std::stod(text) * 10);
}

// The lines of each strip of the cutting list, from its "Strip n" line to
// the next strip's.
std::vector<std::vector<std::string>> stripBlocks(const std::vector<std::string>& pages) {
  std::vector<std::vector<std::string>> blocks;
  const std::regex head(R"(^\s*Strip \d+\b)");
  for (const std::string& page : pages) {
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
      if (std::regex_search(line, head)) {
        blocks.emplace_back();
      }
      if (!blocks.empty() && line.find("Page ") == std::string::npos) {
        blocks.back().push_back(line);
      }
    }
  }
  return blocks;
}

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
  const std::string folder = runner_.path("vortell.txt").parent_path().filename().string();
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p + 1);
    const std::string page = squeezed(pages[p]);
    EXPECT_NE(page.find("Vortell: rug 48 by 30 in, 10 picks/in, 3 segments, increment 0.2 %, "
                        "256 strips"),
              std::string::npos);
    EXPECT_NE(page.find("Page " + std::to_string(p + 1) + " of " + count), std::string::npos);
    EXPECT_NE(
        page.find("Design file " + folder + "/vortell.txt, sheet made " + localMade("%Y-%m-%d")),
        std::string::npos)
        << page.substr(0, 300);
  }

  const std::string first = squeezed(pages[0]);
  for (const char* text : {
           "Weaver's sheet",
           "256 strips: strip 1 is 45 in (114.3 cm), strip 256 is 68 in (172.6 cm)",
           // Rounded up, so that it holds the longest strip, 67.94987 in.
           "Banner: 256 in long by 68 in wide (650.3 cm by 172.6 cm; 7.12 by 1.89 yd, 6.51 by "
           "1.73 m), to cut the 256 strips of 1 in from side by side; as wide as the longest "
           "strip, strip 256",
           "rounded to the nearest 1/8 in and the nearest millimetre",
           "20 blue (1), 30 red (4), 50 yellow (14)",
           "Vortell = 0.2",
           // The fabric per colour: the strips' length in yards and metres,
           // their area, and the fabric 44 in wide to buy: 2891.52 in of
           // strip 1 in wide is 65.72 in of it, 1.826 yd, 1.669 m.
           // Yellow's 256 pieces of 22 1/2 to 34 in take a torn strip each.
           "1 blue 80.32 2.23 1.83 73 2.03 1.86",
           "14 yellow 200.80 5.58 4.57 256 7.12 6.51",
           "all colours 401.60 11.16 9.13 446 12.39 11.33",
           "No margin is included",
           "Joins and take-up: 0.",
           "The plan's picture",
           "The first pick is at the bottom edge",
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
  // Sewing order left to right, each length and mark to the 1/8 in and
  // the millimetre.
  // Yellow's mark is 57.2 cm, its piece 114.3 - 57.2 cm.
  EXPECT_NE(all.find("Strip 1 1. blue (1) 2. red (4) 3. yellow (14) 45 in 9 in 22.9 cm 13 1/2 in "
                     "34.3 cm 22 1/2 in 57.1 cm 114.3 cm from 0 in 0.0 cm from 9 in 22.9 cm "
                     "from 22 1/2 in 57.2 cm"),
            std::string::npos);
  // Strip 256 is 67.94987 in; its yellow begins at 33.97494 in.
  EXPECT_NE(all.find("Strip 256 1. blue (1) 2. red (4) 3. yellow (14) 68 in 13 5/8 in 34.5 cm "
                     "20 3/8 in 51.8 cm 34 in 86.3 cm 172.6 cm from 0 in 0.0 cm from 13 5/8 in "
                     "34.5 cm from 34 in 86.3 cm"),
            std::string::npos);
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
  for (const char* key : {"1 green (2) 1.5 % 2 cyan (3) 1.5 % 3 red (4) 2%",
                          "58 yellow (14) 1.5 % 59 white (15) 1.5 % 60 blue (1) 2%"}) {
    EXPECT_NE(all.find(key), std::string::npos) << key;
  }
  // Page 1 holds the design, summarised, and the whole fabric table.
  const std::string first = squeezed(pages.front());
  EXPECT_NE(first.find("60 colour segments in each strip, of 1.5 to 2 %, in 15 colours"),
            std::string::npos)
      << first;
  EXPECT_NE(first.find("all colours"), std::string::npos) << first;
  // Each strip's pieces of each percent, and every tenth segment's mark
  // in both units, each the list's own figure rounded.
  const auto blocks = stripBlocks(pages);
  ASSERT_EQ(blocks.size(), 6247U);
  EXPECT_NE(squeezed(blocks[0][0]).find("Strip 1 1.5 % x 40 7/8 in * 2 % x 20 1 1/4 in *"),
            std::string::npos)
      << blocks[0][0];
  for (const int n : {1, 2, 3127, 6247}) {
    std::string block;
    for (const std::string& line : blocks[static_cast<std::size_t>(n - 1)]) {
      block += line + "\n";
    }
    block = squeezed(block);
    EXPECT_TRUE(block.starts_with(" Strip " + std::to_string(n) + " ")) << block;
    for (int k = 11; k <= 51; k += 10) {
      const std::string mark =
          "segment " + std::to_string(k) + " at " + inchesText(list.segment(n, k).start);
      EXPECT_NE(block.find(mark), std::string::npos) << mark << " in " << block;
      EXPECT_NE(block.find(centimetresText(list.segment(n, k).start)), std::string::npos);
    }
  }
}

// Read off the pages as a weaver reads them: in every strip of designs of
// 1 to 500 segments, the pieces to cut add up to the strip's length, in
// eighths and in millimetres, and each is the distance between its marks;
// a design of many segments counts every segment in its pieces of each
// percent, which add up to the strip in the same way.
TEST_F(SheetCommand, EveryStripsPiecesAddUpToItsLength) {
  const std::string length = R"((\d+ \d+/\d+|\d+/\d+|\d+|under 1/8))";
  const std::regex stripLength(R"(^\s*)" + length + " in");
  const std::regex stripCentimetres(R"(^\s*(\d+\.\d) cm)");
  const std::regex cell("(from )?" + length + R"( in( \*)?\s+(\d+\.\d|under 0\.1) cm)");
  const std::regex group(R"((\d+(?:\.\d+)?) ?% ?x ?(\d+)\s+)" + length + " in");
  struct Case {
    std::string name;
    RugDesign design;
    SheetOptions options;
  };
  const SheetOptions joined{.joinAllowance = 1, .takeUp = 15};
  std::vector<Case> designs{{"example", test::exampleDesign(), {}},
                            {"dense", test::denseDesign(), {}},
                            {"example, joins and take-up", test::exampleDesign(), joined},
                            {"dense, joins and take-up", test::denseDesign(), joined}};
  for (const int count : {1, 7, 12, 13, 40, 500}) {
    designs.push_back({std::to_string(count) + " uneven segments", test::unevenDesign(count), {}});
  }
  for (const auto& [name, design, options] : designs) {
    SCOPED_TRACE(name);
    writeDesign(design);
    Request line = sheetLine();
    line.options = options;
    ASSERT_EQ(write(line).status, 0);
    const auto blocks = stripBlocks(test::pdfPages(runner_.path("sheet.pdf")));
    const auto segments = static_cast<long long>(design.segmentCount);
    ASSERT_EQ(blocks.size(), static_cast<std::size_t>(planStrips(design)->stripCount));
    int wrong = 0;
    for (std::size_t n = 0; n < blocks.size() && wrong < 3; ++n) {
      const std::vector<std::string>& lines = blocks[n];
      std::smatch m;
      ASSERT_GE(lines.size(), 3U);
      ASSERT_TRUE(std::regex_search(lines[1], m, stripLength)) << lines[1];
      const long long stripEighths = eighthsOf(m[1]);
      ASSERT_TRUE(std::regex_search(lines[2], m, stripCentimetres)) << lines[2];
      const long long stripMillimetres = millimetresOf(m[1]);
      std::string text;
      for (const std::string& line : lines) {
        text += line + "\n";
      }
      std::ostringstream found;
      if (segments <= 12) {
        std::vector<std::array<long long, 2>> pieces;
        std::vector<std::array<long long, 2>> marks;
        for (std::sregex_iterator it(text.begin(), text.end(), cell), end; it != end; ++it) {
          const std::array<long long, 2> figure{eighthsOf((*it)[2]), millimetresOf((*it)[4])};
          ((*it)[1].matched ? marks : pieces).push_back(figure);
        }
        if (pieces.size() != static_cast<std::size_t>(segments) || marks.size() != pieces.size()) {
          found << pieces.size() << " pieces and " << marks.size() << " marks";
        } else {
          for (std::size_t k = 0; k < pieces.size(); ++k) {
            for (std::size_t u = 0; u < 2; ++u) {
              const long long next = k + 1 < marks.size()
                                         ? marks[k + 1][u]
                                         : (u == 0 ? stripEighths : stripMillimetres);
              if (pieces[k][u] != next - marks[k][u]) {
                found << "piece " << k + 1 << " is not the distance between its marks; ";
              }
            }
          }
        }
      } else {
        long long counted = 0;
        long long eighths = 0;
        for (std::sregex_iterator it(text.begin(), text.end(), group), end; it != end; ++it) {
          counted += std::stoll((*it)[2]);
          eighths += std::stoll((*it)[2]) * eighthsOf((*it)[3]);
        }
        if (counted != segments || eighths != stripEighths) {
          found << counted << " pieces of " << eighths << " eighths";
        }
      }
      if (!found.str().empty()) {
        ++wrong;
        ADD_FAILURE() << "strip " << n + 1 << ": " << found.str() << "\n" << text;
      }
    }
  }
}

// The sheet's own cutting by colour is the proof of its fabric to buy:
// read off the pages, every piece of each colour stands on one torn strip,
// no torn strip holds more than the fabric's width, the torn strips are
// numbered in turn to the count the colour's line gives, and that count
// times the strip width is the fabric to buy.
TEST_F(SheetCommand, EveryPieceStandsOnATornStripOfTheSheet) {
  const std::string length = R"((\d+ \d+/\d+|\d+/\d+|\d+|under 1/8))";
  const std::regex title(R"((\d+) [a-z ]+: (\d+) pieces; (\d+) torn strips, buy (\d+\.\d\d) yd)");
  const std::regex size(length + R"( in x (\d+))");
  const std::regex piece(R"((?:(\d+) x )?)" + length + " in");
  const std::regex torn(R"((?:^|\s)(\d+)(?:-(\d+))?: ((?:\d+ x )?)" + length +
                        R"( in(?: \+ (?:\d+ x )?)" + length + R"( in)*))");
  for (const RugDesign& design : {test::exampleDesign(), test::unevenDesign(40)}) {
    writeDesign(design);
    ASSERT_EQ(write(sheetLine()).status, 0);
    const auto pages = test::pdfPages(runner_.path("sheet.pdf"));
    std::string section;
    for (const std::string& page : pages) {
      section += page;
    }
    section = section.substr(section.find("Cutting by colour"));
    section = section.substr(0, section.find("Cutting list"));
    std::istringstream lines(section);
    int colours = 0;
    long long pieces = 0;
    long long sizes = 0;
    long long onStrips = 0;
    long long tornStrips = 0;
    long long numbered = 0;
    const auto finish = [&] {
      if (colours > 0) {
        EXPECT_EQ(sizes, pieces) << "colour " << colours;
        EXPECT_EQ(onStrips, pieces) << "colour " << colours;
        EXPECT_EQ(numbered, tornStrips) << "colour " << colours;
      }
    };
    for (std::string line; std::getline(lines, line);) {
      std::smatch m;
      if (std::regex_search(line, m, title)) {
        finish();
        ++colours;
        pieces = std::stoll(m[2]);
        tornStrips = std::stoll(m[3]);
        EXPECT_EQ(m[4].str(), fixedNumber(tornStrips * design.stripWidth / 36.0, 2, Rounding::Up));
        sizes = 0;
        onStrips = 0;
        numbered = 0;
        continue;
      }
      for (std::sregex_iterator it(line.begin(), line.end(), size), end; it != end; ++it) {
        sizes += std::stoll((*it)[2]);
      }
      for (std::sregex_iterator it(line.begin(), line.end(), torn), end; it != end; ++it) {
        const long long from = std::stoll((*it)[1]);
        const long long to = (*it)[2].matched ? std::stoll((*it)[2]) : from;
        EXPECT_EQ(from, numbered + 1) << line;
        numbered = to;
        const std::string held = (*it)[3];
        long long eighths = 0;
        long long count = 0;
        for (std::sregex_iterator p(held.begin(), held.end(), piece), e; p != e; ++p) {
          const long long n = (*p)[1].matched ? std::stoll((*p)[1]) : 1;
          count += n;
          eighths += n * std::max(1LL, eighthsOf((*p)[2]));
        }
        EXPECT_LE(eighths, 44 * 8) << "an over-full torn strip: " << held;
        onStrips += count * (to - from + 1);
      }
    }
    finish();
    EXPECT_EQ(colours, design.segmentCount > 3 ? 16 : 3);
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

// pdfinfo's line of the field, without the field's name: "Vortell".
std::string infoField(const std::string& info, const std::string& field) {
  const std::size_t at = info.find("\n" + field + ":");
  if (at == std::string::npos) {
    return "(none)";
  }
  const std::size_t start = info.find_first_not_of(' ', at + field.size() + 2);
  return info.substr(start, info.find('\n', start) - start);
}

TEST_P(SheetOnPaper, DocumentInformationGivesTitleAuthorCreatorAndTheDayMade) {
  writeDesign(test::exampleDesign());
  ASSERT_EQ(write(sheetLine()).status, 0);
  const std::string info =
      "\n" + test::runShell("pdfinfo -isodates " + test::quoted(runner_.path("sheet.pdf"))).output;
  EXPECT_EQ(infoField(info, "Title"),
            "Weaver's sheet: rug 48 by 30 in, 10 picks/in, 3 segments, increment 0.2 %, 256 "
            "strips");
  EXPECT_EQ(infoField(info, "Author"), "Vortell");
  EXPECT_EQ(infoField(info, "Creator"), "Vortell");
  // The time the pages' heads give the day of.
  EXPECT_EQ(infoField(info, "CreationDate").substr(0, 19), localMade("%Y-%m-%dT%H:%M:%S")) << info;
}

TEST_P(SheetOnPaper, CentimetresFirstGiveTheRugInCentimetresInEveryPagesHead) {
  writeDesign(test::exampleDesign());
  Request line = sheetLine();
  line.options.units = Units::Centimetres;
  ASSERT_EQ(write(line).status, 0);
  const auto pages = test::pdfPages(runner_.path("sheet.pdf"));
  ASSERT_GE(pages.size(), 3U);
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p + 1);
    // 48 in and 30 in are 121.92 cm and 76.2 cm.
    EXPECT_NE(squeezed(pages[p]).find("Vortell: rug 121.9 cm by 76.2 cm, 10 picks/in, 3 "
                                      "segments, increment 0.2 %, 256 strips"),
              std::string::npos)
        << pages[p].substr(0, 300);
  }
}

TEST_P(SheetOnPaper, ASecondStripTheRugNeverReachesIsSaidSpareOnPageOneAndInItsEntry) {
  // A rug 1 in long at 2 picks per inch takes 30 x 2 x 1 = 60 in of weft,
  // which the first strip, 2 x 30 = 60 in, holds whole; the schedule still
  // cuts a second strip.
  RugDesign tiny = test::exampleDesign();
  tiny.length = 1;
  tiny.picksPerInch = 2;
  tiny.ratio = 2;
  writeDesign(tiny);
  const Written w = write(sheetLine());
  ASSERT_EQ(w.status, 0) << w.errors;
  const auto pages = test::pdfPages(runner_.path("sheet.pdf"));
  ASSERT_GE(pages.size(), 2U);
  const std::vector<std::string> listPages(pages.begin() + 1, pages.end());
  EXPECT_EQ(stripNumbers(listPages), oneTo(2));
  EXPECT_NE(squeezed(pages[0]).find("Strip 2 is spare: strip 1 holds all the weft the rug takes, "
                                    "60 in, so the rug is woven without strip 2; the schedule "
                                    "always counts at least two strips."),
            std::string::npos)
      << pages[0];
  const auto blocks = stripBlocks(listPages);
  ASSERT_EQ(blocks.size(), 2U);
  EXPECT_EQ(squeezed(blocks[0][0]).find("spare"), std::string::npos) << blocks[0][0];
  EXPECT_NE(squeezed(blocks[1][0]).find("Strip 2 spare"), std::string::npos) << blocks[1][0];

  // A rug that needs its second strip has none spare, and no word of it.
  tiny.length = 2;
  writeDesign(tiny);
  ASSERT_EQ(write(sheetLine()).status, 0);
  const auto needed = test::pdfPages(runner_.path("sheet.pdf"));
  EXPECT_EQ(stripNumbers(needed), oneTo(2));
  for (const std::string& page : needed) {
    EXPECT_EQ(page.find("spare"), std::string::npos) << page;
  }
}

TEST_P(SheetOnPaper, StripCountFollowsTheScheduleForEveryIncrement) {
  struct Case {
    float increment;
    int strips;
    std::vector<const char*> texts;
  };
  const Case cases[] = {
      {0, 320, {"No Vortell requested: every strip has the same length"}},
      {-.05F,
       351,
       {"No Vortell requested; the increment -0.05 % makes each strip shorter",
        // Shrinking strips: the banner holds the first, the longest.
        "45 in wide (891.6 cm by 114.3 cm; 9.75 by 1.25 yd, 8.92 by 1.15 m), to cut "
        "the 351 strips of 1 in from side by side; as wide as the longest strip, "
        "strip 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.increment);
    RugDesign design = test::exampleDesign();
    design.increment = c.increment;
    writeDesign(design);
    ASSERT_EQ(write(sheetLine()).status, 0);
    const auto pages = test::pdfPages(runner_.path("sheet.pdf"));
    EXPECT_EQ(stripNumbers(pages), oneTo(c.strips));
    const std::string first = squeezed(pages.at(0));
    for (const char* text : c.texts) {
      EXPECT_NE(first.find(text), std::string::npos) << text;
    }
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
  // each of the three colours for every strip on its first page.
  const auto texts = test::pdfPages(runner_.path("sheet.pdf"));
  const auto listPage = std::find_if(texts.begin(), texts.end(), [](const std::string& text) {
    return text.find("Cutting list") != std::string::npos;
  });
  ASSERT_NE(listPage, texts.end());
  const test::RenderedPage list =
      test::renderPage(runner_.path("sheet.pdf"), static_cast<int>(listPage - texts.begin()) + 1);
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
  Request line;
  line.files.cuttingList = runner_.path("list.csv").string();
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
  const std::string folder = runner_.directory().string();
  const Case cases[] = {
      {"NoDesignFile", nullptr,
       "vortell: vortell.txt: no such file in " + folder + " (File not found)\n"},
      {"SizesNotTotalling100", [](RugDesign& d) { d.segmentSizes[1] = 21; },
       "vortell: vortell.txt: the segment sizes do not add up to 100, they add up to 101; correct "
       "them in the file (" +
           std::string(ParameterFile::kSizesMessage) + ")\n"},
      {"TooManyStrips",
       [](RugDesign& d) {
         d.ratio = 0;
         d.increment = 0;
       },
       "vortell: vortell.txt: the rug needs more than 9999 strips; check the increment and the "
       "ratio (error before #22)\n"},
      {"LongestStripUnbounded",
       [](RugDesign& d) {
         d.length = 1;
         d.picksPerInch = 1;
         d.increment = -50;
       },
       "vortell: vortell.txt: the strips shrink too fast to weave the rug; make the increment "
       "nearer 0 (ERROR: BETWEEN #95 AND #96)\n"},
      {"PicksGoDown", [](RugDesign& d) { d.picksPerInch = -10; },
       "vortell: vortell.txt: the picks cannot reach the top of the rug; the picks per inch must "
       "be more than 0 (ERROR: PICKS CANNOT REACH THE TOP OF THE RUG)\n"},
      {"PicksPerInchZero", [](RugDesign& d) { d.picksPerInch = 0; },
       "vortell: vortell.txt: the plan divides by zero; check that the picks per inch and the "
       "rug's length are not 0 (Division by zero)\n"},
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
    Request line = sheetLine();
    line.files.cuttingList = runner_.path("list.csv").string();
    const Written w = write(line);
    EXPECT_EQ(w.status, 1);
    EXPECT_EQ(w.errors, c.errors);
    EXPECT_EQ(runner_.readFile("sheet.pdf"), "an older sheet");
    EXPECT_FALSE(std::filesystem::exists(runner_.path("list.csv")));
  }
}

// A design file cut short says which line it lacks, counted as the reader
// counts them.
TEST_F(SheetCommand, AShortDesignFileSaysWhereItEnds) {
  const std::string whole = ParameterFile::write(test::exampleDesign());
  std::size_t cut = whole.size();
  for (int line = 0; line < 2; ++line) {
    cut = whole.rfind("\r\n", cut - 1);
  }
  runner_.writeFile("vortell.txt", whole.substr(0, cut + 2));  // 17 lines
  const Written w = write(sheetLine());
  EXPECT_EQ(w.status, 1);
  EXPECT_EQ(w.errors,
            "vortell: vortell.txt: the file ends before its 18th line; a design has 18 (Input past "
            "end of file)\n");
  EXPECT_FALSE(std::filesystem::exists(runner_.path("sheet.pdf")));
}

TEST_F(SheetCommand, AFileThatCannotBeWrittenIsReported) {
  writeDesign(test::exampleDesign());
  Request line = sheetLine();
  line.files.sheet = runner_.path("no such folder/sheet.pdf").string();
  const Written w = write(line);
  EXPECT_EQ(w.status, 1);
  EXPECT_EQ(w.errors,
            "vortell: cannot write " + *line.files.sheet + ": No such file or directory\n");
}

}  // namespace
}  // namespace vortell
