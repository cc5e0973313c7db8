// The one way the program writes a file of its own making: never through a
// link, never over another file, the next free name where the name is
// taken, and never half a file under the final name, whatever call fails;
// the side file of a killed write, of it or of an output file, goes with
// the next write of that name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>
#include <system_error>

#include "files/FileTestFolder.h"
#include "files/NewFile.h"
#include "files/OutputFile.h"
#include "files/PosixFileSystem.h"
#include "support/FaultyFileSystem.h"

namespace vortell {
namespace {

using namespace vortell::test;

TEST(NumberedName, GoesBeforeTheExtensionOfTheLastPart) {
  const struct {
    const char* name;
    int n;
    const char* numbered;
  } cases[] = {
      {"001.png", 1, "001.png"},
      {"001.png", 2, "001-2.png"},
      {"shots/001.png", 3, "shots/001-3.png"},
      {"a.b/sheet", 2, "a.b/sheet-2"},
      {"vortell-sheet.x.pdf", 2, "vortell-sheet.x-2.pdf"},
      {".hidden", 2, ".hidden-2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numberedName(c.name, c.n), c.numbered) << c.name;
  }
}

class NewFile : public FileTestFolder {};
using FileWriters = TestFolder;

TEST_F(NewFile, ATakenNameGivesTheNextFreeOneAndLeavesTheFirstAlone) {
  const fs::path first = directory_ / "shot.png";
  writeBytes(first, "earlier");
  writeBytes(directory_ / "shot-2.png", "earlier too");
  EXPECT_EQ(writeNewFile(first.string(), "new", NameTaken::NextFree),
            (directory_ / "shot-3.png").string());
  EXPECT_EQ(readBytes(first), "earlier");
  EXPECT_EQ(readBytes(directory_ / "shot-3.png"), "new");
  EXPECT_EQ(namesIn(directory_),
            (std::vector<std::string>{"shot-2.png", "shot-3.png", "shot.png"}));
}

TEST_F(NewFile, OwnEarlierFileIsReplacedOnlyWhenAsked) {
  const fs::path name = directory_ / "001.png";
  writeBytes(name, "last run");
  EXPECT_EQ(writeNewFile(name.string(), "this run", NameTaken::OwnReplaced), name.string());
  EXPECT_EQ(readBytes(name), "this run");
  // A second name makes it no plain file of this run's own: left alone.
  fs::create_hard_link(name, directory_ / "kept.png");
  EXPECT_EQ(writeNewFile(name.string(), "next", NameTaken::OwnReplaced),
            (directory_ / "001-2.png").string());
  EXPECT_EQ(readBytes(directory_ / "kept.png"), "this run");
}

TEST_F(NewFile, LinksAndStrangersFilesInAStickyFolderAreNeverWrittenThrough) {
  SKIP_UNLESS_ROOT("a second user plants the links");
  const fs::path shared = stickyFolder();
  // The stranger's link to the victim's file, a file of the stranger's own,
  // and a dangling link to a file the victim might make.
  ASSERT_TRUE(strangerPlants(shared / "001.png", shared / "001-3.png", [&] {
    symlink((directory_ / "made").c_str(), (shared / "001-2.png").c_str());
  }));
  for (const NameTaken taken : {NameTaken::NextFree, NameTaken::OwnReplaced}) {
    const std::string used = writeNewFile((shared / "001.png").string(), "picture", taken);
    EXPECT_EQ(readBytes(used), "picture");
    EXPECT_EQ(readBytes(secret()), kSecret);
    EXPECT_FALSE(fs::exists(directory_ / "made"));
    EXPECT_EQ(readBytes(shared / "001-3.png"), kStrangers);
    EXPECT_TRUE(fs::is_symlink(shared / "001.png"));
    fs::remove(used);
    EXPECT_EQ(used, (shared / "001-4.png").string());
  }
}

// A new file and an output file alike: the side file of a write that has
// ended without removing it goes with the next write of its name.
TEST_F(FileWriters, ASideFileThatAKilledWriteLeftIsRemovedByTheNextWriteOfThatName) {
  PosixFileSystem files;
  const struct {
    std::string name;
    std::function<void(const std::string&)> write;
  } writers[] = {
      {"sheet.pdf",
       [](const std::string& name) { writeNewFile(name, "%PDF", NameTaken::NextFree); }},
      {"list.csv", [&](const std::string& name) { writeOutputFile(files, name, "a,b\n", {}); }},
  };
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer.name);
    const fs::path folder = directory_ / ("by " + writer.name);
    fs::create_directory(folder);
    const std::string leftover =
        "." + writer.name + "." + std::to_string(endedProcess()) + "-0badf00d.tmp";
    writeBytes(folder / leftover, std::string(1000, 'x'));
    writer.write((folder / writer.name).string());
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{writer.name});
  }
}

TEST_F(NewFile, AFolderThatCannotBeUsedIsAnErrorOfItsOwn) {
  const struct {
    std::string name;
    int error;
  } cases[] = {
      {(directory_ / "missing" / "001.png").string(), ENOENT},
      {(directory_ / std::string(300, 'n') / "001.png").string(), ENAMETOOLONG},
      {(directory_ / "file" / "001.png").string(), ENOTDIR},
  };
  writeBytes(directory_ / "file", "");
  for (const auto& c : cases) {
    try {
      writeNewFile(c.name, "x", NameTaken::NextFree);
      ADD_FAILURE() << c.name;
    } catch (const std::system_error& error) {
      EXPECT_EQ(error.code().value(), c.error) << c.name;
    }
  }
}

// Every call failed in turn, killed after in turn and the power cut after
// it in turn: the final name holds the whole content or nothing, and no
// side file stays after a failure.
TEST_F(NewFile, EveryCallFailedOrKilledInTurnLeavesAWholeFileOrNone) {
  const std::string content(100000, 's');
  for (const int fault : {ENOSPC, EIO, FaultyFileSystem::kStop, FaultyFileSystem::kCut}) {
    std::size_t call = 1;
    for (;; ++call) {
      SCOPED_TRACE("fault " + std::to_string(fault) + ", call " + std::to_string(call));
      fs::remove_all(directory_ / "out");
      fs::create_directory(directory_ / "out");
      const fs::path target = directory_ / "out" / "sheet.pdf";
      const int end = codeInChild([&] {
        FaultyFileSystem files;
        files.arm(call, fault);
        int code = 0;
        try {
          writeNewFile(files, target.string(), content, NameTaken::NextFree);
        } catch (const std::system_error&) {
          code = 1;
        }
        _exit(files.reached() ? code : 3);
      });
      if (end == 3) {
        break;
      }
      const auto left = namesIn(directory_ / "out");
      if (fs::exists(target)) {
        EXPECT_EQ(readBytes(target), content);
      }
      if (end == 1) {
        EXPECT_FALSE(fs::exists(target));
        EXPECT_TRUE(left.empty());
      }
      if (endedBySignal(end)) {
        EXPECT_TRUE(fault == FaultyFileSystem::kStop || fault == FaultyFileSystem::kCut);
        // The next write of the name tidies what the killed one left.
        writeNewFile(target.string(), content, NameTaken::NextFree);
        for (const std::string& entry : namesIn(directory_ / "out")) {
          EXPECT_FALSE(entry.ends_with(".tmp")) << entry;
        }
      }
    }
    EXPECT_GT(call, 4U);
  }
}

}  // namespace
}  // namespace vortell
