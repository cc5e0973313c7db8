// A design file planned as a run plans it, before anything is made from it
// or a page keeps it: the plan handed on for a design that plans, and for
// every other file the plain explanation of what a run would end on, the
// read, the refusal, the strip count and the picture's own ends alike.
#include <gtest/gtest.h>

#include <string>

#include "design/DesignFileFixture.h"
#include "sheet/DesignPlanning.h"

namespace vortell {
namespace {

using namespace vortell::test;

class DesignPlanning : public DesignFolderTest {
 protected:
  // What planning the bytes comes to; strips_ holds the plan's strip count.
  std::string planned(const std::string& bytes) {
    writeBytes(path_, bytes);
    strips_ = -1;
    return planDesignFile(path_.string(), [this](const PlannedDesign& p) {
      strips_ = static_cast<int>(p.plan.stripCount);
    });
  }
  int strips_ = -1;
};

std::string withLine(std::string design, int index, const std::string& value) {
  std::string out;
  int line = 0;
  std::size_t start = 0;
  for (std::size_t end; (end = design.find("\r\n", start)) != std::string::npos; start = end + 2) {
    out += (line++ == index ? value : design.substr(start, end - start)) + "\r\n";
  }
  return out + design.substr(start);
}

std::string lfOnly(std::string design) {
  std::string out;
  for (const char c : design) {
    if (c != '\r') {
      out += c;
    }
  }
  return out;
}

TEST_F(DesignPlanning, APlannedDesignIsHandedOnWithItsPlan) {
  EXPECT_EQ(planned(kExample), "");
  EXPECT_EQ(strips_, 256);
  EXPECT_EQ(planned(kHandWritten), "");
  EXPECT_EQ(strips_, 256);
  // Bytes after a Ctrl-Z are never read, however many.
  EXPECT_EQ(planned(kExample + '\x1a' + std::string(std::size_t{16} * 1024 * 1024, ' ')), "");
}

TEST_F(DesignPlanning, EveryOtherFileIsExplainedAsTheRunWouldEndOnIt) {
  std::string noise;
  unsigned state = 12345;
  for (int i = 0; i < 3000; ++i) {
    state = state * 1103515245U + 12345U;
    noise += static_cast<char>((state >> 16U) & 0xFFU);
  }
  struct Case {
    const char* what;
    std::string bytes;
    std::string explanation;
  };
  const Case cases[] = {
      {"sizes totalling 90", withLine(kExample, 13, " 20 , 30 , 40 "),
       "the segment sizes do not add up to 100, they add up to 90; correct them in the file (" +
           std::string(ParameterFile::kSizesMessage) + ")"},
      {"a count of 0", withLine(kExample, 11, " 0 "),
       "the number of segments is not a whole number from 1 to 500; correct it in the file (" +
           std::string(ParameterFile::kCountMessage) + ")"},
      {"an empty file", "",
       "the file ends before its 1st line; a design has 18 (Input past end of file)"},
      {"lines ending in LF alone", lfOnly(kExample),
       "its lines end in a line feed alone, which the program reads as one line; save it with CR "
       "LF line ends (Input past end of file)"},
      {"a number too large", withLine(kExample, 1, " 1E39 "),
       "a number in the file is too large (Overflow)"},
      {"random bytes", noise,
       "the file ends before its 3rd line; a design has 18 (Input past end of file)"},
      // Read whole, yet no plan: the strip count, then the picture.
      {"a ratio of 0", withLine(kExample, 9, " 0 "),
       "the rug needs more than 9999 strips; check the increment and the ratio (error before "
       "#22)"},
      {"an increment of -.3", withLine(kExample, 17, "-.3 "),
       "the rug needs more than 9999 strips; check the increment and the ratio (error before "
       "#22)"},
      // Text reads as 0: a rug of no width, whose strips never reach a length.
      {"a width typed as text", withLine(kExample, 1, " wide "),
       "the strips shrink too fast to weave the rug; make the increment nearer 0 (ERROR: BETWEEN "
       "#95 AND #96)"},
      {"picks per inch 0", withLine(kExample, 5, " 0 "),
       "the plan divides by zero; check that the picks per inch and the rug's length are not 0 "
       "(Division by zero)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(planned(c.bytes), c.explanation) << c.what;
    EXPECT_EQ(strips_, -1) << c.what << ": nothing handed on";
  }
}

TEST_F(DesignPlanning, AFileTheLoadCannotTakeInIsExplainedToo) {
  EXPECT_EQ(planDesignFile(path_.string(), [](const PlannedDesign&) { FAIL(); }),
            "no such file in " + directory_.string() + " (File not found)");
  EXPECT_EQ(planned(kExample + std::string(std::size_t{16} * 1024 * 1024, ' ')),
            "the file is too large for a design file (Out of memory)");
}

}  // namespace
}  // namespace vortell
