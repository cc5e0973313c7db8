// WindowModuleLoader gives the desktop program its window without mapping
// SDL and the libraries it links (X11, Wayland, the sound servers', libpng)
// in runs that make none: the window back end lives in the window module
// (see window/WindowModuleEntry.h), loaded the first time a platform is
// made, found and trusted as every module of the program is (see
// ProgramModule), and kept until the program ends. A module that is
// missing, not to be trusted, or refuses to load (not a library, no entry,
// another version) makes makePlatform throw std::runtime_error saying why.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "desktop/StartedFrom.h"
#include "platform/Platform.h"

namespace vortell {

struct WindowModuleEntry;

class WindowModuleLoader {
 public:
  // The module beside the running program.
  WindowModuleLoader() = default;
  // The module as the first of files that exists (tests load theirs so).
  // REQUIRES: every file is an absolute path.
  explicit WindowModuleLoader(std::vector<std::filesystem::path> files);

  // The desktop's platform on standard input and output, for a program
  // started from where.
  std::unique_ptr<Platform> makePlatform(StartedFrom from = StartedFrom::Elsewhere);
  // Whether platform, made by makePlatform, was asked for a window and no
  // display could provide one.
  bool displayMissing(const Platform& platform) const;

 private:
  std::vector<std::filesystem::path> files_;  // empty: beside the program
  const WindowModuleEntry* entry_ = nullptr;
};

// The file name of the module.
inline constexpr const char* kWindowModuleFile = "vortell-window.so";

}  // namespace vortell
