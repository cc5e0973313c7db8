// The other users a test becomes in a child process (see ChildProcess.h):
// two weavers who share a group, and an outsider. Their numbers need no
// entry in the user database: only root can take them, and only the tests
// use them; a test that needs them is skipped for anyone else.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

namespace vortell::test {

struct Person {
  uid_t uid;
  gid_t gid;
  std::vector<gid_t> groups;
};

inline constexpr gid_t kShared = 61000;
inline const Person kWeaver{61001, 61001, {kShared}};
inline const Person kPartner{61002, 61002, {kShared}};
inline const Person kOutsider{61003, 61003, {}};

inline bool isRoot() { return geteuid() == 0; }

}  // namespace vortell::test

#define SKIP_UNLESS_ROOT(why) \
  if (!::vortell::test::isRoot()) GTEST_SKIP() << "needs root: " << (why)
