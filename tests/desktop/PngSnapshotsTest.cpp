// The picture's PNG files: the numbered snapshots of VORTELL_SNAPSHOTS and
// the weaver's screenshot, written as new files that never go through a
// link or over another file, and a snapshot folder that cannot be used
// told once while the program goes on without snapshots.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DesktopTestSupport.h"
#include "desktop/PngSnapshots.h"

namespace vortell::test {
namespace {

namespace fs = std::filesystem;

const std::string kPngSignature = "\x89PNG\r\n\x1a\n";

TEST(PngSnapshots, TheSeriesCountsFromOneAndReplacesOnlyItsOwnEarlierRun) {
  ScratchDirectory directory;
  const Framebuffer pixels{};
  for (int run = 0; run < 2; ++run) {
    SnapshotSeries series(directory.path().string());
    series.write(pixels);
    series.write(pixels);
  }
  EXPECT_EQ(readBytes(directory.path() / "001.png").substr(0, 8), kPngSignature);
  EXPECT_EQ(readBytes(directory.path() / "002.png").substr(0, 8), kPngSignature);
  EXPECT_EQ(std::distance(fs::directory_iterator(directory.path()), fs::directory_iterator()), 2);
  // A link in its place is not written through: the snapshot goes beside it.
  const fs::path kept = directory.path() / "kept";
  std::ofstream(kept) << "kept";
  fs::remove(directory.path() / "001.png");
  fs::create_symlink(kept, directory.path() / "001.png");
  SnapshotSeries(directory.path().string()).write(pixels);
  EXPECT_EQ(readBytes(kept), "kept");
  EXPECT_EQ(readBytes(directory.path() / "001-2.png").substr(0, 8), kPngSignature);
}

TEST(PngSnapshots, AFolderThatCannotBeUsedIsToldOnceAndTheSeriesStops) {
  ScratchDirectory directory;
  std::ofstream(directory.path() / "file") << "";
  const struct {
    fs::path folder;
    std::string told;
  } cases[] = {
      {directory.path() / "missing", ", which is no folder\n"},
      {directory.path() / "file", ", which is no folder\n"},
      {directory.path() / std::string(300, 'n'),
       ", where no snapshot can be written (File name too long)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder.string().substr(0, 80));
    CaughtStandardError caught(directory.path() / "stderr");
    SnapshotSeries series(c.folder.string());
    for (int i = 0; i < 3; ++i) {
      series.write(Framebuffer{});
    }
    EXPECT_EQ(caught.text(), "vortell: VORTELL_SNAPSHOTS names " + c.folder.string() + c.told);
  }
}

TEST(PngSnapshots, AScreenshotNeverGoesThroughALinkAndTakesTheNextFreeName) {
  ScratchDirectory directory;
  const WorkingDirectory inside(directory.path());
  const fs::path victim = directory.path() / "victim";
  std::ofstream(victim) << "victim";
  // Links under the names of this second and the next two.
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now; t < now + 3; ++t) {
    fs::create_symlink(victim, screenshotName(t));
  }
  PngWriter png;
  const auto name = saveScreenshot(png, Framebuffer{});
  ASSERT_TRUE(name.has_value());
  EXPECT_TRUE(name->ends_with("-2.png")) << *name;
  EXPECT_EQ(readBytes(*name).substr(0, 8), kPngSignature);
  EXPECT_EQ(readBytes(victim), "victim");
}

}  // namespace
}  // namespace vortell::test
