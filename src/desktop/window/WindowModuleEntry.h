// WindowModuleEntry is what the window module (vortell-window.so: the SDL
// window, the bell and the PNG pictures, in a library of their own so that
// the command-line outputs map no SDL, X11, Wayland or sound library) gives
// the program that loads it: its one exported function, with C linkage,
// returns the table below. The table's first member is the version of this
// header the module was built with; the loader reads it before anything
// else and uses the rest only when it is kWindowModuleVersion. Module and
// program share the one C++ runtime (the program's own, or the shared
// libstdc++ both link), so the platform it makes is the program's to
// delete, and what it throws is caught in the program.
#pragma once

#include <memory>

#include "desktop/StartedFrom.h"
#include "platform/Platform.h"

namespace vortell {

// Raised whenever the table or the meaning of its members changes.
inline constexpr int kWindowModuleVersion = 2;

struct WindowModuleEntry {
  int version = 0;
  // The desktop's platform on standard input and output (SdlPlatform), for
  // a program started from where.
  std::unique_ptr<Platform> (*makePlatform)(StartedFrom from) = nullptr;
  // Whether the platform made so was asked for a window and no display
  // could provide one (SdlPlatform::displayMissing).
  bool (*displayMissing)(const Platform& platform) = nullptr;
};

// The name of the exported function, for dlsym.
inline constexpr const char* kWindowModuleEntryName = "vortell_window_module_entry";

}  // namespace vortell

// The module's exported function: its table, which lives as long as the module.
extern "C" const vortell::WindowModuleEntry* vortell_window_module_entry();
