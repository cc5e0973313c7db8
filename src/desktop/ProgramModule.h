// ProgramModule loads one of the program's own modules, the shared
// libraries that hold what only some runs need (cairo's PDF writer, the
// SDL window), so that a run maps only the libraries it uses. A module is
// looked for only relative to the program's own file, its real path: beside
// it (as in the build tree) or in ../lib/vortell (where the install puts
// it), never through the working directory or the environment, and it is
// loaded only when it and its folder belong to root or to the program
// file's owner and no one else may write them (a copy of the program in a
// shared folder must not run what another user put beside it). A module
// that is missing, not to be trusted so, or refuses to load (not a library,
// no entry) throws std::runtime_error saying why. A loaded module is never
// closed: what it made may point into it until the program ends.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vortell {

// When the module's own references to the libraries it uses are bound.
enum class ModuleBinding {
  AtLoad,      // every one, so that a module that does not fit fails at once
  AtFirstUse,  // each the first time it is called: quicker to load
};

struct LoadedModule {
  void* handle = nullptr;
  void* entry = nullptr;  // the exported function
  std::filesystem::path file;
};

// Loads the first of files that exists, fileName in the places beside the
// running program when files is empty, and finds its exported function
// entryName. REQUIRES: every file is an absolute path.
LoadedModule loadProgramModule(const std::vector<std::filesystem::path>& files,
                               const std::string& fileName, const char* entryName,
                               ModuleBinding binding);

// Unloads a module that turned out not to fit (its entry's version, say).
void unloadProgramModule(const LoadedModule& module);

// What a module of version found, not wanted, is told by.
std::string otherVersion(const std::filesystem::path& file, int found, int wanted);

// The table of a module whose entry returns a const Entry* with a version
// member first, loaded as loadProgramModule does; a module whose table is
// not of version wanted is unloaded and refused.
template <class Entry>
const Entry& loadModuleEntry(const std::vector<std::filesystem::path>& files,
                             const std::string& fileName, const char* entryName,
                             ModuleBinding binding, int wanted) {
  const LoadedModule module = loadProgramModule(files, fileName, entryName, binding);
  using EntryFunction = const Entry* (*)();
  const Entry* entry = reinterpret_cast<EntryFunction>(module.entry)();
  if (entry == nullptr || entry->version != wanted) {
    const int found = entry != nullptr ? entry->version : 0;
    unloadProgramModule(module);
    throw std::runtime_error(otherVersion(module.file, found, wanted));
  }
  return *entry;
}

// Why the module open as the descriptor module, found as file, is not to
// be loaded for a program whose file belongs to programOwner, or nothing
// when it may be.
std::optional<std::string> moduleRefusal(int module, const std::filesystem::path& file,
                                         uid_t programOwner);

// The places of the module called fileName for the program at programFile:
// beside it, and in ../lib/vortell from its folder. REQUIRES: programFile
// is absolute.
std::vector<std::filesystem::path> moduleFiles(const std::filesystem::path& programFile,
                                               const std::string& fileName);

}  // namespace vortell
