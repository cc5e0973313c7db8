// A file replaced by content written piece by piece: the pieces joined are
// the new content, by a rename and in place alike; rewritten in place,
// content that hands over another length than it said fails with EIO and
// leaves the old file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "files/Files.h"
#include "files/PosixFileSystem.h"
#include "support/FileBytes.h"
#include "support/TestFolder.h"

namespace vortell {
namespace {

// "row 1\n" to "row N\n", a piece each; said gives the size it claims.
FileContent rows(int count, std::size_t said) {
  return {[count](const FileContent::Take& take) {
            for (int i = 1; i <= count; ++i) {
              take("row " + std::to_string(i) + "\n");
            }
          },
          [said] { return said; }};
}

std::string rowsText(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) {
    text += "row " + std::to_string(i) + "\n";
  }
  return text;
}

// Each test writes its file in a folder of its own.
using ContentInPieces = test::TestFolder;

TEST_F(ContentInPieces, PiecesJoinedReplaceTheFile) {
  const std::string name = (directory_ / "list.csv").string();
  const std::string text = rowsText(1000);
  // A new file, an old one replaced by a rename, one with a second name
  // rewritten in place.
  replaceWholeFile(name, rows(1000, text.size()));
  EXPECT_EQ(test::readBytes(name), text);
  test::writeBytes(name, "older");
  replaceWholeFile(name, rows(1000, text.size()));
  EXPECT_EQ(test::readBytes(name), text);
  ASSERT_EQ(::link(name.c_str(), (directory_ / "second").c_str()), 0);
  replaceWholeFile(name, rows(3, rowsText(3).size()));
  EXPECT_EQ(test::readBytes(name), rowsText(3));
  EXPECT_EQ(test::readBytes(directory_ / "second"), rowsText(3));
}

TEST_F(ContentInPieces, ALengthThatDoesNotAddUpKeepsTheOldFileInPlace) {
  const std::string name = (directory_ / "list.csv").string();
  const std::string text = rowsText(100);
  test::writeBytes(name, text);
  ASSERT_EQ(::link(name.c_str(), (directory_ / "second").c_str()), 0);
  for (const std::size_t said : {text.size() - 1, text.size() + 1}) {
    SCOPED_TRACE(said);
    try {
      replaceWholeFile(name, rows(100, said));
      ADD_FAILURE() << "no error";
    } catch (const std::system_error& error) {
      EXPECT_EQ(error.code().value(), EIO);
    }
    EXPECT_EQ(test::readBytes(name), text);
    // Nothing is left beside it.
    EXPECT_EQ(test::namesIn(directory_), (std::vector<std::string>{"list.csv", "second"}));
  }
}

// Replaced by a rename, the content's length is never asked for: the
// table is made once.
TEST_F(ContentInPieces, ARenameNeverAsksTheLength) {
  const std::string name = (directory_ / "list.csv").string();
  int asked = 0;
  int made = 0;
  const FileContent content{[&made](const FileContent::Take& take) {
                              ++made;
                              take("row\n");
                            },
                            [&asked] {
                              ++asked;
                              return std::size_t{4};
                            }};
  replaceWholeFile(name, content);
  test::writeBytes(name, "older");
  replaceWholeFile(name, content);
  EXPECT_EQ(test::readBytes(name), "row\n");
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(made, 2);
}

}  // namespace
}  // namespace vortell
