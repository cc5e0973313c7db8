// No text of the sheet runs into another: sheets of every colour name, of
// segment counts from 1 to 500 (every count up to where the list changes
// its form and a little past, then a spread to 500), of long strips, big
// colour numbers, shrinking strips and a rug wider than the screen, each
// read back with pdftotext -bbox, and no two words' boxes may overlap; and
// the segments and marks read in sewing order. Both writers, since their
// fonts have other widths.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "design/ParameterFile.h"
#include "desktop/cairo/PdfPageWriter.h"
#include "documents/PlainPdfPageWriter.h"
#include "platform/Palette.h"
#include "sheet/SheetCommand.h"
#include "support/ProgramRunner.h"
#include "support/SheetFiles.h"

namespace vortell {
namespace {

struct WordBox {
  double x0 = 0;
  double y0 = 0;
  double x1 = 0;
  double y1 = 0;
  std::string word;
};

// The words of every page with their boxes, as pdftotext -bbox gives them.
std::vector<std::vector<WordBox>> wordBoxes(const std::filesystem::path& pdf) {
  const std::string xhtml = test::runShell("pdftotext -bbox " + test::quoted(pdf) + " -").output;
  std::vector<std::vector<WordBox>> pages;
  std::istringstream lines(xhtml);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("<page ") != std::string::npos) {
      pages.emplace_back();
      continue;
    }
    WordBox box;
    int text = 0;
    if (pages.empty() ||
        std::sscanf(line.c_str(), R"( <word xMin="%lf" yMin="%lf" xMax="%lf" yMax="%lf">%n)",
                    &box.x0, &box.y0, &box.x1, &box.y1, &text) != 4 ||
        text == 0) {
      continue;
    }
    const std::size_t end = line.find("</word>", static_cast<std::size_t>(text));
    box.word = line.substr(static_cast<std::size_t>(text), end - static_cast<std::size_t>(text));
    pages.back().push_back(std::move(box));
  }
  return pages;
}

// "page 3: 'mage' over '9'" for each pair of words whose boxes overlap by
// more than a hair.
std::vector<std::string> overlaps(std::vector<std::vector<WordBox>> pages) {
  constexpr double kHair = 0.2;  // points
  std::vector<std::string> found;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    std::vector<WordBox>& words = pages[p];
    std::sort(words.begin(), words.end(),
              [](const WordBox& a, const WordBox& b) { return a.x0 < b.x0; });
    for (std::size_t i = 0; i < words.size(); ++i) {
      for (std::size_t j = i + 1; j < words.size() && words[j].x0 < words[i].x1 - kHair; ++j) {
        const double across = std::min(words[i].x1, words[j].x1) - words[j].x0;
        const double down = std::min(words[i].y1, words[j].y1) - std::max(words[i].y0, words[j].y0);
        if (across > kHair && down > kHair) {
          found.push_back("page " + std::to_string(p + 1) + ": '" + words[i].word + "' over '" +
                          words[j].word + "'");
        }
      }
    }
  }
  return found;
}

// The check itself: words that overlap are found, words side by side or
// one above the other are not.
TEST(SheetLayoutCheck, FindsWordsWhoseBoxesOverlap) {
  const std::vector<std::vector<WordBox>> pages{
      {{0, 0, 10, 10, "mage"},
       {9, 2, 20, 12, "9.0"},
       {30, 0, 40, 10, "side"},
       {40, 0, 50, 10, "by"},
       {30, 10, 40, 20, "below"}},
      {{100, 100, 110, 110, "far"}},
      {{5, 5, 50, 9, "long"}, {20, 0, 25, 20, "tall"}},
  };
  EXPECT_EQ(overlaps(pages),
            (std::vector<std::string>{"page 1: 'mage' over '9.0'", "page 3: 'long' over 'tall'"}));
}

// A short rug of count segments, in colours that run down from light
// magenta, the longest name, through all sixteen; sizes of eighths of a
// percent so that they total 100 exactly.
RugDesign designOf(int count) {
  RugDesign design;
  design.width = 10;
  design.length = 10;
  design.picksPerInch = 5;
  design.stripWidth = 1;
  design.ratio = 1.5F;
  design.segmentCount = static_cast<float>(count);
  const float small = count > 100 ? .125F : 1;
  for (int k = 1; k <= count; ++k) {
    design.segmentSizes[k] = k < count ? small : 100 - small * static_cast<float>(count - 1);
    design.segmentColors[k] = static_cast<float>((13 - k + 1 + 16 * 40) % 16);
  }
  design.increment = .2F;
  return design;
}

struct Layout {
  const char* name;
  PageWriterMaker make;
};

class SheetLayout : public ::testing::TestWithParam<Layout> {
 protected:
  void TearDown() override { releasePdfResources(); }

  // The sheet of the design, or an empty list of pages when none was made.
  std::vector<std::vector<WordBox>> sheetOf(const RugDesign& design,
                                            const SheetOptions& options = {}) {
    runner_.writeFile("vortell.txt", ParameterFile::write(design));
    const SheetFiles files{.sheet = runner_.path("sheet.pdf").string(), .cuttingList = {}};
    std::string errors;
    if (writeSheetFiles(files, options, runner_.path("vortell.txt").string(), GetParam().make,
                        errors, 0) != 0) {
      ADD_FAILURE() << errors;
      return {};
    }
    return wordBoxes(runner_.path("sheet.pdf"));
  }

  void expectNoOverlap(const RugDesign& design, const std::string& what,
                       const SheetOptions& options = {}) {
    SCOPED_TRACE(what);
    const auto pages = sheetOf(design, options);
    ASSERT_GE(pages.size(), 2U);
    const std::vector<std::string> found = overlaps(pages);
    EXPECT_TRUE(found.empty()) << found.size() << " overlaps, the first " << found.front();
  }

  test::ProgramRunner runner_;
};

INSTANTIATE_TEST_SUITE_P(Writers, SheetLayout,
                         ::testing::Values(Layout{"Cairo", makePdfPageWriter},
                                           Layout{"Plain", makePlainPdfPageWriter}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SheetLayout, NoWordRunsIntoAnotherForAnySegmentCount) {
  std::vector<int> counts;
  for (int n = 1; n <= 32; ++n) {
    counts.push_back(n);
  }
  for (const int n : {47, 60, 99, 100, 101, 111, 150, 222, 299, 333, 401, 499, 500}) {
    counts.push_back(n);
  }
  for (const int n : counts) {
    expectNoOverlap(designOf(n), std::to_string(n) + " segments");
  }
}

TEST_P(SheetLayout, NoWordRunsIntoAnotherAtTheEdges) {
  // Strips over a thousand inches long.
  RugDesign longStrips = designOf(13);
  longStrips.ratio = 40;
  expectNoOverlap(longStrips, "long strips, list of many segments");
  longStrips = designOf(3);
  longStrips.ratio = 40;
  expectNoOverlap(longStrips, "long strips, full list");
  // Colour numbers as wide as they come.
  RugDesign bigColours = designOf(12);
  for (int k = 1; k <= 12; ++k) {
    bigColours.segmentColors[k] = -32768 + static_cast<float>(k);
  }
  expectNoOverlap(bigColours, "five-digit colour numbers");
  RugDesign shrinking = designOf(5);
  shrinking.increment = -.2F;
  expectNoOverlap(shrinking, "shrinking strips");
  RugDesign wide = designOf(4);
  wide.width = 60;
  wide.length = 12;
  expectNoOverlap(wide, "a rug wider than the screen");
}

// The weaver's fabrics at their longest, every colour short of fabric,
// a warp and a hem: page 1 takes their lines, and no name runs into the
// figures beside it.
TEST_P(SheetLayout, NoWordRunsIntoAnotherWithTheWeaversFabrics) {
  SheetOptions options;
  for (std::size_t c = 0; c < options.fabrics.size(); ++c) {
    options.fabrics[c] = WeaversFabric{"WWWWWWWWW WWWWWWWWW WWWWWWWWW WWWWWWW " + std::to_string(c),
                                       c % 2 == 0 ? std::optional<double>(60) : std::nullopt, 1};
  }
  options.warp.sett = Sett{12, SettUnit::PerInch};
  options.warp.edgeEnds = 4;
  options.warp.rugs = 3;
  options.warp.hem = 2;
  options.warp.loomWaste = 27;
  options.settingsUsed = "Settings: vortell-sheet.txt (every one of them).";
  for (const int n : {3, 12, 16, 60}) {
    expectNoOverlap(designOf(n), std::to_string(n) + " segments with fabrics", options);
  }
  // The lines are there to run into: the names, the shortage, the warp.
  const auto pages = sheetOf(designOf(12), options);
  ASSERT_FALSE(pages.empty());
  std::string all;
  for (const auto& page : pages) {
    for (const WordBox& w : page) {
      all += w.word + " ";
    }
  }
  for (const char* words : {"WWWWWWW 4 ", "Short of fabric:", "Hem at each end",
                            "Ends:", "Warp yarn to buy:", "runs out at strip"}) {
    EXPECT_NE(all.find(words), std::string::npos) << words;
  }
}

// A name too long for its room is shortened, never its colour number.
TEST_P(SheetLayout, AShortenedNameKeepsItsColourNumber) {
  const auto pages = sheetOf(designOf(500));
  std::vector<std::string> words;
  for (const auto& page : pages) {
    for (const WordBox& w : page) {
      words.push_back(w.word);
    }
  }
  // A word cut short ("mag.", "light.") is the start of a word of a colour
  // name with a point after it.
  const auto cutShort = [](const std::string& word) {
    if (word.size() < 2 || word.back() != '.') {
      return false;
    }
    const std::string stem = word.substr(0, word.size() - 1);
    for (const char* name : {"black", "blue", "green", "cyan", "red", "magenta", "brown", "grey",
                             "yellow", "white", "light", "dark"}) {
      if (std::string_view(name).starts_with(stem)) {
        return true;
      }
    }
    return false;
  };
  int shortened = 0;
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (cutShort(words[i])) {
      ++shortened;
      EXPECT_EQ(words[i + 1].front(), '(')
          << "a shortened name without its number: " << words[i] << " " << words[i + 1];
    }
  }
  // DejaVu Sans, the desktop's font, is wide enough that "light magenta
  // (13)" does not fit the segment key's column.
  if (std::string(GetParam().name) == "Cairo") {
    EXPECT_GT(shortened, 0);
  }
}

// Each colour swatch stands at its place in its segment's colour: in the
// key of a design of many segments, beside each segment's number; in the
// list of a few, beside each segment's name; on page 1 beside each
// colour's name. Read off the rendered pages pixel by pixel, at the
// middle of the 8 point square that stands on the text's baseline.
TEST_P(SheetLayout, EverySwatchStandsInItsSegmentsColour) {
  constexpr double kPixelsPerPoint = 50.0 / 72;
  for (const int count : {5, 60}) {
    SCOPED_TRACE(count);
    const RugDesign design = designOf(count);
    const auto pages = sheetOf(design);
    ASSERT_FALSE(pages.empty());
    const auto colourOf = [&design](int k) {
      return StandardPalette[static_cast<std::size_t>(design.segmentColors[k]) & 15U];
    };
    // The page with the segments (the key's, for many), rendered, and the
    // colour at a point.
    const std::string first = count > 12 ? "Every" : "Strip";
    const auto segmentPage = std::find_if(pages.begin(), pages.end(), [&first](const auto& words) {
      return std::any_of(words.begin(), words.end(),
                         [&first](const WordBox& w) { return w.word == first; });
    });
    ASSERT_NE(segmentPage, pages.end());
    const int pageNumber = static_cast<int>(segmentPage - pages.begin()) + 1;
    const test::RenderedPage page = test::renderPage(runner_.path("sheet.pdf"), pageNumber);
    ASSERT_GT(page.width, 0);
    const auto pixel = [&page, kPixelsPerPoint](double x, double y) {
      const auto column = static_cast<int>(x * kPixelsPerPoint);
      const auto row = static_cast<int>(y * kPixelsPerPoint);
      const auto& p = page.pixels[static_cast<std::size_t>(row) * page.width + column];
      return Rgb{p[0], p[1], p[2]};
    };
    // Words on one line, left to right.
    std::vector<WordBox> words = *segmentPage;
    std::sort(words.begin(), words.end(), [](const WordBox& a, const WordBox& b) {
      return std::fabs(a.y1 - b.y1) > 2 ? a.y1 < b.y1 : a.x0 < b.x0;
    });
    if (count > 12) {
      // The key: from the line that introduces it to the one after it.
      const auto every = std::find_if(words.begin(), words.end(),
                                      [](const WordBox& w) { return w.word == "Every"; });
      ASSERT_NE(every, words.end());
      const auto from = std::find_if(every, words.end(),
                                     [&every](const WordBox& w) { return w.y1 > every->y1 + 2; });
      const auto to =
          std::find_if(from, words.end(), [](const WordBox& w) { return w.word == "Each"; });
      words = std::vector<WordBox>(from, to);
    }
    int checked = 0;
    const std::regex number(count > 12 ? R"(\d+)" : R"((\d+)\.)");
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
      std::smatch m;
      if (!std::regex_match(words[i].word, m, number) || words[i + 1].word == "%" ||
          std::fabs(words[i + 1].y1 - words[i].y1) > 2) {
        continue;
      }
      const int k = std::stoi(m[count > 12 ? 0 : 1]);
      if (k < 1 || k > count) {
        continue;
      }
      // The baseline lies a descent above the box's bottom; the swatch
      // stands left of the name in the list, right of the number in the key.
      const double baseline = words[i].y1 - 0.24 * (words[i].y1 - words[i].y0) / 1.17;
      const double x = count > 12 ? words[i].x1 + 6 + 4 : words[i].x0 - 3 - 4;
      EXPECT_EQ(pixel(x, baseline - 4), colourOf(k)) << "segment " << k << " at " << x;
      ++checked;
    }
    EXPECT_GE(checked, count);
  }
}

// The segments and the marks read left to right, then the next row: read
// in the words' order on the page, the numbers rise.
TEST_P(SheetLayout, SegmentsAndMarksReadInSewingOrder) {
  for (const int count : {4, 7, 60}) {
    SCOPED_TRACE(count);
    const auto pages = sheetOf(designOf(count));
    ASSERT_GE(pages.size(), 2U);
    // The words of the page where the strips begin, in reading order: by
    // line, then left to right.
    const auto page = std::find_if(pages.begin(), pages.end(), [](const auto& words) {
      return std::any_of(words.begin(), words.end(),
                         [](const WordBox& w) { return w.word == "Strip"; });
    });
    ASSERT_NE(page, pages.end());
    const std::vector<WordBox>& words = *page;
    std::vector<int> numbers;
    const std::regex segment(R"((\d+)\.)");
    // Words whose bottoms lie within 2 points of a line's first word stand
    // on that line (fonts of other sizes on one baseline).
    std::vector<WordBox> lines(words.begin(), words.end());
    std::sort(lines.begin(), lines.end(),
              [](const WordBox& a, const WordBox& b) { return a.y1 < b.y1; });
    for (auto first = lines.begin(); first != lines.end();) {
      const double bottom = first->y1;
      const auto end = std::find_if(first, lines.end(),
                                    [bottom](const WordBox& w) { return w.y1 > bottom + 2; });
      std::sort(first, end, [](const WordBox& a, const WordBox& b) { return a.x0 < b.x0; });
      first = end;
    }
    bool inFirstStrip = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const WordBox& w = lines[i];
      if (w.word == "Strip") {
        if (inFirstStrip) {
          break;
        }
        inFirstStrip = i + 1 < lines.size() && lines[i + 1].word == "1";
        continue;
      }
      std::smatch m;
      if (inFirstStrip && count <= 12 && std::regex_match(w.word, m, segment)) {
        numbers.push_back(std::stoi(m[1]));
      }
      if (inFirstStrip && count > 12 && i >= 1 && lines[i - 1].word == "segment") {
        numbers.push_back(std::stoi(w.word));
      }
    }
    std::vector<int> expected;
    if (count <= 12) {
      for (int k = 1; k <= count; ++k) {
        expected.push_back(k);
      }
    } else {
      for (int k = 11; k <= count; k += 10) {
        expected.push_back(k);
      }
    }
    EXPECT_EQ(numbers, expected);
  }
}

}  // namespace
}  // namespace vortell
