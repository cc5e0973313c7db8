// Design files that are not plain files, or that never end: a pipe, an
// endless device, a design followed by a huge tail after its Ctrl-Z, long
// chains of links; and a save under a file-size limit with the limit's
// signal left as the shell leaves it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "design/DesignFileFixture.h"
#include "design/ParameterFile.h"
#include "services/FatalError.h"

namespace vortell {
namespace {

using namespace vortell::test;

using ParameterFileOddFiles = DesignFolderTest;

TEST_F(ParameterFileOddFiles, PipeWithoutAWriterEndsTheLoadAtOnce) {
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  EXPECT_EQ(loadCode(), code(ErrorCode::InputPastEndOfFile));
}

// A pipe that nobody reads at the save: told as such, never waited for.
TEST_F(ParameterFileOddFiles, PipeWithoutAReaderAtTheSaveIsToldAsSuch) {
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  ParameterFile file(path_.string());
  try {
    file.save(loaded(kExample));
    ADD_FAILURE() << "saved into a pipe nobody reads";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), ErrorCode::PathFileAccessError);
  }
  EXPECT_EQ(file.failureText(),
            path_.string() + " is a pipe that no program reads; nothing was saved");
}

void noteSignal(int /*signal*/) {}

TEST_F(ParameterFileOddFiles, SignalEndsTheWaitForAPipeThatNeverWrites) {
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  // A writer that stays and writes nothing.
  const int writer = open(path_.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = startInChild([&] {
    // As the program does: the signal is noted, and calls restart.
    struct sigaction action {};
    action.sa_handler = noteSignal;
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    if (write(ready[1], "r", 1) != 1) {
      _exit(kNoSetup);
    }
    RugDesign design;
    ParameterFile(path_.string()).load(design);
  });
  // Until the child has ended: a signal that comes before its wait is held
  // for the wait, one that comes before it reads at all is only noted.
  char mark = 0;
  ASSERT_EQ(read(ready[0], &mark, 1), 1);
  close(ready[0]);
  close(ready[1]);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    kill(child, SIGTERM);
    sched_yield();
  }
  close(writer);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), code(ErrorCode::DeviceIOError));
}

TEST_F(ParameterFileOddFiles, EndlessDeviceIsReadOnlyAsFarAsALoadCouldUse) {
  fs::create_symlink("/dev/zero", path_);
  EXPECT_EQ(loadCode(), code(ErrorCode::OutOfMemory));
}

TEST_F(ParameterFileOddFiles, NothingAfterTheCtrlZIsRead) {
  writeBytes(path_, kOlder + "\x1a");
  // A tail of 10 GiB after it, without the disk space: a hole.
  ASSERT_EQ(truncate(path_.c_str(), off_t{10} << 30), 0);
  RugDesign design;
  ParameterFile file(path_.string());
  file.load(design);
  EXPECT_EQ(ParameterFile::write(design), kOlder);
}

TEST_F(ParameterFileOddFiles, LinksAreFollowedAsFarAsTheKernelFollowsThemBothWays) {
  const fs::path chain = directory_ / "chain";
  fs::create_directory(chain);
  writeBytes(chain / "rug.txt", kOlder);
  // link n leads to link n-1, link 1 to the file.
  for (int n = 1; n <= 41; ++n) {
    fs::create_symlink(n == 1 ? "rug.txt" : "link" + std::to_string(n - 1),
                       chain / ("link" + std::to_string(n)));
  }
  // The kernel's own answer for the longest chain it follows.
  const int fd = open((chain / "link40").c_str(), O_RDONLY);
  EXPECT_GE(fd, 0);
  close(fd);
  EXPECT_LT(open((chain / "link41").c_str(), O_RDONLY), 0);

  fs::create_symlink("chain/link40", path_);  // 41 links in all: one too many
  EXPECT_EQ(loadCode(), code(ErrorCode::PathFileAccessError));
  EXPECT_EQ(saveCode(), code(ErrorCode::PathFileAccessError));
  fs::remove(path_);
  fs::create_symlink("chain/link39", path_);  // 40 links
  EXPECT_EQ(loadAndSaveCode(), 0);
  EXPECT_EQ(readBytes(chain / "rug.txt"), kExample);
  EXPECT_TRUE(fs::is_symlink(chain / "link1"));
}

TEST_F(ParameterFileOddFiles, FileSizeLimitAtEveryByteIsDiskFullWithTheOldDesignWhole) {
  for (const bool secondName : {false, true}) {
    SCOPED_TRACE(secondName ? "rewritten in place" : "replaced");
    for (rlim_t limit = 0; limit <= kExample.size(); ++limit) {
      SCOPED_TRACE("limit " + std::to_string(limit));
      for (const auto& entry : fs::directory_iterator(directory_)) {
        fs::remove(entry.path());
      }
      writeBytes(path_, kOlder);
      if (secondName) {
        fs::create_hard_link(path_, directory_ / "rug.txt");
      }
      // The limit's signal as the shell leaves it: ending the program.
      const int result =
          loadAndSaveCode(ChildSetup{.fileSizeLimit = limit, .ignoreFileSizeSignal = false});
      if (limit == kExample.size()) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(readBytes(path_), kExample);
      } else {
        EXPECT_EQ(result, code(ErrorCode::DiskFull));
        EXPECT_EQ(designIn(readBytes(path_)), kOlder);
      }
      EXPECT_EQ(namesIn(directory_).size(), secondName ? 2U : 1U);
    }
  }
}

}  // namespace
}  // namespace vortell
