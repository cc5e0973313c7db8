// The window module's one exported function: the SDL platform for the program.
#include "desktop/window/WindowModuleEntry.h"

#include <memory>

#include "desktop/SdlPlatform.h"

namespace {

std::unique_ptr<vortell::Platform> makePlatform(vortell::StartedFrom from) {
  return std::make_unique<vortell::SdlPlatform>(vortell::StandardStreams{}, from);
}

// The cast is unchecked: platform has to be one that this module's makePlatform made.
bool displayMissing(const vortell::Platform& platform) {
  return static_cast<const vortell::SdlPlatform&>(platform).displayMissing();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const vortell::WindowModuleEntry*
vortell_window_module_entry() {
  // Built at the first call and the same for later ones; the values follow the order of the
  // table's members, version first.
  static const vortell::WindowModuleEntry entry{vortell::kWindowModuleVersion, makePlatform,
                                                displayMissing};
  return &entry;
}
