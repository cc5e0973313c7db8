// Loading and saving a real design file in a directory of its own: the
// messages for files that cannot be read or written, and a save that keeps
// the old file whole when it fails, keeps the file's mode and owner, and
// writes through a symbolic link. Checks that depend on permission bits run
// in a child process as an unprivileged user when the tests run as root,
// since root passes over the bits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "design/DesignFileFixture.h"
#include "design/ParameterFile.h"
#include "services/FatalError.h"

namespace vortell {
namespace {

using namespace vortell::test;

// Where permission bits are the point: root passes over them, so as root
// the child becomes an ordinary user.
ChildSetup unprivileged() {
  return ChildSetup{.as = isRoot() ? std::optional(kOutsider) : std::nullopt};
}

fs::perms permissionsOf(const fs::path& path) { return fs::status(path).permissions(); }

ChildSetup limitedTo(rlim_t bytes) { return ChildSetup{.fileSizeLimit = bytes}; }

class ParameterFileOnDisk : public DesignFolderTest {
 protected:
  ParameterFile file() const { return ParameterFile(path_.string()); }
};

TEST_F(ParameterFileOnDisk, ExampleDesignLoadsAndSavesAsItsOwnBytes) {
  const std::string example = readBytes(fs::path(VORTELL_SOURCE_DIR) / "examples/vortell.txt");
  ASSERT_FALSE(example.empty());
  writeBytes(path_, example);
  RugDesign design;
  ParameterFile(path_.string()).load(design);
  EXPECT_EQ(design.width, 30);
  EXPECT_EQ(design.segmentCount, 3);
  EXPECT_EQ(design.segmentColors[3], 14);
  EXPECT_EQ(design.increment, .2F);
  EXPECT_FALSE(design.labels[1].empty());
  fs::remove(path_);
  file().save(design);
  EXPECT_EQ(readBytes(path_), example);
}

TEST_F(ParameterFileOnDisk, SaveReplacesTheWholeContent) {
  writeBytes(path_, kHandWritten + std::string(500, 'z'));
  file().save(loaded(kExample));
  EXPECT_EQ(readBytes(path_), kExample);
  EXPECT_EQ(namesIn(directory_), std::vector<std::string>{"vortell.txt"});
}

TEST_F(ParameterFileOnDisk, FilesThatCannotBeUsedGiveTheirMessages) {
  EXPECT_EQ(loadCode(), code(ErrorCode::FileNotFound));

  fs::create_directory(path_);
  EXPECT_EQ(loadCode(), code(ErrorCode::PathFileAccessError));
  EXPECT_EQ(saveCode(), code(ErrorCode::PathFileAccessError));
  fs::remove(path_);

  fs::create_symlink("vortell.txt", path_);  // a link to itself
  EXPECT_EQ(loadCode(), code(ErrorCode::PathFileAccessError));
  EXPECT_EQ(saveCode(), code(ErrorCode::PathFileAccessError));
}

TEST_F(ParameterFileOnDisk, UnreadableFileIsPermissionDenied) {
  writeBytes(path_, kExample);
  fs::permissions(path_, fs::perms::none);
  const int result = loadCode(unprivileged());
  EXPECT_EQ(result, code(ErrorCode::PermissionDenied));
}

TEST_F(ParameterFileOnDisk, ReadOnlyFileIsNotReplacedEvenWhereTheDirectoryAllowsIt) {
  writeBytes(path_, kHandWritten);
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(directory_, fs::perms::all);
  const int result = saveCode(unprivileged());
  EXPECT_EQ(result, code(ErrorCode::PathFileAccessError));
  EXPECT_EQ(readBytes(path_), kHandWritten);
  EXPECT_EQ(namesIn(directory_), std::vector<std::string>{"vortell.txt"});
}

TEST_F(ParameterFileOnDisk, WritableFileInAClosedDirectoryIsRewrittenInPlace) {
  writeBytes(path_, kHandWritten + std::string(500, 'z'));
  fs::permissions(path_, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                             ~fs::perms::others_exec);
  const fs::perms closed = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(directory_, closed);
  const int result = saveCode(unprivileged());
  EXPECT_EQ(result, 0);
  EXPECT_EQ(readBytes(path_), kExample);
  EXPECT_EQ(namesIn(directory_), std::vector<std::string>{"vortell.txt"});

  // With no file to rewrite, nothing can be created there.
  fs::permissions(directory_, fs::perms::owner_all);
  fs::remove(path_);
  fs::permissions(directory_, closed);
  EXPECT_EQ(saveCode(unprivileged()), code(ErrorCode::PathFileAccessError));
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(ParameterFileOnDisk, SaveThatFailsPartWayLeavesTheOldFileAndNoStrayFile) {
  writeBytes(path_, kHandWritten);
  // The new content is 98 bytes: the write stops at 40.
  EXPECT_EQ(saveCode(limitedTo(40)), code(ErrorCode::DiskFull));
  EXPECT_EQ(readBytes(path_), kHandWritten);
  EXPECT_EQ(namesIn(directory_), std::vector<std::string>{"vortell.txt"});
}

TEST_F(ParameterFileOnDisk, SaveKeepsTheModeOfTheOldFileAndGivesANewOneTheUsualMode) {
  for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                               fs::perms::owner_read | fs::perms::owner_write |
                                   fs::perms::group_read | fs::perms::others_write}) {
    writeBytes(path_, kHandWritten);
    fs::permissions(path_, mode);
    file().save(loaded(kExample));
    EXPECT_EQ(permissionsOf(path_), mode);
    EXPECT_EQ(readBytes(path_), kExample);
  }
  fs::remove(path_);
  const mode_t previous = umask(027);
  file().save(loaded(kExample));
  umask(previous);
  EXPECT_EQ(permissionsOf(path_),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ParameterFileOnDisk, SaveByRootKeepsTheOwnerOfTheOldFile) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "only root can make a file of another user";
  }
  writeBytes(path_, kHandWritten);
  ASSERT_EQ(chown(path_.c_str(), kOutsider.uid, kOutsider.gid), 0);
  file().save(loaded(kExample));
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kOutsider.uid);
  EXPECT_EQ(info.st_gid, kOutsider.gid);
  EXPECT_EQ(readBytes(path_), kExample);
}

TEST_F(ParameterFileOnDisk, SaveWritesThroughASymbolicLink) {
  // The link's target is relative to the link's own directory.
  const fs::path designs = directory_ / "designs";
  fs::create_directory(designs);
  writeBytes(designs / "rug.txt", kHandWritten);
  fs::create_symlink("designs/rug.txt", path_);
  file().save(loaded(kExample));
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(readBytes(designs / "rug.txt"), kExample);
  EXPECT_EQ(namesIn(designs), std::vector<std::string>{"rug.txt"});
  EXPECT_EQ(namesIn(directory_), (std::vector<std::string>{"designs", "vortell.txt"}));

  // A link to a file not yet there creates it.
  fs::remove(designs / "rug.txt");
  file().save(loaded(kExample));
  EXPECT_TRUE(fs::is_symlink(path_));
  EXPECT_EQ(readBytes(designs / "rug.txt"), kExample);
}

TEST_F(ParameterFileOnDisk, SaveToAPipeWritesIntoItWithoutReplacingIt) {
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  const int reader = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  file().save(loaded(kExample));
  std::string received(200, '\0');
  const ssize_t got = read(reader, received.data(), received.size());
  close(reader);
  ASSERT_GE(got, 0);
  received.resize(static_cast<std::size_t>(got));
  EXPECT_EQ(received, kExample);
  EXPECT_EQ(fs::status(path_).type(), fs::file_type::fifo);
}

}  // namespace
}  // namespace vortell
