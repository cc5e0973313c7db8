// Every call a save or a load makes, failed in turn: with each error a
// disk can give (full, broken, over quota, over the size limit, an
// interruption), with the process killed (SIGKILL) right after the call,
// and with the power cut right after it (every byte and every name not yet
// synced dropped). After each one the message is the one for that error
// and a whole design is on disk: the old one or the new one in the file,
// or the old one in the copy kept beside it; after a kill or a cut, the
// file itself loads as the old or the new design. A failed call whose
// failure must be told (a sync, a rename) never ends in a success; only
// tidying may fail quietly. The next save clears what a killed one left.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "design/DesignFileFixture.h"
#include "design/ParameterFile.h"
#include "design/ParameterReader.h"
#include "services/FatalError.h"
#include "support/FaultyFileSystem.h"

namespace vortell {
namespace {

using namespace vortell::test;

constexpr int kNotReached = 252;  // the armed call never came
constexpr int kWrongDesign = 249;
constexpr int kSwallowed = 248;  // a failure that must be told ended in a success

// The calls whose failure leaves the new design not surely on disk.
bool mustBeTold(const std::string& call) { return call == "sync" || call == "renameAt"; }

struct Fault {
  const char* name;
  int error;  // or FaultyFileSystem::kStop
};
const Fault kFaults[] = {{"ENOSPC", ENOSPC},
                         {"EIO", EIO},
                         {"EDQUOT", EDQUOT},
                         {"EFBIG", EFBIG},
                         {"EINTR", EINTR},
                         {"stop", FaultyFileSystem::kStop},
                         {"power cut", FaultyFileSystem::kCut}};

int expectedCode(int error, FileAccess access) {
  return code(fileErrorCode(std::error_code(error, std::generic_category()), access));
}

// The file in its folder as a test leaves it: one of the save's two paths.
enum class Path : std::uint8_t { Replace, InPlace };

class ParameterFileFaults : public DesignFolderTest, public ::testing::WithParamInterface<Path> {
 protected:
  void prepare() {
    for (const auto& entry : fs::directory_iterator(directory_)) {
      fs::remove(entry.path());
    }
    writeBytes(path_, kOlder);
    if (GetParam() == Path::InPlace) {
      // A second name makes the save rewrite the file where it is.
      fs::create_hard_link(path_, directory_ / "rug.txt");
    }
  }
  std::vector<std::string> expectedNames() const {
    if (GetParam() == Path::InPlace) {
      return {"rug.txt", "vortell.txt"};
    }
    return {"vortell.txt"};
  }
  // Whether the old design is whole in a copy beside the file.
  bool oldDesignInACopy() const {
    for (const std::string& name : namesIn(directory_)) {
      if (name.ends_with(".old") && readBytes(directory_ / name) == kOlder) {
        return true;
      }
    }
    return false;
  }
  bool wholeDesignOnDisk() const {
    const auto inFile = designIn(readBytes(path_));
    return inFile == kOlder || inFile == kExample || oldDesignInACopy();
  }
  bool newFileLeft() const {
    const auto names = namesIn(directory_);
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& n) { return n.ends_with(".tmp"); });
  }
};

TEST_P(ParameterFileFaults, EverySaveCallFailedInTurnLeavesAWholeDesignAndTheRightMessage) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    std::size_t call = 1;
    for (;; ++call) {
      SCOPED_TRACE("call " + std::to_string(call));
      prepare();
      const int result = codeInChild([&] {
        FaultyFileSystem files;
        ParameterFile file(path_.string(), files);
        RugDesign design;
        file.load(design);
        files.arm(call, fault.error);
        file.save(loaded(kExample));
        if (!files.reached()) {
          _exit(kNotReached);
        }
        if (fault.error != EINTR && mustBeTold(files.armedCall())) {
          _exit(kSwallowed);
        }
      });
      if (result == kNotReached) {
        break;
      }
      EXPECT_TRUE(wholeDesignOnDisk());
      ASSERT_NE(result, kSwallowed) << "a failed sync or rename was taken for a success";
      if (fault.error == FaultyFileSystem::kStop || fault.error == FaultyFileSystem::kCut) {
        ASSERT_EQ(result, killedBy(SIGKILL));
        // Killed or cut off at any call, the file itself loads as one
        // design or the other, whichever path the save took.
        const auto inFile = designIn(readBytes(path_));
        EXPECT_TRUE(inFile == kOlder || inFile == kExample);
        // The next save finds its way and clears what this one left.
        ParameterFile(path_.string()).save(loaded(kExample));
        EXPECT_EQ(readBytes(path_), kExample);
        EXPECT_EQ(namesIn(directory_), expectedNames());
      } else if (fault.error == EINTR || result == 0) {
        // Retried, or a call whose failure does not undo the save (the
        // tidying after it: what it could not remove the next save does).
        EXPECT_EQ(result, 0);
        EXPECT_EQ(readBytes(path_), kExample);
        ParameterFile(path_.string()).save(loaded(kExample));
        EXPECT_EQ(namesIn(directory_), expectedNames());
      } else {
        EXPECT_EQ(result, expectedCode(fault.error, FileAccess::Write));
        EXPECT_FALSE(newFileLeft());
      }
      if (GetParam() == Path::InPlace && result != killedBy(SIGKILL)) {
        EXPECT_TRUE(fs::equivalent(path_, directory_ / "rug.txt"));
      }
    }
    // Enough calls to say the whole save was gone through.
    EXPECT_GT(call, 8U);
  }
}

TEST_P(ParameterFileFaults, EveryLoadCallFailedInTurnGivesTheRightMessage) {
  for (const Fault& fault : kFaults) {
    SCOPED_TRACE(fault.name);
    std::size_t call = 1;
    for (;; ++call) {
      SCOPED_TRACE("call " + std::to_string(call));
      prepare();
      const int result = codeInChild([&] {
        FaultyFileSystem files;
        ParameterFile file(path_.string(), files);
        RugDesign design;
        files.arm(call, fault.error);
        file.load(design);
        if (!files.reached()) {
          _exit(kNotReached);
        }
        if (ParameterFile::write(design) != kOlder) {
          _exit(kWrongDesign);
        }
      });
      if (result == kNotReached) {
        break;
      }
      if (fault.error == FaultyFileSystem::kStop || fault.error == FaultyFileSystem::kCut) {
        EXPECT_EQ(result, killedBy(SIGKILL));
      } else if (fault.error == EINTR || result == 0) {
        EXPECT_EQ(result, 0);
      } else {
        EXPECT_EQ(result, expectedCode(fault.error, FileAccess::Read));
      }
      EXPECT_EQ(readBytes(path_), kOlder);
    }
    EXPECT_GT(call, 4U);
  }
}

// A design of about size bytes (its labels made long), with the
// width and increment given: the first and the last value of the file.
std::string designOfSize(std::size_t size, float width, float increment) {
  RugDesign design = loaded(kExample);
  design.width = width;
  design.increment = increment;
  if (size > ParameterReader::kLabelSpace) {
    // The labels hold at most kLabelSpace bytes: 400 segments of 31/128
    // and 33/128 % (sums exact in single precision) take the rest.
    design.segmentCount = 400;
    for (int i = 1; i <= 400; ++i) {
      design.segmentSizes[i] = i % 2 == 1 ? .2421875F : .2578125F;
      design.segmentColors[i] = static_cast<float>(10 + i % 6);
    }
  }
  // Spread over the labels from the last one on, so that the width stands
  // near the start: a file of the new start and the old end reads as a
  // third design.
  std::size_t missing = size - std::min(size, ParameterFile::write(design).size());
  for (int k = kLabelCount; k >= 1 && missing > 0; --k) {
    const std::size_t part = std::min<std::size_t>(missing, 8000);
    design.labels[k] += std::string(part, 'w');
    missing -= part;
  }
  return ParameterFile::write(design);
}

// A save that rewrites the file in place (it has a second name), killed at
// every call, and at every write cut short at bytes around a page boundary
// and in the middle: the next load finishes the rewrite from its record if
// it was cut short, and the file holds the old or the new design, whole,
// at any length.
TEST_F(DesignFolderTest, AnInPlaceSaveKilledAtAnyByteLeavesTheOldOrTheNewDesign) {
  for (const std::size_t size : {std::size_t{400}, std::size_t{8} * 1024, std::size_t{70} * 1024}) {
    const std::string older = designOfSize(size, 30, .2F);
    const std::string newer = designOfSize(size + 7, 31, .3F);
    for (const std::size_t bytes :
         {std::size_t{0}, std::size_t{1}, std::size_t{4095}, std::size_t{4097}, size / 2}) {
      bool finishedOne = false;
      for (std::size_t call = 1;; ++call) {
        SCOPED_TRACE(std::to_string(size) + " bytes, call " + std::to_string(call) + ", written " +
                     std::to_string(bytes));
        for (const auto& entry : fs::directory_iterator(directory_)) {
          fs::remove(entry.path());
        }
        writeBytes(path_, older);
        fs::create_hard_link(path_, directory_ / "rug.txt");
        const int result = codeInChild([&] {
          FaultyFileSystem files;
          ParameterFile file(path_.string(), files);
          RugDesign design;
          file.load(design);
          files.armShortWrite(call, bytes);
          file.save(loaded(newer));
          _exit(kNotReached);
        });
        if (result == kNotReached) {
          break;
        }
        ASSERT_EQ(result, killedBy(SIGKILL));
        ParameterFile next(path_.string());
        RugDesign design;
        next.load(design);
        const std::string found = ParameterFile::write(design);
        EXPECT_TRUE(found == older || found == newer)
            << found.substr(0, 40) << "..." << found.substr(found.size() - 20);
        finishedOne = finishedOne || !next.finishedRewrite().empty();
        EXPECT_TRUE(fs::equivalent(path_, directory_ / "rug.txt"));
        for (const std::string& name : namesIn(directory_)) {
          EXPECT_FALSE(name.ends_with(".new")) << name << ": the record outlived the load";
        }
      }
      EXPECT_TRUE(finishedOne) << "no kill came while the file itself was written";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothPaths, ParameterFileFaults,
                         ::testing::Values(Path::Replace, Path::InPlace), [](const auto& info) {
                           return info.param == Path::Replace ? "Replace" : "InPlace";
                         });

}  // namespace
}  // namespace vortell
