// What the tests of the design file on a real disk share: a private folder
// of their own with the design file's name in it, designs in bytes, and a
// load or a save run in a child process (ChildProcess.h), telling the code
// of the FatalError it ends with.
#pragma once

#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "design/ParameterFile.h"
#include "services/FatalError.h"
#include "support/ChildProcess.h"
#include "support/ExampleDesign.h"
#include "support/FileBytes.h"
#include "support/OtherUsers.h"
#include "support/TestFolder.h"

namespace vortell::test {

namespace fs = std::filesystem;

inline const std::string kExample{kExampleFile};
// The same design as typed by hand; a save rewrites it as kExample.
inline const std::string kHandWritten =
    "a\r\n30\r\nb\r\n48\r\nc\r\n10\r\nd\r\n1\r\ne\r\n1.5\r\nf\r\n3\r\n"
    "g\r\n20\r\n30\r\n50\r\nh\r\n1,4,14\r\ni\r\n.2\r\n";
// Another design, as a save writes it: what a file holds before a save of
// the example.
inline const std::string kOlder =
    "a\r\n 31 \r\nb\r\n 48 \r\nc\r\n 10 \r\nd\r\n 1 \r\ne\r\n 1.5 \r\nf\r\n 2 \r\n"
    "g\r\n 40 , 60 \r\nh\r\n 2 , 3 \r\ni\r\n .5 \r\n";

inline RugDesign loaded(const std::string& bytes) {
  RugDesign design;
  ParameterFile::read(bytes, design);
  return design;
}

// The design in bytes as a save would write it, or nothing when the bytes
// hold no whole design.
inline std::optional<std::string> designIn(const std::string& bytes) {
  try {
    return ParameterFile::write(loaded(bytes));
  } catch (...) {
    return std::nullopt;
  }
}

constexpr int code(ErrorCode c) { return static_cast<int>(c); }

// The test's folder, and the design file's name in it.
class DesignFolderTest : public TestFolder {
 protected:
  void SetUp() override {
    TestFolder::SetUp();
    path_ = directory_ / "vortell.txt";
  }

  int loadCode(const ChildSetup& setup = {}) const {
    return codeInChild(
        [this] {
          RugDesign design;
          ParameterFile(path_.string()).load(design);
        },
        setup);
  }
  int saveCode(const ChildSetup& setup = {}) const {
    return codeInChild([this] { ParameterFile(path_.string()).save(loaded(kExample)); }, setup);
  }
  // A load and then a save in one child, as one run of the program;
  // between runs here, in the test's own process, while the child waits
  // at its save prompt.
  int loadAndSaveCode(const ChildSetup& setup = {},
                      const std::function<void()>& between = {}) const {
    int loadedPipe[2];
    int goPipe[2];
    if (pipe(loadedPipe) != 0 || pipe(goPipe) != 0) {
      return -1;
    }
    const pid_t child = startInChild(
        [&] {
          close(loadedPipe[0]);
          close(goPipe[1]);
          ParameterFile file(path_.string());
          RugDesign design;
          file.load(design);
          char go = 0;
          if (write(loadedPipe[1], "l", 1) != 1 || read(goPipe[0], &go, 1) != 1) {
            _exit(kNoSetup);
          }
          file.save(loaded(kExample));
        },
        setup);
    close(loadedPipe[1]);
    close(goPipe[0]);
    char ready = 0;
    // A child whose load failed has ended: nothing to tell it.
    const bool waiting = read(loadedPipe[0], &ready, 1) == 1;
    if (waiting && between) {
      between();
    }
    const ssize_t told = waiting ? write(goPipe[1], "g", 1) : 1;
    close(loadedPipe[0]);
    close(goPipe[1]);
    const int end = codeOf(child);
    return told == 1 ? end : -1;
  }

  fs::path path_;
};

}  // namespace vortell::test
