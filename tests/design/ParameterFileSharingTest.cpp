// A design file shared between people, and attacked by one of them: a save
// keeps what the file is (its owner, group, mode, access control list,
// extended attributes, every name it has) and goes only where the load
// went. The tests that need a second user become one in a child process,
// which only root can do; they are skipped otherwise.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "design/DesignFileFixture.h"
#include "design/ParameterFile.h"
#include "services/FatalError.h"

namespace vortell {
namespace {

using namespace vortell::test;

// Loads a design and saves it again through the fixture, while a test sets up or changes what
// stands at the design's name before the load or between the two steps. The fixture's path_ names
// the file under test, so each test points it at the right place before loading or saving. The
// results are then compared with the disk: bytes, owner, mode, inode and the names left in the
// folder. An unchanged inode shows a file rewritten in place, a new one shows a replacement.
struct stat statOf(const fs::path& path) {
  struct stat info {};
  // lstat describes a link itself instead of the file it points to.
  EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
  return info;
}

// The output of a shell command, for the acl and attr tools.
std::string outputOf(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    // A pipe that cannot be opened gives an empty text, and the command's exit status is dropped
    // below, so a caller must check that the text holds what it needs.
    return text;
  }
  char buffer[256];
  // fgets takes at most 255 characters a round; a longer line is joined again by the appending.
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
    text += buffer;
  }
  pclose(pipe);
  return text;
}

using ParameterFileSharing = DesignFolderTest;

TEST_F(ParameterFileSharing, LinkSwappedInAfterTheLoadIsNotFollowed) {
  SKIP_UNLESS_ROOT("the link is swapped in by a second user");
  const fs::path folder = stickyFolder();
  const fs::path design = folder / "vortell.txt";
  // The victim: a file of the user running Vortell, outside the folder.
  const fs::path victim = directory_ / "victim.txt";
  const std::string precious = "the weaver's own notes\n";
  // The empty optional leaves the runner as root, whom file permissions do not hold back; the
  // second round runs as kWeaver.
  for (const std::optional<Person>& runner : {std::optional<Person>(), std::optional(kWeaver)}) {
    SCOPED_TRACE(runner ? "as an ordinary user" : "as root");
    // In the second round the name is still the link from the first. Removing it takes away the
    // link alone; left there, the later write to design would go through it into the victim.
    fs::remove(design);
    writeBytes(victim, precious);
    if (runner) {
      // The runner owns the victim, so the victim's own permissions would not stop the save. Only
      // the refusal to follow the link keeps its bytes.
      ASSERT_EQ(chown(victim.c_str(), runner->uid, runner->gid), 0);
    }
    // The other user's shared design, which the runner may write.
    writeBytes(design, kOlder);
    ASSERT_EQ(chown(design.c_str(), kPartner.uid, kPartner.gid), 0);
    ASSERT_EQ(chmod(design.c_str(), 0666), 0);

    // path_ points at the shared design only while the load and save run, and is put back before
    // the results are checked.
    const int result = [&] {
      const fs::path saved = path_;
      path_ = design;
      const int r = loadAndSaveCode(ChildSetup{.as = runner}, [&] {
        // The swap runs as kPartner, who owns the design and may therefore remove it even from a
        // sticky folder.
        ASSERT_TRUE(asPerson(kPartner, [&] {
          fs::remove(design);
          fs::create_symlink(victim, design);
        }));
      });
      path_ = saved;
      return r;
    }();
    EXPECT_EQ(result, code(ErrorCode::PathFileAccessError));
    EXPECT_EQ(readBytes(victim), precious);
    EXPECT_TRUE(fs::is_symlink(design));
    // The refused save must leave no extra file behind, neither beside the link nor beside the
    // victim.
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"vortell.txt"});
    EXPECT_EQ(namesIn(directory_), (std::vector<std::string>{"shared", "victim.txt"}));
  }
}

TEST_F(ParameterFileSharing, LinkPlantedInAStickyFolderByAnotherUserIsNotFollowed) {
  SKIP_UNLESS_ROOT("the link belongs to a second user");
  const fs::path folder = stickyFolder();
  path_ = folder / "vortell.txt";
  const fs::path victim = directory_ / "victim.txt";
  // With a readable design behind the link, a refusal can only come from the link and not from the
  // content.
  writeBytes(victim, kOlder);  // it even holds a design
  ASSERT_TRUE(asPerson(kPartner, [&] { fs::create_symlink(victim, path_); }));
  EXPECT_EQ(loadCode(), code(ErrorCode::PermissionDenied));
  EXPECT_EQ(saveCode(), code(ErrorCode::PathFileAccessError));
  EXPECT_EQ(readBytes(victim), kOlder);
  // The same link of the runner's own is followed.
  fs::remove(path_);
  fs::create_symlink(victim, path_);
  EXPECT_EQ(loadAndSaveCode(), 0);
  // Reading the victim by its own name shows that the save went through the link to its target.
  EXPECT_EQ(readBytes(victim), kExample);
}

TEST_F(ParameterFileSharing, FilesPutThereBetweenLoadAndSaveAreTakenOrRefused) {
  const fs::path elsewhere = directory_ / "elsewhere.txt";
  const fs::path designs = directory_ / "designs";
  fs::create_directory(designs);
  struct Case {
    const char* what;
    std::function<void()> before;   // how the name stands at the load
    std::function<void()> between;  // what happens to it before the save
    int expected;
  };
  // A plain file or a free name is accepted at the save, even when the load went through a link. A
  // link the load did not follow is refused, and so is a second name of a file that was not
  // loaded. For example, the load reads designs/rug.txt through the link, the link is turned to
  // elsewhere.txt, and the save ends with PathFileAccessError.
  const Case cases[] = {
      {"an editor wrote a new file", [] {},
       [&] {
         fs::remove(path_);
         writeBytes(path_, kHandWritten);
       },
       0},
      {"the file was deleted", [] {}, [&] { fs::remove(path_); }, 0},
      {"a new link", [] {},
       [&] {
         fs::remove(path_);
         fs::create_symlink(elsewhere, path_);
       },
       code(ErrorCode::PathFileAccessError)},
      {"a link turned elsewhere", [&] { fs::create_symlink("designs/rug.txt", path_); },
       [&] {
         fs::remove(path_);
         fs::create_symlink(elsewhere, path_);
       },
       code(ErrorCode::PathFileAccessError)},
      {"a link an editor replaced by a file", [&] { fs::create_symlink("designs/rug.txt", path_); },
       [&] {
         fs::remove(path_);
         writeBytes(path_, kHandWritten);
       },
       0},
      {"another name of some other file", [] {},
       [&] {
         fs::remove(path_);
         fs::create_hard_link(elsewhere, path_);
       },
       code(ErrorCode::PathFileAccessError)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    // This comes before the writes because the last case may have left a link or a second name of
    // elsewhere.txt here, and writing to path_ would then change that file.
    fs::remove(path_, ignored);
    writeBytes(designs / "rug.txt", kOlder);
    writeBytes(elsewhere, "elsewhere\n");
    c.before();
    // exists follows links, so a link set up by before counts as present because rug.txt was
    // written first. Where before does nothing, the name is free and gets a plain file.
    if (!fs::exists(path_)) {
      writeBytes(path_, kOlder);
    }
    EXPECT_EQ(loadAndSaveCode({}, c.between), c.expected);
    EXPECT_EQ(readBytes(elsewhere), "elsewhere\n");
    if (c.expected == 0) {
      EXPECT_FALSE(fs::is_symlink(path_));
      EXPECT_EQ(readBytes(path_), kExample);
    }
  }
}

TEST_F(ParameterFileSharing, GroupSharedFileSavedByAMemberKeepsItsOwner) {
  SKIP_UNLESS_ROOT("the file is saved by a second user");
  const fs::path studio = directory_ / "studio";
  fs::create_directory(studio);
  ASSERT_EQ(chown(studio.c_str(), kWeaver.uid, kShared), 0);
  // Members of the group may create files in this folder, so a save could put a new file in place
  // of the old one. That file would belong to kPartner, and only root can give a file away.
  ASSERT_EQ(chmod(studio.c_str(), 0770), 0);
  path_ = studio / "vortell.txt";
  writeBytes(path_, kOlder);
  ASSERT_EQ(chown(path_.c_str(), kWeaver.uid, kShared), 0);
  ASSERT_EQ(chmod(path_.c_str(), 0660), 0);
  const struct stat before = statOf(path_);

  EXPECT_EQ(loadAndSaveCode(ChildSetup{.as = kPartner}), 0);
  const struct stat after = statOf(path_);
  EXPECT_EQ(readBytes(path_), kExample);
  EXPECT_EQ(after.st_uid, kWeaver.uid);
  EXPECT_EQ(after.st_gid, kShared);
  // The mask drops the file type bits and keeps the permissions with the set-ID and sticky bits.
  EXPECT_EQ(after.st_mode & 07777, 0660U);
  EXPECT_EQ(after.st_ino, before.st_ino);  // rewritten in place
  EXPECT_EQ(namesIn(studio), std::vector<std::string>{"vortell.txt"});
}

// In a sticky folder kWeaver may neither remove nor rename over a file of kPartner's. Mode 0666
// still lets the file be written, so the save has to work on the existing file.
TEST_F(ParameterFileSharing, AnotherUsersWritableFileInAStickyFolderIsSaved) {
  SKIP_UNLESS_ROOT("the file belongs to a second user");
  const fs::path folder = stickyFolder();
  path_ = folder / "vortell.txt";
  writeBytes(path_, kOlder);
  ASSERT_EQ(chown(path_.c_str(), kPartner.uid, kPartner.gid), 0);
  ASSERT_EQ(chmod(path_.c_str(), 0666), 0);

  EXPECT_EQ(loadAndSaveCode(ChildSetup{.as = kWeaver}), 0);
  EXPECT_EQ(readBytes(path_), kExample);
  EXPECT_EQ(statOf(path_).st_uid, kPartner.uid);
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"vortell.txt"});
}

TEST_F(ParameterFileSharing, AccessListAndExtendedAttributesAreCarriedByAReplacement) {
  if (std::system("command -v setfacl >/dev/null && command -v setfattr >/dev/null") != 0) {
    GTEST_SKIP() << "needs the acl and attr tools";
  }
  writeBytes(path_, kOlder);
  // The mode is set before the list, because chmod on a file with an access list changes the
  // list's mask. setfacl then works out the mask as rw from the entries, and the group bits of
  // st_mode show that mask: 0640 becomes 0660.
  ASSERT_EQ(chmod(path_.c_str(), 0640), 0);
  const std::string name = path_.string();
  ASSERT_EQ(std::system(("setfacl -m u:61003:rw,g:61000:r " + name).c_str()), 0);
  if (setxattr(name.c_str(), "user.colourway", "indigo", 6, 0) != 0) {
    GTEST_SKIP() << "the file system keeps no user attributes here";
  }
  const std::string acl = outputOf("getfacl -cnp " + name);
  // The pattern given with -m takes in every attribute namespace; by default getfattr shows only
  // the user ones.
  const std::string attributes = outputOf("getfattr -d -m - --absolute-names " + name);
  // Two empty outputs would compare equal below, so the entry must be seen once before the save.
  // The -n option keeps the ids as numbers, which this search relies on.
  ASSERT_NE(acl.find("user:61003:rw-"), std::string::npos) << acl;
  const struct stat before = statOf(path_);

  EXPECT_EQ(loadAndSaveCode(), 0);
  EXPECT_EQ(readBytes(path_), kExample);
  // A new inode means the list and attributes compared below were carried over to another file and
  // did not simply stay where they were.
  EXPECT_NE(statOf(path_).st_ino, before.st_ino);  // replaced, not rewritten
  EXPECT_EQ(statOf(path_).st_mode, before.st_mode);
  EXPECT_EQ(outputOf("getfacl -cnp " + name), acl);
  EXPECT_EQ(outputOf("getfattr -d -m - --absolute-names " + name), attributes);
}

// A replacement would give path_ a new file and leave the other name on the old bytes, so a file
// with several names must be rewritten in place.
TEST_F(ParameterFileSharing, EveryNameOfAFileShowsTheSavedDesign) {
  writeBytes(path_, kOlder);
  const fs::path other = directory_ / "rug-for-anna.txt";
  fs::create_hard_link(path_, other);
  EXPECT_EQ(loadAndSaveCode(), 0);
  EXPECT_EQ(readBytes(path_), kExample);
  EXPECT_EQ(readBytes(other), kExample);
  // Equal bytes could also come from two separate files; the link count of 2 shows that both names
  // still share one.
  EXPECT_EQ(statOf(path_).st_nlink, 2U);
  EXPECT_EQ(namesIn(directory_), (std::vector<std::string>{"rug-for-anna.txt", "vortell.txt"}));
}

}  // namespace
}  // namespace vortell
