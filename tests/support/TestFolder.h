// A private folder for one test, removed with all it holds at the end (its
// folders made writable again first, for a test that closed one), and the
// sorted names in a folder. The folder is reachable by the other users the
// tests become; its random name keeps it private. It can hold a
// world-writable sticky folder, like /tmp.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace vortell::test {

namespace fs = std::filesystem;

inline std::vector<std::string> namesIn(const fs::path& where) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(where)) {
    found.push_back(entry.path().filename().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

class TestFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vortell-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    fs::permissions(directory_,
                    fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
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

  // The folder "shared" in the test's folder, world-writable and sticky.
  fs::path stickyFolder() const {
    fs::path folder = directory_ / "shared";
    fs::create_directory(folder);
    chmod(folder.c_str(), 01777);
    return folder;
  }

  fs::path directory_;
};

}  // namespace vortell::test
