// The plain PDF writer's documents read back with poppler's tools, as a
// weaver's viewer reads them: the widths of the standard fonts against their
// metrics files, the texts in order and where textWidth() says they end, the
// pages and paper sizes, and the colours of rectangles, samples, groups of
// samples and pictures where they were drawn.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "documents/PlainPdfPageWriter.h"
#include "platform/Palette.h"
#include "support/ProgramRunner.h"
#include "support/SheetFiles.h"

namespace vortell {
namespace {

using Pixel = std::array<unsigned char, 3>;

Pixel pixelOf(Rgb c) { return {c.red, c.green, c.blue}; }

// The advance widths of an AFM file, by glyph name.
std::map<std::string, int> afmWidths(const std::string& file) {
  std::map<std::string, int> widths;
  std::ifstream in(file);
  const std::regex metrics(R"(^C -?\d+ ; WX (\d+) ; N (\S+) ;.*)");
  std::smatch m;
  for (std::string line; std::getline(in, line);) {
    if (std::regex_match(line, m, metrics)) {
      widths[m[2]] = std::stoi(m[1]);
    }
  }
  return widths;
}

class PlainPdf : public ::testing::Test {
 protected:
  // Writes the document to a file and returns its path.
  std::filesystem::path written(PageWriter& writer) {
    std::filesystem::path file = folder_.path("page.pdf");
    test::writeBytes(file, writer.finish());
    return file;
  }
  // What the tool said on standard error.
  static std::string complaints(const std::string& tool, const std::filesystem::path& file) {
    return test::runShell(tool + " " + test::quoted(file) + " 2>&1 >/dev/null").output;
  }

  test::ProgramRunner folder_;
};

TEST_F(PlainPdf, WidthsAreTheTypefacesMetrics) {
  struct Style {
    FontStyle style;
    const char* afm;
  };
  // The characters whose glyph names an encoding may confuse, and others.
  const std::map<char, std::string> names = {
      {' ', "space"},      {'\'', "quotesingle"},
      {'`', "grave"},      {'"', "quotedbl"},
      {'W', "W"},          {'i', "i"},
      {'0', "zero"},       {'%', "percent"},
      {'~', "asciitilde"}, {'?', "question"},
      {'|', "bar"},        {'^', "asciicircum"},
  };
  for (const Style s : {Style{FontStyle::Regular, "NimbusSans-Regular.afm"},
                        Style{FontStyle::Bold, "NimbusSans-Bold.afm"}}) {
    SCOPED_TRACE(s.afm);
    const auto widths = afmWidths(std::string(VORTELL_AFM_DIR) + "/" + s.afm);
    ASSERT_FALSE(widths.empty());
    PlainPdfPageWriter writer(Paper::A4);
    const PageFont thousand{s.style, 1000};
    for (const auto& [c, name] : names) {
      SCOPED_TRACE(name);
      EXPECT_EQ(writer.textWidth(thousand, std::string(1, c)), widths.at(name));
    }
    const PageFont body{s.style, 10.5};
    const double strip = widths.at("S") + widths.at("t") + widths.at("r") + widths.at("i") +
                         widths.at("p") + widths.at("space") + widths.at("one");
    EXPECT_DOUBLE_EQ(writer.textWidth(body, "Strip 1"), strip * 10.5 / 1000);
    // Bytes that are not printable ASCII are drawn, and measured, as "?".
    EXPECT_EQ(writer.textWidth(body, "\tcaf\xE9\x7F"), writer.textWidth(body, "?caf??"));
    EXPECT_EQ(writer.textWidth(body, ""), 0);
  }
}

TEST_F(PlainPdf, TextsReadBackInOrderOnTheirPages) {
  PlainPdfPageWriter writer(Paper::Letter);
  const PageFont regular{FontStyle::Regular, 12, {0, 0, 0}};
  const PageFont bold{FontStyle::Bold, 14, {90, 90, 90}};
  writer.text(72, 100, bold, "First line");
  writer.text(72, 130, regular, "Second (line) \\ back");
  writer.text(72, 160, regular, "caf\xE9 \x01");
  writer.nextPage();
  writer.text(300, 400, regular, "Page two");
  const auto file = written(writer);

  EXPECT_EQ(complaints("pdfinfo", file), "");
  EXPECT_EQ(complaints("pdftotext", file), "");
  EXPECT_EQ(test::pdfPageSize(file), "612 x 792 pts (letter)");
  EXPECT_NE(test::runShell("pdfinfo " + test::quoted(file)).output.find("Pages:           2\n"),
            std::string::npos);
  const auto pages = test::pdfPages(file);
  ASSERT_EQ(pages.size(), 2U);
  const std::regex first(R"(^\s*First line\s+Second \(line\) \\ back\s+caf\? \?\s*$)");
  EXPECT_TRUE(std::regex_match(pages[0], first)) << pages[0];
  EXPECT_TRUE(std::regex_match(pages[1], std::regex("^\\s*Page two\\s*$"))) << pages[1];
}

TEST_F(PlainPdf, TextsEndWhereTheirWidthSays) {
  PlainPdfPageWriter writer(Paper::A4);
  struct Word {
    double x;
    double y;
    PageFont font;
    const char* text;
  };
  const Word words[] = {
      {72, 100, {FontStyle::Regular, 20}, "WWWWiiii"},
      {150.25, 200, {FontStyle::Bold, 9}, "45.27in"},
      {300, 300, {FontStyle::Regular, 10.5}, "yellow"},
  };
  for (const Word& w : words) {
    writer.text(w.x, w.y, w.font, w.text);
  }
  std::vector<double> widths;
  for (const Word& w : words) {
    widths.push_back(writer.textWidth(w.font, w.text));
  }
  const auto file = written(writer);
  // pdftotext's box of each word: where its first glyph begins and its last ends.
  const std::string boxes = test::runShell("pdftotext -bbox " + test::quoted(file) + " -").output;
  const std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" "
      "yMax=\"[0-9.]+\">([^<]*)</word>");
  std::size_t found = 0;
  for (std::sregex_iterator it(boxes.begin(), boxes.end(), word), end; it != end; ++it, ++found) {
    ASSERT_LT(found, std::size(words));
    const Word& w = words[found];
    EXPECT_EQ((*it)[3], w.text);
    EXPECT_NEAR(std::stod((*it)[1]), w.x, 0.01) << w.text;
    EXPECT_NEAR(std::stod((*it)[2]), w.x + widths[found], 0.01) << w.text;
  }
  EXPECT_EQ(found, std::size(words));
}

TEST_F(PlainPdf, ShapesAndPicturesAreInTheirColoursWhereDrawn) {
  constexpr Rgb kRed = StandardPalette[4];
  constexpr Rgb kBlue = StandardPalette[1];
  constexpr Rgb kGreen = StandardPalette[2];
  constexpr Rgb kYellow = StandardPalette[14];
  PlainPdfPageWriter writer(Paper::A4);
  writer.fillRect(100, 100, 72, 72, kRed);
  writer.sample(300, 172, 72, kBlue);  // from y 100 down to its baseline
  const std::array<Sample, 2> group = {Sample{0, 0, kGreen}, Sample{100, 0, kYellow}};
  const int g = writer.sampleGroup(group, 36);
  writer.drawSampleGroup(g, 100, 300);
  writer.drawSampleGroup(g, 100, 400);
  writer.line(50, 460, 400, 460, 4, kBlue);

  // Every palette colour, left to right and back in the second row, with
  // bytes beyond each row's width that are not part of the picture.
  constexpr std::size_t kStride = 19;
  std::array<std::uint8_t, 2 * kStride> colours{};
  colours.fill(7);
  for (int i = 0; i < 16; ++i) {
    colours[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    colours[kStride + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(15 - i);
  }
  writer.picture(50, 500, 480, 60, {colours.data(), 16, 2, static_cast<int>(kStride)});
  // An odd width and a run longer than the filter's longest.
  std::array<std::uint8_t, 131> run{};
  run.fill(1);
  run.back() = 14;
  writer.picture(50, 600, 131 * 2.5, 20, {run.data(), 131, 1, 131});
  const auto file = written(writer);
  EXPECT_EQ(complaints("pdftoppm -r 50", file), "");

  const test::RenderedPage page = test::renderPage(file, 1);
  ASSERT_GT(page.width, 400);  // 8.27 inches
  // The pixel at a point of the page, at 50 pixels an inch.
  const auto at = [&page](double x, double y) {
    const auto col = static_cast<int>(x * 50 / 72);
    const auto row = static_cast<int>(y * 50 / 72);
    return page.pixels.at(static_cast<std::size_t>(row) * page.width + col);
  };
  const Pixel white{255, 255, 255};
  struct Spot {
    const char* what;
    double x;
    double y;
    Pixel colour;
  };
  std::vector<Spot> spots = {
      {"rectangle", 136, 136, pixelOf(kRed)},
      {"left of the rectangle", 90, 136, white},
      {"sample", 336, 136, pixelOf(kBlue)},
      {"below the sample", 336, 185, white},
      {"group, first sample", 118, 282, pixelOf(kGreen)},
      {"group, second sample", 218, 282, pixelOf(kYellow)},
      {"group drawn again", 218, 382, pixelOf(kYellow)},
      {"between the samples", 168, 282, white},
      {"line", 200, 460, pixelOf(kBlue)},
      {"long run", 50 + 129 * 2.5 - 1.25, 610, pixelOf(kBlue)},
      {"last pixel of the odd row", 50 + 131 * 2.5 - 1.25, 610, pixelOf(kYellow)},
  };
  for (int i = 0; i < 16; ++i) {
    const double x = 50 + 30 * i + 15;
    spots.push_back({"first row", x, 515, pixelOf(StandardPalette[i])});
    spots.push_back({"second row", x, 545, pixelOf(StandardPalette[15 - i])});
  }
  for (const Spot& s : spots) {
    SCOPED_TRACE(std::string(s.what) + " at " + std::to_string(s.x));
    EXPECT_EQ(at(s.x, s.y), s.colour);
  }
}

TEST_F(PlainPdf, AnEmptyDocumentIsOneBlankPage) {
  PlainPdfPageWriter writer(Paper::A4);
  const auto file = written(writer);
  EXPECT_EQ(complaints("pdfinfo", file), "");
  EXPECT_EQ(test::pdfPageSize(file), "595.276 x 841.89 pts (A4)");
  EXPECT_EQ(test::pdfPages(file).size(), 1U);
}

TEST_F(PlainPdf, ADocumentThatCannotBeMadeIsAnError) {
  PlainPdfPageWriter spent(Paper::A4);
  static_cast<void>(spent.finish());
  EXPECT_THROW(static_cast<void>(spent.finish()), std::runtime_error);

  PlainPdfPageWriter lost(Paper::A4);
  lost.fillRect(std::numeric_limits<double>::quiet_NaN(), 10, 10, 10, {0, 0, 0});
  EXPECT_THROW(static_cast<void>(lost.finish()), std::runtime_error);
}

}  // namespace
}  // namespace vortell
