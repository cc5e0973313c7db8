// The frame of a PDF file: numbers and strings as PDF writes them, and a
// cross-reference table whose every offset points at its object.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>

#include "documents/PortableDocument.h"
#include "platform/RestrictWarning.h"

namespace vortell {
namespace {

TEST(PortableDocument, NumbersArePlainDecimals) {
  struct Case {
    double value;
    int places;
    std::optional<std::string> text;  // nothing: refused
  };
  // Values are rounded to the given places, then trailing zeros go: 2.9999996 at 3 places is
  // 3.000, written "3". What rounds to zero loses its sign, so -0.0001 gives "0". A magnitude of
  // 1e9 is still written; one beyond it, an infinity or a NaN is refused.
  const Case cases[] = {
      {0, 3, "0"},
      {-0.0001, 3, "0"},
      {1.5, 3, "1.5"},
      {-12.25, 3, "-12.25"},
      {595.2755905511812, 3, "595.276"},
      {2.9999996, 3, "3"},
      {0.0005, 3, "0.001"},
      {0.05, 3, "0.05"},
      {170 / 255.0, 4, "0.6667"},
      {85 / 255.0, 4, "0.3333"},
      {1e9, 3, "1000000000"},
      {-1e9 - 1, 3, std::nullopt},
      {std::numeric_limits<double>::infinity(), 3, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), 3, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The leading "x" shows that the number is appended, and that a refused one leaves the string
    // as it was.
    std::string out = "x";
    const bool written = appendPdfNumber(out, c.value, c.places);
    EXPECT_EQ(written, c.text.has_value());
    VORTELL_WITHOUT_RESTRICT_WARNING(EXPECT_EQ(out, "x" + c.text.value_or(""));)
  }
}

TEST(PortableDocument, StringsEscapeParenthesesAndBackslashes) {
  std::string out;
  appendPdfString(out, "a(b)c\\d");
  EXPECT_EQ(out, "(a\\(b\\)c\\\\d)");
}

TEST(PortableDocument, TheTablePointsAtEveryObject) {
  PortableDocument document;
  // Number 1 is taken before its body exists, so that the body can refer to the stream, which gets
  // number 2.
  const int later = document.reserve();
  // The length is given because the data holds a zero byte, at which a plain literal would end: 4
  // bytes up to the line break and 9 of "endstream".
  const int stream = document.add(pdfStream("/Kind /Test", std::string("a\0b\nendstream", 13)));
  document.set(later, "<< /Type /Catalog /Next " + std::to_string(stream) + " 0 R >>");
  const std::string file = document.finish(later);

  ASSERT_EQ(file.rfind("%PDF-1.4\n", 0), 0U);
  // The leading line break keeps the search from matching inside "startxref"; adding 1 steps over
  // it to the table's first byte.
  const std::size_t table = file.find("\nxref\n") + 1;
  const std::smatch start = [&] {
    std::smatch m;
    const std::regex startxref("startxref\n(\\d+)\n%%EOF\n$");
    EXPECT_TRUE(std::regex_search(file, m, startxref));
    return m;
  }();
  EXPECT_EQ(std::stoul(start[1]), table);
  // Size counts the free entry 0 besides objects 1 and 2.
  EXPECT_NE(file.find("trailer\n<< /Size 3 /Root 1 0 R >>"), std::string::npos);

  // The table: a free entry, then one of 20 bytes per object, in order.
  const std::string head = "xref\n0 3\n0000000000 65535 f \n";
  ASSERT_EQ(file.compare(table, head.size(), head), 0);
  for (int n = 1; n <= 2; ++n) {
    const std::string entry =
        file.substr(table + head.size() + static_cast<std::size_t>(n - 1) * 20, 20);
    ASSERT_TRUE(std::regex_match(entry, std::regex("\\d{10} 00000 n \n"))) << entry;
    const std::size_t offset = std::stoul(entry.substr(0, 10));
    // Eight characters are "1 0 obj" and its line break, which holds for one-digit numbers.
    EXPECT_EQ(file.compare(offset, 8, std::to_string(n) + " 0 obj\n"), 0) << n;
  }
  // The stream's length is its data's, whatever the data holds.
  EXPECT_NE(file.find("<< /Kind /Test /Length 13 >>\nstream\n" +
                      std::string("a\0b\nendstream", 13) + "\nendstream\nendobj\n"),
            std::string::npos);
}

TEST(PortableDocument, AnObjectWithoutBodyIsAnError) {
  PortableDocument document;
  const int root = document.add("<< /Type /Catalog >>");
  // Reserved but never set, so finish() throws although the root is complete.
  document.reserve();
  EXPECT_THROW(static_cast<void>(document.finish(root)), std::runtime_error);
}

}  // namespace
}  // namespace vortell
