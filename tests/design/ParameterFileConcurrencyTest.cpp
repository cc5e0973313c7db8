// Several instances of the program on one design file at once: loads and
// saves meet in turn under the file's lock, so that no load sees half a
// save, no save is refused for meeting another, and the last save is what
// the file holds. And a file put under the design's name between a load and
// a save is never taken for the design, even where the kernel gives it the
// design's old inode number.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "design/DesignFileFixture.h"
#include "design/ParameterFile.h"
#include "services/FatalError.h"

namespace vortell {
namespace {

using namespace vortell::test;

constexpr int kInstances = 50;
constexpr int kRounds = 10;
constexpr int kTornRead = 248;

// Instance i's design: the example with a first label of its own, of a
// length of its own, so that a mix of two designs reads as neither.
std::string designOf(int instance) {
  RugDesign design = loaded(kExample);
  design.labels[1] = "instance " + std::to_string(instance) +
                     std::string(static_cast<std::size_t>(instance) * 3, '.');
  design.width = static_cast<float>(20 + instance);
  return ParameterFile::write(design);
}

// A lock of the open-file kind that the test takes itself, standing for
// another instance's load (shared) or save (exclusive).
bool lockWhole(int fd, short type) {
  struct flock request {};
  request.l_type = type;
  request.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLKW, &request) == 0;
}

// Whether some process waits for a lock: /proc/locks marks each waiter
// with "->".
bool someoneWaitsForALock() {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    if (line.find("->") != std::string::npos) {
      return true;
    }
  }
  return false;
}

// Watches /proc/locks until a waiter shows or the child has ended; the
// child's end is the readiness signal where it never waited.
bool waitsForALock(pid_t child) {
  for (;;) {
    if (someoneWaitsForALock()) {
      return true;
    }
    if (hasEnded(child)) {
      return false;
    }
    sched_yield();
  }
}

enum class Names : std::uint8_t { One, Two };

class ParameterFileConcurrency : public DesignFolderTest,
                                 public ::testing::WithParamInterface<Names> {};

TEST_P(ParameterFileConcurrency, FiftyInstancesSavingAtOnceAreNeverRefusedNorSeeHalfASave) {
  writeBytes(path_, kExample);
  if (GetParam() == Names::Two) {
    // A second name: every save rewrites the one file in place.
    fs::create_hard_link(path_, directory_ / "rug.txt");
  }
  std::set<std::string> known{kExample};
  for (int i = 0; i < kInstances; ++i) {
    known.insert(designOf(i));
  }
  std::vector<pid_t> children;
  children.reserve(kInstances);
  for (int i = 0; i < kInstances; ++i) {
    children.push_back(startInChild([&] {
      for (int round = 0; round < kRounds; ++round) {
        ParameterFile file(path_.string());
        RugDesign design;
        file.load(design);
        if (!known.contains(ParameterFile::write(design))) {
          _exit(kTornRead);
        }
        file.save(loaded(designOf(i)));
      }
    }));
  }
  for (const pid_t child : children) {
    EXPECT_EQ(codeOf(child), 0);
  }
  // The file is the last round of one of them, whole.
  const std::string last = readBytes(path_);
  EXPECT_TRUE(known.count(last) == 1 && last != kExample);
  if (GetParam() == Names::Two) {
    EXPECT_TRUE(fs::equivalent(path_, directory_ / "rug.txt"));
  }
  EXPECT_EQ(namesIn(directory_).size(), GetParam() == Names::Two ? 2U : 1U);
}

// An editor saving the file its own way (a new file renamed over the
// name) while the program saves: neither is taken for a stranger's file.
TEST_F(DesignFolderTest, AnEditorsAtomicSavesMeetingTheProgramsAreNoRefusal) {
  constexpr int kSaves = 200;
  writeBytes(path_, kExample);
  const pid_t saver = startInChild([&] {
    for (int i = 0; i < kSaves; ++i) {
      ParameterFile file(path_.string());
      RugDesign design;
      file.load(design);
      file.save(loaded(designOf(i % kInstances)));
    }
  });
  const fs::path edited = directory_ / "edited.tmp";
  for (int i = 0; i < kSaves; ++i) {
    writeBytes(edited, kOlder);
    fs::rename(edited, path_);
  }
  EXPECT_EQ(codeOf(saver), 0);
  const auto now = designIn(readBytes(path_));
  EXPECT_TRUE(now.has_value());
}

TEST_P(ParameterFileConcurrency, TheLastOfTwoSavesIsTheDesignTheFileHolds) {
  writeBytes(path_, kExample);
  if (GetParam() == Names::Two) {
    fs::create_hard_link(path_, directory_ / "rug.txt");
  }
  // Both load the same file; the one that saves second wins.
  ParameterFile first(path_.string());
  ParameterFile second(path_.string());
  RugDesign design;
  first.load(design);
  RugDesign other;
  second.load(other);
  first.save(loaded(designOf(1)));
  second.save(loaded(designOf(2)));
  EXPECT_EQ(readBytes(path_), designOf(2));
}

TEST_P(ParameterFileConcurrency, ALoadWaitsForASaveInProgressAndASaveForALoad) {
  writeBytes(path_, kExample);
  if (GetParam() == Names::Two) {
    fs::create_hard_link(path_, directory_ / "rug.txt");
  }
  {
    // A save in progress: the load waits, then reads what the save wrote.
    const int fd = open(path_.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_TRUE(lockWhole(fd, F_WRLCK));
    ASSERT_EQ(ftruncate(fd, 0), 0);  // half a save, which no load may see
    const pid_t reader = startInChild([&] {
      close(fd);  // the lock is the open file's: the child must not share it
      RugDesign design;
      ParameterFile(path_.string()).load(design);
      if (ParameterFile::write(design) != designOf(7)) {
        _exit(kTornRead);
      }
    });
    ASSERT_TRUE(waitsForALock(reader));
    const std::string now = designOf(7);
    ASSERT_EQ(pwrite(fd, now.data(), now.size(), 0), static_cast<ssize_t>(now.size()));
    close(fd);  // the save ends
    EXPECT_EQ(codeOf(reader), 0);
  }
  {
    // A load in progress: the save waits until it has read.
    const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_TRUE(lockWhole(fd, F_RDLCK));
    const pid_t saver = startInChild([&] {
      close(fd);
      ParameterFile(path_.string()).save(loaded(kOlder));
    });
    ASSERT_TRUE(waitsForALock(saver));
    EXPECT_EQ(readBytes(path_), designOf(7));
    close(fd);
    EXPECT_EQ(codeOf(saver), 0);
    EXPECT_EQ(readBytes(path_), kOlder);
  }
}

INSTANTIATE_TEST_SUITE_P(OneAndTwoNames, ParameterFileConcurrency,
                         ::testing::Values(Names::One, Names::Two), [](const auto& info) {
                           return info.param == Names::One ? "OneName" : "TwoNames";
                         });

TEST_F(DesignFolderTest, AFileUnderTheDesignsNameWithItsOldInodeNumberIsNotTheDesign) {
  writeBytes(path_, kOlder);
  const fs::path other = directory_ / "other.txt";
  // Between load and save the design goes, and another file of two names
  // takes its name; a free inode number is mostly given out again at once,
  // so without the load holding the design open the other file would have
  // the design's number.
  const int result = loadAndSaveCode({}, [&] {
    fs::remove(path_);
    writeBytes(other, kHandWritten);
    fs::create_hard_link(other, path_);
  });
  EXPECT_EQ(result, code(ErrorCode::PathFileAccessError));
  EXPECT_EQ(readBytes(other), kHandWritten);
}

}  // namespace
}  // namespace vortell
