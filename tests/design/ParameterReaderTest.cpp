// The design file reader on byte buffers: where a label line and a number
// field begin and end, what they leave for the next read, and where reading
// runs past the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "design/ParameterReader.h"
#include "services/FatalError.h"

namespace vortell {
namespace {

using namespace std::string_literals;

// Hands short byte strings to a ParameterReader and checks both what a read returns and where it
// leaves the reader, which shows in what the next read finds. Label reads and number reads move
// through the same bytes, so the order of calls on one reader matters. fatalCode runs a read that
// must fail and returns its error code. If nothing is thrown it records a failure and returns
// IllegalFunctionCall, a code no test here expects.
ErrorCode fatalCode(const auto& action) {
  try {
    action();
  } catch (const FatalError& error) {
    return error.code();
  }
  ADD_FAILURE() << "no FatalError";
  return ErrorCode::IllegalFunctionCall;
}

TEST(ParameterReader, LabelLineTakesEverythingUpToTheCarriageReturn) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string label;
    std::string nextLabel;  // what the following read finds
  };
  // A CR ends the label and takes one following LF with it, so in "abc\r\n\nX" the second LF
  // already belongs to the next label. A CR straight after a lone LF does not end the line:
  // "a\n\rb" is read as one label.
  const Case cases[] = {
      {"CR LF", "abc\r\nX", "abc", "X"},
      {"CR alone", "abc\rX", "abc", "X"},
      {"only one LF after the CR", "abc\r\n\nX\r\n", "abc", "\nX"},
      {"blanks, commas and quotes are plain bytes", "  \"a, b\" ,\r\nX", "  \"a, b\" ,", "X"},
      {"empty line", "\r\nX", "", "X"},
      {"lone LF belongs to the label", "a\nb\r\nX", "a\nb", "X"},
      {"CR after a lone LF belongs to the label", "a\n\rb\r\nX", "a\n\rb", "X"},
      {"NULs are passed over, even between CR and LF", "a\0b\r\0\nX"s, "ab", "X"},
      {"high bytes kept", "\xb0\xdb\xff\r\nX", "\xb0\xdb\xff", "X"},
      {"the file ends inside the label", "abc", "abc", ""},
      {"Ctrl-Z ends the file inside the label",
       "ab\x1a"
       "cd\r\nX",
       "ab", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParameterReader reader(c.bytes);
    // A label cut off by the end of the file is still returned; only the read after it fails.
    EXPECT_EQ(reader.readLabelLine(), c.label);
    // An empty nextLabel stands for a used-up file, so this table cannot describe a following line
    // that is empty.
    if (c.nextLabel.empty()) {
      EXPECT_EQ(fatalCode([&] { reader.readLabelLine(); }), ErrorCode::InputPastEndOfFile);
    } else {
      EXPECT_EQ(reader.readLabelLine(), c.nextLabel);
    }
  }
}

TEST(ParameterReader, NumberFieldsAndWhatTheyLeaveForTheNextRead) {
  struct Case {
    const char* name;
    std::string bytes;
    // One number read is made for each entry, in this order and on the same reader.
    std::vector<float> values;
    std::string nextLabel;  // empty: the file is used up
  };
  // Blanks before a number are skipped, and a blank, comma or CR ends the field. Blanks after it
  // and one comma or line end go with it: in " 20 , 30 " the comma belongs to the 20, while a
  // comma with nothing before it, as in ",5", is a field of its own and gives 0, then 5. In "30
  // inches" the blank ends the field, so the next label is "inches".
  const Case cases[] = {
      {"as saved", " 30 \r\nX", {30}, "X"},
      {"no blanks", "30\r\nX", {30}, "X"},
      {"saved list", " 20 , 30 , 50 \r\nX", {20, 30, 50}, "X"},
      {"bare commas", "20,30,50\r\nX", {20, 30, 50}, "X"},
      {"one per line", "20\r\n30\r\n50\r\nX", {20, 30, 50}, "X"},
      {"blanks between", "20 30   50\r\nX", {20, 30, 50}, "X"},
      {"CR alone ends a field", "20\r30\rX", {20, 30}, "X"},
      {"empty line is 0", "\r\nX", {0}, "X"},
      {"bare comma is an empty field", ",5\r\nX", {0, 5}, "X"},
      {"word after the number stays", "30 inches\r\nX", {30}, "inches"},
      {"text after the number in the field", "12abc,7\r\nX", {12, 7}, "X"},
      {"text without digits is 0", "abc\r\nX", {0}, "X"},
      {"LF inside a field", "1\n2\r\nX", {12}, "X"},
      {"CR after a lone LF is passed over", "1\n\r2\r\nX", {12}, "X"},
      {"NULs are passed over",
       "3\0"
       "0\r\0\nX"s,
       {30},
       "X"},
      {"last value without a line end", " .2", {.2F}, ""},
      {"Ctrl-Z after the last value",
       " .2 \r\n\x1a"
       "9\r\n",
       {.2F},
       ""},
      {"Ctrl-Z right after the digits",
       "7\x1a"
       "1\r\n",
       {7},
       ""},
      {"negative and exponent", "-2.5,1E3 \r\nX", {-2.5F, 1000}, "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParameterReader reader(c.bytes);
    for (float expected : c.values) {
      // The comparison is exact, so .2 has to become the very float that .2F is.
      EXPECT_EQ(reader.readNumberField(), expected);
    }
    if (c.nextLabel.empty()) {
      EXPECT_EQ(fatalCode([&] { reader.readLabelLine(); }), ErrorCode::InputPastEndOfFile);
    } else {
      EXPECT_EQ(reader.readLabelLine(), c.nextLabel);
    }
  }
}

TEST(ParameterReader, NumberFieldPastTheEndIsInputPastEndOfFile) {
  // These hold nothing but blanks and NULs before the end, unlike an empty line, whose CR makes it
  // a field of value 0. The s suffix keeps the embedded NULs, and the split after \x1a keeps the
  // digit 5 from being read as part of the hex escape.
  for (const std::string& bytes : {""s, "   "s, "\0 \0"s,
                                   "\x1a"
                                   " 5\r\n"s,
                                   "  \x1a"
                                   "5"s}) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    ParameterReader reader(bytes);
    EXPECT_EQ(fatalCode([&] { reader.readNumberField(); }), ErrorCode::InputPastEndOfFile);
  }
}

TEST(ParameterReader, NumberFaultsInAFieldAreFatal) {
  // The largest single-precision value is about 3.4E38, so 1E39 does not fit.
  ParameterReader tooLarge("1E39\r\n");
  EXPECT_EQ(fatalCode([&] { tooLarge.readNumberField(); }), ErrorCode::Overflow);
  // A fraction with a % after it is a type mismatch, unlike the letters in "12abc", which are
  // ignored.
  ParameterReader wrongSuffix("1.5%\r\n");
  EXPECT_EQ(fatalCode([&] { wrongSuffix.readNumberField(); }), ErrorCode::TypeMismatch);
}

TEST(ParameterReader, LabelsShareALimitedTextSpace) {
  const std::size_t space = ParameterReader::kLabelSpace;
  const std::string full(space, 'x');
  {
    // The label fills the space to the last byte and is accepted, so the CR and LF after it take
    // up none of it.
    const std::string bytes = full + "\r\n";
    ParameterReader reader(bytes);
    EXPECT_EQ(reader.readLabelLine().size(), space);
  }
  {
    const std::string bytes = full + "y\r\n";
    ParameterReader reader(bytes);
    EXPECT_EQ(fatalCode([&] { reader.readLabelLine(); }), ErrorCode::OutOfStringSpace);
  }
  {
    // Two labels that fit alone but not together; the line ends do not count.
    const std::string half(space / 2, 'x');
    const std::string bytes = half + "\r\n1\r\n" + half + "y\r\n";
    ParameterReader reader(bytes);
    EXPECT_EQ(reader.readLabelLine(), half);
    // The number read between the labels does not give back the space the first one took.
    EXPECT_EQ(reader.readNumberField(), 1);
    EXPECT_EQ(fatalCode([&] { reader.readLabelLine(); }), ErrorCode::OutOfStringSpace);
  }
  {
    // A file of LF-ended lines is one label; a large one ends at the limit
    // instead of growing without bound.
    std::string lines;
    // The loop stops at the first length above the limit, at most 7 bytes past it. Without a CR
    // nothing ends the label before the space runs out.
    while (lines.size() <= space) {
      lines += "a line\n";
    }
    ParameterReader reader(lines);
    EXPECT_EQ(fatalCode([&] { reader.readLabelLine(); }), ErrorCode::OutOfStringSpace);
  }
}

}  // namespace
}  // namespace vortell
