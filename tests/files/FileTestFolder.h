// What the tests of the file writers share besides their folder
// (TestFolder.h): a sticky folder, like /tmp, in which a stranger has
// planted a link to a file of the test's own and a file of their own, as
// another user, which only root can be.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/ChildProcess.h"
#include "support/FileBytes.h"
#include "support/OtherUsers.h"
#include "support/TestFolder.h"

namespace vortell::test {

inline const std::string kSecret = "the victim's";
inline const std::string kStrangers = "the stranger's";

class FileTestFolder : public TestFolder {
 protected:
  // The test's own file that the stranger's link leads to; it holds kSecret.
  fs::path secret() const { return directory_ / "secret"; }
  // As the stranger kOutsider: a link at link to secret(), a file at own
  // holding kStrangers, and whatever more does. True when all was done.
  bool strangerPlants(const fs::path& link, const fs::path& own,
                      const std::function<void()>& more = {}) const {
    writeBytes(secret(), kSecret);
    return asPerson(kOutsider, [&] {
      symlink(secret().c_str(), link.c_str());
      writeBytes(own, kStrangers);
      if (more) {
        more();
      }
    });
  }
};

}  // namespace vortell::test
