// The design file's bytes and the design they hold: the example design both
// ways, the forms a weaver may type, the refusals, and what a save writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/ParameterFile.h"
#include "design/ParameterWriter.h"
#include "platform/RestrictWarning.h"
#include "services/FatalError.h"
#include "support/ExampleDesign.h"

namespace vortell {
namespace {

using namespace std::string_literals;

using test::exampleDesign;
using test::expectSameDesign;

// The example design with the labels a to i, as a save writes it.
const std::string kExample{test::kExampleFile};

// The first six groups of the example, up to the count's label.
const std::string kHead = "a\r\n30\r\nb\r\n48\r\nc\r\n10\r\nd\r\n1\r\ne\r\n1.5\r\nf\r\n";

// How reading the bytes ended: "" when it succeeded, else the message of
// the refusal or of the fatal error.
std::string readOutcome(const std::string& bytes, RugDesign& design) {
  try {
    ParameterFile::read(bytes, design);
  } catch (const DesignRejected& rejected) {
    return rejected.message;
  } catch (const FatalError& error) {
    return std::string(errorMessage(error.code()));
  }
  return "";
}

TEST(ParameterFile, ExampleReadsIntoTheExampleDesignAndWritesBackByteForByte) {
  ASSERT_EQ(kExample.size(), 98U);
  RugDesign design;
  ASSERT_EQ(readOutcome(kExample, design), "");
  expectSameDesign(design, exampleDesign());
  EXPECT_EQ(ParameterFile::write(design), kExample);
}

TEST(ParameterFile, OtherLayoutsOfTheSameValuesReadIntoTheSameDesign) {
  const std::string tail = "h\r\n1,4,14\r\ni\r\n.2\r\n";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"no blanks, bare commas", kHead + "3\r\ng\r\n20,30,50\r\n" + tail},
      {"one size per line", kHead + "3\r\ng\r\n20\r\n30\r\n50\r\n" + tail},
      {"blanks around everything",
       "a\r\n   30   \r\nb\r\n48 \r\nc\r\n 10\r\nd\r\n1\r\ne\r\n1.5\r\nf\r\n3\r\n"
       "g\r\n20 30 50\r\nh\r\n1 , 4\r\n14\r\ni\r\n  .2  \r\n"},
      {"colours over two lines, sizes with blank-comma",
       kHead + "3\r\ng\r\n20 ,30, 50\r\n" + "h\r\n1,4\r\n14\r\ni\r\n.2\r\n"},
      {"last value without line end", kExample.substr(0, kExample.size() - 2)},
      {"Ctrl-Z after the last value", kExample + "\x1a"
                                                 "junk\r\n"},
      {"NULs anywhere",
       "a\0\r\n 3\0"
       "0 \r\n"s +
           kExample.substr(9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RugDesign design;
    ASSERT_EQ(readOutcome(c.bytes, design), "");
    expectSameDesign(design, exampleDesign());
    EXPECT_EQ(ParameterFile::write(design), kExample);
  }
}

TEST(ParameterFile, ValuesOutOfStepWithTheLinesShiftEveryLaterRead) {
  {
    // An empty value line is 0; the line after it is the next label.
    RugDesign design;
    ASSERT_EQ(readOutcome("a\r\n\r\n" + kExample.substr(9), design), "");
    EXPECT_EQ(design.width, 0);
    EXPECT_EQ(design.labels[2], "b");
    EXPECT_EQ(design.length, 48);
  }
  {
    // A word after the width becomes label 2, and every read after it is a
    // line late, until the count's place holds the text "f".
    RugDesign design;
    EXPECT_EQ(readOutcome("a\r\n30 inches\r\n" + kExample.substr(9), design),
              ParameterFile::kCountMessage);
    EXPECT_EQ(design.width, 30);
    EXPECT_EQ(design.labels[2], "inches");
    EXPECT_EQ(design.length, 0);
    EXPECT_EQ(design.labels[3], " 48 ");
  }
}

TEST(ParameterFile, SizesMustTotalExactlyOneHundredInTheirOrder) {
  const std::string tail = "h\r\n1,4,14\r\ni\r\n.2\r\n";
  struct Case {
    const char* sizes;
    bool accepted;
  };
  const Case cases[] = {
      {"35.4,48.4,16.2", true},
      {"16.2,48.4,35.4", false},  // one unit in the last place above 100
      {"20,30,49", false},
      {"20,30", false},  // the colours' label is read as the third size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sizes);
    RugDesign design;
    const std::string outcome = readOutcome(kHead + "3\r\ng\r\n" + c.sizes + "\r\n" + tail, design);
    EXPECT_EQ(outcome, c.accepted ? "" : ParameterFile::kSizesMessage);
    // Refused sizes end the reading: the colours are never read.
    EXPECT_EQ(design.segmentColors[1], c.accepted ? 1 : 0);
  }
  // Nothing after the sizes is needed for the refusal.
  RugDesign design;
  EXPECT_EQ(readOutcome(kHead + "3\r\ng\r\n16.2,48.4,35.4", design), ParameterFile::kSizesMessage);
}

TEST(ParameterFile, CountThatIsNotAWholeNumberFromOneToFiveHundredIsRefusedAtOnce) {
  for (const char* count : {"0", "-1", "2.5", ".999", "501", "1E30"}) {
    SCOPED_TRACE(count);
    RugDesign design;
    EXPECT_EQ(readOutcome(kHead + count + "\r\ng\r\n50,50\r\nh\r\n7,7\r\ni\r\n.2\r\n", design),
              ParameterFile::kCountMessage);
    EXPECT_EQ(design.labels[7], "");
    EXPECT_EQ(design.segmentSizes, SegmentTable{});
    EXPECT_EQ(design.segmentColors, SegmentTable{});
  }
}

TEST(ParameterFile, CountsAtTheEndsOfTheRangeAreRead) {
  {
    RugDesign design;
    const std::string bytes = kHead + " 1 \r\ng\r\n 100 \r\nh\r\n 7 \r\ni\r\n .2 \r\n";
    ASSERT_EQ(readOutcome(bytes, design), "");
    EXPECT_EQ(design.segmentColors[1], 7);
    const std::string written = ParameterFile::write(design);
    EXPECT_TRUE(written.ends_with("f\r\n 1 \r\ng\r\n 100 \r\nh\r\n 7 \r\ni\r\n .2 \r\n"))
        << written;
  }
  {
    std::string sizes = "100";
    std::string colors = "0";
    for (int i = 2; i <= kMaxSegments; ++i) {
      sizes += ",0";
      VORTELL_WITHOUT_RESTRICT_WARNING(colors += "," + std::to_string(i % 16);)
    }
    RugDesign design;
    ASSERT_EQ(
        readOutcome(kHead + "500\r\ng\r\n" + sizes + "\r\nh\r\n" + colors + "\r\ni\r\n.2", design),
        "");
    EXPECT_EQ(design.segmentColors[kMaxSegments], kMaxSegments % 16);
    EXPECT_EQ(design.increment, .2F);
  }
}

TEST(ParameterFile, FileEndingTooEarlyIsInputPastEndOfFile) {
  const std::string pastEnd = "Input past end of file";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"before a label", kExample.substr(0, kExample.find("i\r\n"))},
      {"before the last value", kExample.substr(0, kExample.find("i\r\n") + 3)},
      {"Ctrl-Z at the start of the last value's line",
       kExample.substr(0, kExample.find("i\r\n") + 3) + "\x1a .2 \r\n"},
      {"only blanks for the last value", kExample.substr(0, kExample.find("i\r\n") + 3) + "   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RugDesign design;
    EXPECT_EQ(readOutcome(c.bytes, design), pastEnd);
  }
  // With LF alone at the line ends the whole file is the first label, and
  // the width runs past the end.
  std::string lfOnly = kExample;
  std::erase(lfOnly, '\r');
  RugDesign design;
  EXPECT_EQ(readOutcome(lfOnly, design), pastEnd);
  EXPECT_EQ(design.labels[1], lfOnly);
}

TEST(ParameterFile, LabelsTravelBackByteForByte) {
  std::string bytes = kExample;
  const std::string label1 = "  Width, \"in inches\"  ";
  const std::string label9 = "tab\there\nLF\n\rand high \xdb bytes";
  bytes.replace(0, 1, label1);
  bytes.replace(bytes.find("\r\ni\r\n") + 2, 1, label9);
  RugDesign design;
  ASSERT_EQ(readOutcome(bytes, design), "");
  EXPECT_EQ(design.labels[1], label1);
  EXPECT_EQ(design.labels[9], label9);
  EXPECT_EQ(design.increment, .2F);
  EXPECT_EQ(ParameterFile::write(design), bytes);
}

TEST(ParameterFile, LabelsBeyondTheTextSpaceAreOutOfStringSpace) {
  RugDesign design;
  const std::string huge(70000, 'x');
  EXPECT_EQ(readOutcome(huge + kExample.substr(1), design), "Out of string space");
  std::string spread = kExample;
  const std::string part(8000, 'y');  // nine of them pass 64 KiB together
  for (char letter = 'i'; letter >= 'a'; --letter) {
    spread.replace(spread.find(std::string(1, letter) + "\r\n"), 1, part);
  }
  EXPECT_EQ(readOutcome(spread, design), "Out of string space");
}

TEST(ParameterWriter, NumberListsFollowTheCount) {
  SegmentTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = static_cast<float>(i) * 10;
  }
  table[2] = -2.5F;
  struct Case {
    float count;
    const char* line;
  };
  const Case cases[] = {
      {1, " 10 \r\n"},
      {3, " 10 ,-2.5 , 30 \r\n"},
      {2.5F, " 10 ,-2.5 \r\n"},       // the last entry at 2.5 rounded to even
      {3.5F, " 10 ,-2.5 , 40 \r\n"},  // entries 1, 2 and then 4
      {0, " 0 \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::string out = "x";
    ParameterWriter writer(out);
    writer.writeNumberList(table, c.count);
    EXPECT_EQ(out, "x"s + c.line);
  }
  std::string out;
  ParameterWriter writer(out);
  writer.writeNumberList(table, 500);
  EXPECT_EQ(out.substr(out.size() - 8), " 5000 \r\n");
  EXPECT_EQ(std::count(out.begin(), out.end(), ','), 499);
  for (float outside : {501.0F, -1.0F, 1E30F}) {
    try {
      writer.writeNumberList(table, outside);
      ADD_FAILURE() << outside << " written";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.code(), ErrorCode::IllegalFunctionCall);
    }
  }
}

TEST(ParameterFile, SavedDesignReadsBackAsTheSameDesign) {
  RugDesign design = exampleDesign();
  design.width = 1.234568E+07F;
  design.length = .0000012F;
  design.picksPerInch = 1.5E-07F;
  design.stripWidth = -.75F;
  design.segmentCount = 4;
  design.segmentSizes[1] = 12.5F;
  design.segmentSizes[2] = 37.5F;
  design.segmentSizes[3] = 25;
  design.segmentSizes[4] = 25;
  design.segmentColors[4] = 15;
  design.segmentSizes[5] = 99;  // beyond the count: not written
  design.labels[5] = "";
  const std::string bytes = ParameterFile::write(design);
  EXPECT_NE(bytes.find("\r\n 1.234568E+07 \r\n"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("\r\n\r\n 1.5 \r\n"), std::string::npos) << "empty label line";
  RugDesign again;
  ASSERT_EQ(readOutcome(bytes, again), "");
  design.segmentSizes[5] = 0;
  expectSameDesign(again, design);
}

}  // namespace
}  // namespace vortell
