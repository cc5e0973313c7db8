// Loading and saving a real design file in a directory of its own: the
// messages for files that cannot be read or written, and a save that keeps
// the old file whole when it fails, keeps the file's mode and owner, and
// writes through a symbolic link. Checks that depend on permission bits run
// in a child process as an unprivileged user when the tests run as root,
// since root passes over the bits.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "design/ParameterFile.h"
#include "services/FatalError.h"
#include "support/ExampleDesign.h"

namespace vortell {
namespace {

namespace fs = std::filesystem;

const std::string kExample{test::kExampleFile};
// The same design as typed by hand; a save rewrites it as kExample.
const std::string kHandWritten =
    "a\r\n30\r\nb\r\n48\r\nc\r\n10\r\nd\r\n1\r\ne\r\n1.5\r\nf\r\n3\r\n"
    "g\r\n20\r\n30\r\n50\r\nh\r\n1,4,14\r\ni\r\n.2\r\n";

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

RugDesign loaded(const std::string& bytes) {
  RugDesign design;
  ParameterFile::read(bytes, design);
  return design;
}

fs::perms permissionsOf(const fs::path& path) { return fs::status(path).permissions(); }

// Runs action in a child process and gives the code of the FatalError it
// ends with, 0 when it ends without one. Unprivileged: as the user nobody
// when the tests run as root. The limit, if any, caps the size of files the
// child may write, with the signal for it ignored so a write fails instead.
constexpr int kNoDrop = 250;
constexpr int kOtherEnd = 251;

int codeInChild(const std::function<void()>& action, bool unprivileged,
                std::optional<rlim_t> fileSizeLimit = std::nullopt) {
  const passwd* nobody = getpwnam("nobody");
  const bool drop = unprivileged && geteuid() == 0;
  const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
  const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
  const pid_t child = fork();
  if (child == 0) {
    if (drop && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)) {
      _exit(kNoDrop);
    }
    if (fileSizeLimit) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{*fileSizeLimit, *fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        _exit(kNoDrop);
      }
    }
    int code = 0;
    try {
      action();
    } catch (const FatalError& error) {
      code = static_cast<int>(error.code());
    } catch (...) {
      code = kOtherEnd;
    }
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ParameterFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vortell-design-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    // Reachable by an unprivileged child; the name keeps it private.
    fs::permissions(directory_,
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    path_ = directory_ / "vortell.txt";
  }
  void TearDown() override {
    std::error_code ignored;
    for (const auto& entry : fs::recursive_directory_iterator(directory_, ignored)) {
      if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
      }
    }
    fs::permissions(directory_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(directory_, ignored);
  }

  ParameterFile file() const { return ParameterFile(path_.string()); }

  int loadCode(bool unprivileged = false) const {
    return codeInChild(
        [this] {
          RugDesign design;
          file().load(design);
        },
        unprivileged);
  }
  int saveCode(bool unprivileged = false,
               std::optional<rlim_t> fileSizeLimit = std::nullopt) const {
    return codeInChild([this] { file().save(loaded(kExample)); }, unprivileged, fileSizeLimit);
  }

  // The names in the directory, to see that no temporary file is left.
  std::vector<std::string> names(const fs::path& where) const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(where)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

  fs::path directory_;
  fs::path path_;
};

constexpr int code(ErrorCode c) { return static_cast<int>(c); }

#define SKIP_IF_NO_DROP(result) \
  if ((result) == kNoDrop) GTEST_SKIP() << "cannot run the child as an unprivileged user"

TEST_F(ParameterFileOnDisk, ExampleDesignLoadsAndSavesAsItsOwnBytes) {
  const std::string example = readBytes(fs::path(VORTELL_SOURCE_DIR) / "examples/vortell.txt");
  ASSERT_FALSE(example.empty());
  writeBytes(path_, example);
  RugDesign design;
  file().load(design);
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
  EXPECT_EQ(names(directory_), std::vector<std::string>{"vortell.txt"});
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
  const int result = loadCode(true);
  SKIP_IF_NO_DROP(result);
  EXPECT_EQ(result, code(ErrorCode::PermissionDenied));
}

TEST_F(ParameterFileOnDisk, ReadOnlyFileIsNotReplacedEvenWhereTheDirectoryAllowsIt) {
  writeBytes(path_, kHandWritten);
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(directory_, fs::perms::all);
  const int result = saveCode(true);
  SKIP_IF_NO_DROP(result);
  EXPECT_EQ(result, code(ErrorCode::PathFileAccessError));
  EXPECT_EQ(readBytes(path_), kHandWritten);
  EXPECT_EQ(names(directory_), std::vector<std::string>{"vortell.txt"});
}

TEST_F(ParameterFileOnDisk, WritableFileInAClosedDirectoryIsRewrittenInPlace) {
  writeBytes(path_, kHandWritten + std::string(500, 'z'));
  fs::permissions(path_, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                             ~fs::perms::others_exec);
  const fs::perms closed = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                           fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(directory_, closed);
  const int result = saveCode(true);
  SKIP_IF_NO_DROP(result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(readBytes(path_), kExample);
  EXPECT_EQ(names(directory_), std::vector<std::string>{"vortell.txt"});

  // With no file to rewrite, nothing can be created there.
  fs::permissions(directory_, fs::perms::owner_all);
  fs::remove(path_);
  fs::permissions(directory_, closed);
  EXPECT_EQ(saveCode(true), code(ErrorCode::PathFileAccessError));
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(ParameterFileOnDisk, SaveThatFailsPartWayLeavesTheOldFileAndNoStrayFile) {
  writeBytes(path_, kHandWritten);
  // The new content is 98 bytes: the write stops at 40.
  EXPECT_EQ(saveCode(false, 40), code(ErrorCode::DiskFull));
  EXPECT_EQ(readBytes(path_), kHandWritten);
  EXPECT_EQ(names(directory_), std::vector<std::string>{"vortell.txt"});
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
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) {
    GTEST_SKIP() << "no user nobody to own the file";
  }
  ASSERT_EQ(chown(path_.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  file().save(loaded(kExample));
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, nobody->pw_uid);
  EXPECT_EQ(info.st_gid, nobody->pw_gid);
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
  EXPECT_EQ(names(designs), std::vector<std::string>{"rug.txt"});
  EXPECT_EQ(names(directory_), (std::vector<std::string>{"designs", "vortell.txt"}));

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
