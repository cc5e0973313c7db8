// What the tests of the design file on a real disk share: a private folder
// of their own, bytes in and out of files, and a child process to run a
// load or a save in, as another user, under a file-size limit, or where it
// may be stopped dead, telling the code of the FatalError it ends with.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
#include "support/FileBytes.h"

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

inline std::vector<std::string> namesIn(const fs::path& where) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(where)) {
    found.push_back(entry.path().filename().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

constexpr int code(ErrorCode c) { return static_cast<int>(c); }

// A user the child process becomes. The numbers need no entry in the
// user database: only root can take them, and only the tests use them.
struct Person {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;
};
// Two weavers who share the group kShared, and an outsider.
inline constexpr gid_t kShared = 61000;
inline const Person kWeaver{61001, 61001, {kShared}};
inline const Person kPartner{61002, 61002, {kShared}};
inline const Person kOutsider{61003, 61003, {}};

inline bool isRoot() { return geteuid() == 0; }

struct ChildSetup {
  std::optional<Person> as{};  // the user to become (needs root)
  std::optional<rlim_t> fileSizeLimit{};
  bool ignoreFileSizeSignal = true;
};

// The child's exit statuses that are not a FatalError's code.
inline constexpr int kNoSetup = 250;
inline constexpr int kOtherEnd = 251;
// What codeInChild gives for a child that a signal ended.
constexpr int killedBy(int signal) { return 1000 + signal; }

// In the child: takes on setup, runs action and gives the status to end with.
inline int codeInChildBody(const std::function<void()>& action, const ChildSetup& setup) {
  {
    if (setup.as) {
      const Person& p = *setup.as;
      if (setgroups(p.groups.size(), p.groups.data()) != 0 || setgid(p.gid) != 0 ||
          setuid(p.uid) != 0) {
        _exit(kNoSetup);
      }
    }
    if (setup.fileSizeLimit) {
      if (setup.ignoreFileSizeSignal) {
        signal(SIGXFSZ, SIG_IGN);
      }
      const rlimit limit{*setup.fileSizeLimit, *setup.fileSizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        _exit(kNoSetup);
      }
    }
    int result = 0;
    try {
      action();
    } catch (const FatalError& error) {
      result = static_cast<int>(error.code());
    } catch (...) {
      result = kOtherEnd;
    }
    return result;
  }
}

inline int codeInChild(const std::function<void()>& action, const ChildSetup& setup = {}) {
  const pid_t child = fork();
  if (child == 0) {
    _exit(codeInChildBody(action, setup));
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFSIGNALED(status)) {
    return killedBy(WTERMSIG(status));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A private folder for one test, removed with all it holds at the end.
class DesignFolderTest : public ::testing::Test {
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
    const pid_t child = fork();
    if (child == 0) {
      close(loadedPipe[0]);
      close(goPipe[1]);
      const int result = codeInChildBody(
          [&] {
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
      _exit(result);
    }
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
    int status = 0;
    waitpid(child, &status, 0);
    if (told != 1) {
      return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path directory_;
  fs::path path_;
};

#define SKIP_UNLESS_ROOT(why) \
  if (!::vortell::test::isRoot()) GTEST_SKIP() << "needs root: " << (why)

}  // namespace vortell::test
