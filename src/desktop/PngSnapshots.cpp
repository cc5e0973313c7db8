/*
 * Encodes the framebuffer to PNG bytes in memory before calling writeNewFile, so a picture that
 * cannot be encoded creates no file. A std::runtime_error from either step ends here. The
 * screenshot then returns nothing, while a series reports once and turns itself off.
 */
#include "desktop/PngSnapshots.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "desktop/DesktopStreams.h"
#include "desktop/PngWriter.h"
#include "files/NewFile.h"
#include "platform/TimestampedName.h"

namespace vortell {

std::string screenshotName(std::time_t when) {
  return timestampedName("vortell-%Y%m%d-%H%M%S.png", when);
}

std::optional<std::string> saveScreenshot(PngWriter& png, const Framebuffer& pixels) {
  try {
    return writeNewFile(screenshotName(std::time(nullptr)), png.encode(pixels),
                        NameTaken::NextFree);
  } catch (const std::system_error&) {
    return std::nullopt;
  } catch (const std::runtime_error&) {
    return std::nullopt;
  }
}

std::optional<SnapshotSeries> SnapshotSeries::fromEnvironment() {
  const char* directory = std::getenv("VORTELL_SNAPSHOTS");
  // An empty value counts as unset; otherwise the first snapshot would go to "/001.png".
  if (directory == nullptr || *directory == '\0') {
    return std::nullopt;
  }
  return SnapshotSeries(directory);
}

void SnapshotSeries::write(const Framebuffer& pixels) {
  if (off_) {
    return;
  }
  // Counted before the attempt, so names start at 001.png; past 999 they widen to 1000.png, and
  // the largest int still fits.
  ++count_;
  std::array<char, 16> name{};
  std::snprintf(name.data(), name.size(), "%03d.png", count_);
  std::string why;
  int error = 0;
  try {
    // Rewritten at every prompt for watching the program: they need only
    // outlive it, not reach the disk.
    writeNewFile(directory_ + "/" + name.data(), png_.encode(pixels), NameTaken::OwnReplaced,
                 Durability::ProgramOnly);
    return;
  } catch (const std::system_error& failure) {
    // std::system_error derives from std::runtime_error, so this handler must come first to keep
    // the code.
    error = failure.code().value();
    why = failure.code().message();
  } catch (const std::runtime_error& failure) {
    why = failure.what();
  }
  // Told once; the program goes on without snapshots.
  off_ = true;
  // An encoding failure leaves error at 0 and gets the second wording.
  const std::string message =
      error == ENOENT || error == ENOTDIR
          ? "vortell: VORTELL_SNAPSHOTS names " + directory_ + ", which is no folder\n"
          : "vortell: VORTELL_SNAPSHOTS names " + directory_ +
                ", where no snapshot can be written (" + why + ")\n";
  writeAllTo(STDERR_FILENO, message.data(), message.size());
}

}  // namespace vortell
