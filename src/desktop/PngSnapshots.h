// The two ways the picture leaves the program as a PNG file: the weaver's
// screenshot (Print Screen), saved in the working directory under the time it
// was taken, and the numbered snapshots written at every prompt when the
// environment variable VORTELL_SNAPSHOTS names a directory (001.png, 002.png,
// and so on, counted from 1 in every run of the program), for watching the
// program from outside. Both are written as new files (files/NewFile.h):
// never through a link, never over another file; a screenshot takes the
// next free name where its own is taken, and a snapshot replaces only this
// user's own snapshot of an earlier run.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "desktop/PngWriter.h"
#include "platform/Platform.h"

namespace vortell {

// "vortell-YYYYMMDD-HHMMSS.png" for the local time when.
std::string screenshotName(std::time_t when);

// Saves pixels in the working directory under the name of the current time;
// a second screenshot within the same second gets "-2", "-3" and so on
// before ".png" rather than replacing the first. Returns the name used, or
// nothing when the file could not be written.
std::optional<std::string> saveScreenshot(PngWriter& png, const Framebuffer& pixels);

class SnapshotSeries {
 public:
  // The series named by VORTELL_SNAPSHOTS, or nothing when it is not set.
  static std::optional<SnapshotSeries> fromEnvironment();

  explicit SnapshotSeries(std::string directory) : directory_(std::move(directory)) {}

  // Writes the next numbered snapshot. The first one that cannot be
  // written (the folder missing, too long a name, no room) is told on
  // standard error, and the series stops there: the program goes on
  // without snapshots.
  void write(const Framebuffer& pixels);

 private:
  std::string directory_;
  PngWriter png_;
  int count_ = 0;
  bool off_ = false;
};

}  // namespace vortell
