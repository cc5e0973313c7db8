#include "desktop/PngSnapshots.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "desktop/DesktopStreams.h"
#include "desktop/PngWriter.h"
#include "platform/TimestampedName.h"

namespace vortell {
namespace {

constexpr int kMaxSameSecond = 1000;

}  // namespace

std::string screenshotName(std::time_t when) {
  return timestampedName("vortell-%Y%m%d-%H%M%S.png", when);
}

std::optional<std::string> saveScreenshot(const Framebuffer& pixels) {
  const std::string base = screenshotName(std::time(nullptr));
  const std::string stem = base.substr(0, base.size() - 4);
  for (int n = 1; n <= kMaxSameSecond; ++n) {
    const std::string name = n == 1 ? base : stem + "-" + std::to_string(n) + ".png";
    if (PngWriter::write(name, pixels, FileReplace::Refused)) {
      return name;
    }
    if (std::FILE* existing = std::fopen(name.c_str(), "rb")) {
      std::fclose(existing);
      continue;  // taken: try the next name
    }
    return std::nullopt;  // the directory cannot take the file
  }
  return std::nullopt;
}

std::optional<SnapshotSeries> SnapshotSeries::fromEnvironment() {
  const char* directory = std::getenv("VORTELL_SNAPSHOTS");
  if (directory == nullptr || *directory == '\0') {
    return std::nullopt;
  }
  return SnapshotSeries(directory);
}

void SnapshotSeries::write(const Framebuffer& pixels) {
  ++count_;
  std::array<char, 16> name{};
  std::snprintf(name.data(), name.size(), "%03d.png", count_);
  if (!PngWriter::write(directory_ + "/" + name.data(), pixels) && !missingTold_ &&
      !std::filesystem::is_directory(directory_)) {
    missingTold_ = true;
    const std::string message =
        "vortell: VORTELL_SNAPSHOTS names " + directory_ + ", which is no folder\n";
    writeAllTo(STDERR_FILENO, message.data(), message.size());
  }
}

}  // namespace vortell
