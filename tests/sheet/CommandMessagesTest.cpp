// The command line's messages about the design: every plain text with the
// program's own message after it, and the line a short file lacks.
#include <gtest/gtest.h>

#include <string>

#include "design/ParameterFile.h"
#include "sheet/CommandMessages.h"

namespace vortell {
namespace {

TEST(CommandMessages, SayWhatIsWrongAndKeepTheProgramsMessage) {
  const DesignSource source{"/home/weaver/rugs/vortell.txt", "a\r\nb\r\n"};
  struct Case {
    std::string message;
    std::string expected;
  };
  const Case cases[] = {
      {failureMessage(source, CommandStage::Reading, ErrorCode::FileNotFound),
       "vortell.txt: no such file in /home/weaver/rugs (File not found)"},
      {failureMessage(source, CommandStage::Reading, ErrorCode::InputPastEndOfFile),
       "vortell.txt: the file ends before its 3rd line; a design has 18 (Input past end of file)"},
      {failureMessage(source, CommandStage::Reading, ErrorCode::PermissionDenied),
       "vortell.txt: the file is there but may not be read; check its permissions (Permission "
       "denied)"},
      {failureMessage(source, PlanOutcome::TooManyStrips),
       "vortell.txt: the rug needs more than 9999 strips; check the increment and the ratio "
       "(error before #22)"},
      {failureMessage(source, CommandStage::Planning, ErrorCode::Overflow),
       "vortell.txt: a figure of the plan is too large; check the rug's size, the ratio and the "
       "increment (Overflow)"},
      // The same code reads differently in the file and in the plan.
      {failureMessage(source, CommandStage::Reading, ErrorCode::Overflow),
       "vortell.txt: a number in the file is too large (Overflow)"},
      {rejectionMessage(source, ParameterFile::kCountMessage),
       "vortell.txt: the number of segments is not a whole number from 1 to 500; correct it in "
       "the file (" +
           std::string(ParameterFile::kCountMessage) + ")"},
      // A file of Unix line ends is one line to the reader.
      {failureMessage({"vortell.txt", "Width\n 30\n"}, CommandStage::Reading,
                      ErrorCode::InputPastEndOfFile),
       "vortell.txt: its lines end in a line feed alone, which the program reads as one line; "
       "save it with CR LF line ends (Input past end of file)"},
      // The sizes' message gives what they do add up to.
      {rejectionMessage(source, ParameterFile::kSizesMessage, 90.5F),
       "vortell.txt: the segment sizes do not add up to 100, they add up to 90.5; correct them "
       "in the file (" +
           std::string(ParameterFile::kSizesMessage) + ")"},
      // A message the table does not know stands alone.
      {rejectionMessage(source, "Something else"), "vortell.txt: Something else"},
      // A run's end is explained from its message by the same table, no name before it.
      {endExplained(source, "error before #22"),
       "the rug needs more than 9999 strips; check the increment and the ratio (error before "
       "#22)"},
      {endExplained(source, "ERROR: STRIPS CANNOT FILL A PICK"),
       "the strips cannot fill a pick; check the ratio and the increment (ERROR: STRIPS CANNOT "
       "FILL A PICK)"},
      {endExplained(source, ParameterFile::kSizesMessage),
       "the segment sizes do not add up to 100; correct them in the file (" +
           std::string(ParameterFile::kSizesMessage) + ")"},
      {endExplained(source, "Something else"), "Something else"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.message, c.expected);
  }
}

TEST(CommandMessages, LineAfterTheEndIsCountedAsTheReaderCountsLines) {
  struct Case {
    std::string bytes;
    int line;
  };
  const Case cases[] = {
      {"", 1},
      {"a", 2},  // a last line without its end has been read
      {"a\r\n", 2},
      {"a\r", 2},
      {"a\rb\r\nc", 4},
      {"a\nb\n", 2},             // a line feed alone ends no line
      {"a\r\n\x1a\r\n\r\n", 2},  // nothing counts after Ctrl-Z
      {"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj\r\nk\r\n", 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lineAfterEnd(c.bytes), c.line) << c.bytes;
  }
}

}  // namespace
}  // namespace vortell
