// The one way the program writes a file of its own making: never through a
// link, never over another file, the next free name where the name is
// taken, and never half a file under the final name, whatever call fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <system_error>

#include "files/FileTestFolder.h"
#include "files/NewFile.h"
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

TEST_F(NewFile, ATakenNameGivesTheNextFreeOneAndLeavesTheFirstAlone) {
  const fs::path first = folder_ / "shot.png";
  writeBytes(first, "earlier");
  writeBytes(folder_ / "shot-2.png", "earlier too");
  EXPECT_EQ(writeNewFile(first.string(), "new", NameTaken::NextFree),
            (folder_ / "shot-3.png").string());
  EXPECT_EQ(readBytes(first), "earlier");
  EXPECT_EQ(readBytes(folder_ / "shot-3.png"), "new");
  EXPECT_EQ(names(folder_), (std::vector<std::string>{"shot-2.png", "shot-3.png", "shot.png"}));
}

TEST_F(NewFile, OwnEarlierFileIsReplacedOnlyWhenAsked) {
  const fs::path name = folder_ / "001.png";
  writeBytes(name, "last run");
  EXPECT_EQ(writeNewFile(name.string(), "this run", NameTaken::OwnReplaced), name.string());
  EXPECT_EQ(readBytes(name), "this run");
  // A second name makes it no plain file of this run's own: left alone.
  fs::create_hard_link(name, folder_ / "kept.png");
  EXPECT_EQ(writeNewFile(name.string(), "next", NameTaken::OwnReplaced),
            (folder_ / "001-2.png").string());
  EXPECT_EQ(readBytes(folder_ / "kept.png"), "this run");
}

TEST_F(NewFile, LinksAndStrangersFilesInAStickyFolderAreNeverWrittenThrough) {
  SKIP_UNLESS_ROOT_FOR("a second user plants the links");
  const fs::path shared = sticky();
  const fs::path secret = folder_ / "secret";
  writeBytes(secret, "the victim's");
  // The stranger's link to the victim's file, a dangling one to a file the
  // victim might make, and a file of the stranger's own.
  ASSERT_TRUE(asStranger([&] {
    symlink(secret.c_str(), (shared / "001.png").c_str());
    symlink((folder_ / "made").c_str(), (shared / "001-2.png").c_str());
    writeBytes(shared / "001-3.png", "the stranger's");
  }));
  for (const NameTaken taken : {NameTaken::NextFree, NameTaken::OwnReplaced}) {
    const std::string used = writeNewFile((shared / "001.png").string(), "picture", taken);
    EXPECT_EQ(readBytes(used), "picture");
    EXPECT_EQ(readBytes(secret), "the victim's");
    EXPECT_FALSE(fs::exists(folder_ / "made"));
    EXPECT_EQ(readBytes(shared / "001-3.png"), "the stranger's");
    EXPECT_TRUE(fs::is_symlink(shared / "001.png"));
    fs::remove(used);
    EXPECT_EQ(used, (shared / "001-4.png").string());
  }
}

TEST_F(NewFile, ASideFileThatAKilledWriteLeftIsRemovedByTheNextWriteOfThatName) {
  const std::string leftover = ".sheet.pdf." + std::to_string(endedProcess()) + "-0badf00d.tmp";
  writeBytes(folder_ / leftover, std::string(1000, 'x'));
  writeNewFile((folder_ / "sheet.pdf").string(), "%PDF", NameTaken::NextFree);
  EXPECT_EQ(names(folder_), std::vector<std::string>{"sheet.pdf"});
}

TEST_F(NewFile, AFolderThatCannotBeUsedIsAnErrorOfItsOwn) {
  const struct {
    std::string name;
    int error;
  } cases[] = {
      {(folder_ / "missing" / "001.png").string(), ENOENT},
      {(folder_ / std::string(300, 'n') / "001.png").string(), ENAMETOOLONG},
      {(folder_ / "file" / "001.png").string(), ENOTDIR},
  };
  writeBytes(folder_ / "file", "");
  for (const auto& c : cases) {
    try {
      writeNewFile(c.name, "x", NameTaken::NextFree);
      ADD_FAILURE() << c.name;
    } catch (const std::system_error& error) {
      EXPECT_EQ(error.code().value(), c.error) << c.name;
    }
  }
}

// Every call failed in turn, and killed after in turn: the final name holds
// the whole content or nothing, and no side file stays after a failure.
TEST_F(NewFile, EveryCallFailedOrKilledInTurnLeavesAWholeFileOrNone) {
  const std::string content(100000, 's');
  for (const int fault : {ENOSPC, EIO, FaultyFileSystem::kStop}) {
    std::size_t call = 1;
    for (;; ++call) {
      SCOPED_TRACE("fault " + std::to_string(fault) + ", call " + std::to_string(call));
      fs::remove_all(folder_ / "out");
      fs::create_directory(folder_ / "out");
      const fs::path target = folder_ / "out" / "sheet.pdf";
      const pid_t child = fork();
      if (child == 0) {
        FaultyFileSystem files;
        files.arm(call, fault);
        int code = 0;
        try {
          writeNewFile(files, target.string(), content, NameTaken::NextFree);
        } catch (const std::system_error&) {
          code = 1;
        }
        _exit(files.reached() ? code : 3);
      }
      int status = 0;
      waitpid(child, &status, 0);
      if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
        break;
      }
      const auto left = names(folder_ / "out");
      if (fs::exists(target)) {
        EXPECT_EQ(readBytes(target), content);
      }
      if (WIFEXITED(status) && WEXITSTATUS(status) == 1) {
        EXPECT_FALSE(fs::exists(target));
        EXPECT_TRUE(left.empty());
      }
      if (WIFSIGNALED(status)) {
        EXPECT_EQ(fault, FaultyFileSystem::kStop);
        // The next write of the name tidies what the killed one left.
        writeNewFile(target.string(), content, NameTaken::NextFree);
        for (const std::string& entry : names(folder_ / "out")) {
          EXPECT_FALSE(entry.ends_with(".tmp")) << entry;
        }
      }
    }
    EXPECT_GT(call, 4U);
  }
}

}  // namespace
}  // namespace vortell
