// The files the weaver names on the command line: "-" and devices are
// written straight, a name is replaced whole, and what another user planted
// in a shared folder (a link, a file of theirs) is refused, as are the files
// an output must keep off.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "files/FileTestFolder.h"
#include "files/OutputFile.h"
#include "files/PosixFileSystem.h"

namespace vortell {
namespace {

using namespace vortell::test;

// What name receives when standard output is a pipe, in a child.
std::string writtenToAPipeAs(const std::string& name) {
  int ends[2];
  if (pipe(ends) != 0) {
    return "no pipe";
  }
  const pid_t child = startInChild([&] {
    dup2(ends[1], STDOUT_FILENO);
    close(ends[0]);
    close(ends[1]);
    PosixFileSystem files;
    writeOutputFile(files, name, "a,b\n", {});
  });
  close(ends[1]);
  std::string got;
  char buffer[64];
  for (ssize_t n = 0; (n = read(ends[0], buffer, sizeof buffer)) > 0;) {
    got.append(buffer, static_cast<std::size_t>(n));
  }
  close(ends[0]);
  return codeOf(child) == 0 ? got : "failed";
}

int errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::system_error& error) {
    return error.code().value();
  }
  return 0;
}

class OutputFile : public FileTestFolder {
 protected:
  PosixFileSystem files_;
};

TEST_F(OutputFile, DashAndStandardOutputsNamesAreStandardOutput) {
  for (const char* name : {"-", "/dev/stdout", "/proc/self/fd/1", "/dev/fd/1"}) {
    EXPECT_EQ(writtenToAPipeAs(name), "a,b\n") << name;
  }
  EXPECT_EQ(outputPlaceOf(files_, "/dev/null").kind, OutputPlace::Kind::Stream);
  EXPECT_EQ(errorOf([&] { writeOutputFile(files_, "/dev/null", "x", {}); }), 0);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(OutputFile, ANameIsReplacedWholeAndKeptOffTheFilesItMustNotTouch) {
  const fs::path list = directory_ / "list.csv";
  writeBytes(list, "old list that is longer");
  const FileKey written = writeOutputFile(files_, list.string(), "new", {});
  EXPECT_EQ(readBytes(list), "new");
  const OutputPlace place = outputPlaceOf(files_, list.string());
  EXPECT_EQ(place.kind, OutputPlace::Kind::File);
  EXPECT_EQ(place.file, written);
  // Through a link of one's own, into the file it leads to; but never into
  // a file it must keep off.
  fs::create_symlink(list, directory_ / "link.csv");
  EXPECT_EQ(errorOf([&] {
              writeOutputFile(files_, (directory_ / "link.csv").string(), "no", {written});
            }),
            EEXIST);
  EXPECT_EQ(readBytes(list), "new");
  EXPECT_TRUE(outputPlaceOf(files_, (directory_ / "link.csv").string()).sameFileAs(place));
  // One new name reached two ways is one file too.
  EXPECT_TRUE(outputPlaceOf(files_, (directory_ / "n.csv").string())
                  .sameFileAs(outputPlaceOf(files_, (directory_ / "." / "n.csv").string())));
  EXPECT_FALSE(outputPlaceOf(files_, (directory_ / "n.csv").string())
                   .sameFileAs(outputPlaceOf(files_, (directory_ / "m.csv").string())));
}

TEST_F(OutputFile, WhatAStrangerPutInASharedFolderIsRefusedAndLeftAlone) {
  SKIP_UNLESS_ROOT("a second user plants the files");
  const fs::path shared = stickyFolder();
  ASSERT_TRUE(strangerPlants(shared / "c.csv", shared / "sheet.pdf"));
  // Also in a folder that is only world-writable, not sticky.
  const fs::path open = directory_ / "open";
  fs::create_directory(open);
  chmod(open.c_str(), 0777);
  ASSERT_TRUE(asPerson(kOutsider, [&] { writeBytes(open / "sheet.pdf", kStrangers); }));
  // Refused even for root, who could rename over them: a file planted there
  // may be a second name of any file.
  for (const fs::path& name : {shared / "c.csv", shared / "sheet.pdf", open / "sheet.pdf"}) {
    EXPECT_EQ(errorOf([&] { writeOutputFile(files_, name.string(), "csv", {}); }), EACCES) << name;
  }
  EXPECT_EQ(readBytes(secret()), kSecret);
  EXPECT_EQ(readBytes(shared / "sheet.pdf"), kStrangers);
  EXPECT_EQ(readBytes(open / "sheet.pdf"), kStrangers);
  EXPECT_EQ(errorOf([&] { outputPlaceOf(files_, (shared / "c.csv").string()); }), EACCES);
}

}  // namespace
}  // namespace vortell
