// Links planted by another user on the way to a file the program writes:
// as the last part of the name or as a folder of it, in folders that
// others may write in each way. Refused wherever they stand, by every
// writer (an output, a new picture, the route the design takes), with an
// error that says
// what they are; a link nobody else could have put there is followed. The
// runner is root, whom the kernel's own rule for sticky folders does not
// stop; the planters are numeric ids that need no user database.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "files/FileRoute.h"
#include "files/FileSystem.h"
#include "files/NewFile.h"
#include "files/OutputFile.h"
#include "files/PosixFileSystem.h"
#include "files/StrangersLink.h"
#include "support/FileBytes.h"
#include "support/OtherUsers.h"
#include "support/TestFolder.h"

namespace vortell {
namespace {

using namespace vortell::test;

// Where the plant stands and who may write its folder.
enum class Part : std::uint8_t { Last, Folder };

struct Plant {
  const char* name;
  Part part;
  mode_t folderMode;  // of the folder the link stands in (owned by root)
  uid_t planter;
  bool refused;
};

const std::string kVictims = "the weaver's own notes\n";

class StrangersLinks : public TestFolder {
 protected:
  void SetUp() override {
    TestFolder::SetUp();
    home_ = directory_ / "home";
    fs::create_directory(home_);
    writeBytes(home_ / "notes.txt", kVictims);
    writeBytes(home_ / "picture.png", "an earlier picture");
  }

  // The folder the link stands in, under an open folder, so that the plant
  // is met at the depth of two folders. Gives the path to write, through the
  // link: the link itself, or a file in the folder it leads to.
  fs::path plant(const Plant& p, const std::string& lastName) {
    const fs::path open = directory_ / "open";
    fs::create_directory(open);
    chmod(open.c_str(), 0777);
    const fs::path shared = open / "shared";
    fs::create_directory(shared);
    chown(shared.c_str(), 0, kShared);
    chmod(shared.c_str(), p.folderMode);
    const fs::path link = shared / "planted";
    if (p.part == Part::Last) {
      fs::create_symlink(home_ / lastName, link);
    } else {
      fs::create_symlink(home_, link);
    }
    EXPECT_EQ(lchown(link.c_str(), p.planter, p.planter), 0);
    return p.part == Part::Last ? link : link / lastName;
  }

  void unplant() { fs::remove_all(directory_ / "open"); }

  fs::path home_;
  PosixFileSystem files_;
};

// The error a call ends with, or none.
std::error_code errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::system_error& error) {
    return error.code();
  }
  return {};
}

TEST_F(StrangersLinks, AreRefusedWhereverTheyStandAndWhateverWritesThroughThem) {
  SKIP_UNLESS_ROOT("the links belong to other users");
  const Plant plants[] = {
      {"last part, world-writable", Part::Last, 0777, kOutsider.uid, true},
      {"last part, world-writable and sticky", Part::Last, 01777, kOutsider.uid, true},
      {"last part, group-writable", Part::Last, 0770, kPartner.uid, true},
      {"folder part, world-writable", Part::Folder, 0777, kOutsider.uid, true},
      {"folder part, world-writable and sticky", Part::Folder, 01777, kOutsider.uid, true},
      {"folder part, group-writable and sticky", Part::Folder, 01775, kPartner.uid, true},
      // Nobody but root could have put these there, or their owner is the
      // folder's, who may put anything there anyway.
      {"last part, only the owner may write", Part::Last, 0755, kOutsider.uid, false},
      {"folder part, only the owner may write", Part::Folder, 0755, kOutsider.uid, false},
      {"last part, the folder owner's", Part::Last, 0777, 0, false},
      {"folder part, the folder owner's", Part::Folder, 01777, 0, false},
  };
  for (const Plant& p : plants) {
    SCOPED_TRACE(p.name);
    const auto check = [&](const char* writer, const std::string& lastName,
                           const std::function<void(const std::string&)>& write) {
      SCOPED_TRACE(writer);
      const std::string before = readBytes(home_ / lastName);
      const std::error_code error = errorOf([&] { write(plant(p, lastName).string()); });
      if (p.refused) {
        EXPECT_TRUE(isStrangersLink(error)) << error.message();
        EXPECT_EQ(error, std::errc::permission_denied);
        EXPECT_EQ(readBytes(home_ / lastName), before);
      } else {
        EXPECT_FALSE(error) << error.message();
      }
      unplant();
    };
    check("an output", "notes.txt",
          [&](const std::string& name) { writeOutputFile(files_, name, "%PDF", {}); });
    check("where an output goes", "notes.txt",
          [&](const std::string& name) { outputPlaceOf(files_, name); });
    // The design's load and save take the same route (walkRoute).
    check("the route", "notes.txt", [&](const std::string& name) { walkRoute(files_, name); });
    if (p.part == Part::Folder) {
      check("a new picture", "picture.png", [&](const std::string& name) {
        writeNewFile(files_, name, "png", NameTaken::NextFree);
      });
    }
  }
}

// The words an output's refusal reaches the weaver in.
TEST(StrangersLink, SaysWhatItIs) {
  const std::error_code error = strangersLinkError();
  EXPECT_EQ(error.message(), "another user's link in a folder others may write; not followed");
  EXPECT_EQ(error.value(), EACCES);
  EXPECT_FALSE(isStrangersLink(std::make_error_code(std::errc::permission_denied)));
}

}  // namespace
}  // namespace vortell
