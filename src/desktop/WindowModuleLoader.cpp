#include "desktop/WindowModuleLoader.h"

#include <cassert>
#include <utility>

#include "desktop/ProgramModule.h"
#include "desktop/window/WindowModuleEntry.h"

namespace vortell {

WindowModuleLoader::WindowModuleLoader(std::vector<std::filesystem::path> files)
    : files_(std::move(files)) {}

std::unique_ptr<Platform> WindowModuleLoader::makePlatform(StartedFrom from) {
  if (entry_ == nullptr) {
    // Bound as it is used: binding all of SDL's libraries at once would
    // cost more than the start of a whole run.
    entry_ = &loadModuleEntry<WindowModuleEntry>(files_, kWindowModuleFile, kWindowModuleEntryName,
                                                 ModuleBinding::AtFirstUse, kWindowModuleVersion);
  }
  return entry_->makePlatform(from);
}

bool WindowModuleLoader::displayMissing(const Platform& platform) const {
  assert(entry_ != nullptr);
  return entry_->displayMissing(platform);
}

}  // namespace vortell
