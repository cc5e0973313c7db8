// The check of a design file before it is kept: the same answer the load at
// a run's start gives, as the message the weaver would see, and nothing for
// a file the program plans with.
#include <gtest/gtest.h>

#include <string>

#include "design/DesignCheck.h"
#include "design/DesignFileFixture.h"

namespace vortell {
namespace {

using namespace vortell::test;

class DesignCheck : public DesignFolderTest {};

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

TEST_F(DesignCheck, AnswersAsTheLoadAtTheStartOfARun) {
  std::string noise;
  unsigned state = 12345;
  for (int i = 0; i < 3000; ++i) {
    state = state * 1103515245U + 12345U;
    noise += static_cast<char>((state >> 16U) & 0xFFU);
  }
  struct Case {
    const char* what;
    std::string bytes;
    std::string refusal;
  };
  const Case cases[] = {
      {"the example", kExample, ""},
      {"the example typed by hand", kHandWritten, ""},
      {"sizes totalling 90", withLine(kExample, 13, " 20 , 30 , 40 "),
       std::string(ParameterFile::kSizesMessage)},
      {"a count of 0", withLine(kExample, 11, " 0 "), std::string(ParameterFile::kCountMessage)},
      {"an empty file", "", "Input past end of file"},
      {"lines ending in LF alone", lfOnly(kExample), "Input past end of file"},
      {"a number too large", withLine(kExample, 1, " 1E39 "), "Overflow"},
      {"random bytes", noise, "Input past end of file"},
  };
  for (const Case& c : cases) {
    writeBytes(path_, c.bytes);
    ParameterFile file(path_.string());
    EXPECT_EQ(designRefusal(file), c.refusal) << c.what;
  }
}

TEST_F(DesignCheck, AFileTheLoadCannotReadIsRefusedWithTheLoadsMessage) {
  ParameterFile missing(path_.string());
  EXPECT_EQ(designRefusal(missing), "File not found");

  // Past the load's size limit before any Ctrl-Z: the file is not taken in.
  writeBytes(path_, kExample + std::string(std::size_t{16} * 1024 * 1024, ' '));
  ParameterFile huge(path_.string());
  EXPECT_EQ(designRefusal(huge), "Out of memory");
  // The same bytes after a Ctrl-Z are never read.
  writeBytes(path_, kExample + '\x1a' + std::string(std::size_t{16} * 1024 * 1024, ' '));
  ParameterFile ended(path_.string());
  EXPECT_EQ(designRefusal(ended), "");
}

}  // namespace
}  // namespace vortell
