// What the tests of the file writers share: a private folder of their own
// (reachable by the other users the tests become), bytes in and out of
// files, a world-writable sticky folder like /tmp inside it, and a child
// process run as another user by number, which only root can do.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/FileBytes.h"

namespace vortell::test {

namespace fs = std::filesystem;

inline constexpr uid_t kStranger = 61003;

// Runs action in a child as the user kStranger; true when it returned.
inline bool asStranger(const std::function<void()>& action) {
  const pid_t child = fork();
  if (child == 0) {
    const gid_t group = kStranger;
    if (setgroups(1, &group) != 0 || setgid(kStranger) != 0 || setuid(kStranger) != 0) {
      _exit(2);
    }
    action();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The process number of a process that has ended.
inline pid_t endedProcess() {
  const pid_t child = fork();
  if (child == 0) {
    _exit(0);
  }
  waitpid(child, nullptr, 0);
  return child;
}

class FileTestFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vortell-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    chmod(folder_.c_str(), 0711);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  // A world-writable sticky folder, like /tmp.
  fs::path sticky() const {
    const fs::path shared = folder_ / "shared";
    fs::create_directory(shared);
    chmod(shared.c_str(), 01777);
    return shared;
  }
  std::vector<std::string> names(const fs::path& where) const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(where)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  fs::path folder_;
};

#define SKIP_UNLESS_ROOT_FOR(why) \
  if (geteuid() != 0) GTEST_SKIP() << "needs root: " << (why)

}  // namespace vortell::test
