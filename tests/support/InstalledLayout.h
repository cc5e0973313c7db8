// The installed layout of the program in a test's folder: the program in
// prefix/bin (a link to the built one), the desktop menu's launcher in
// prefix/libexec/vortell, written for these places as the install writes
// it, and the example design in prefix/share/vortell; returns the
// launcher's path.
#pragma once

#include <filesystem>
#include <string>
#include <utility>

#include "support/FileBytes.h"

namespace vortell::test {

inline std::filesystem::path installLayout(const std::filesystem::path& prefix) {
  const std::filesystem::path source(VORTELL_SOURCE_DIR);
  std::filesystem::create_directories(prefix / "bin");
  std::filesystem::create_directories(prefix / "libexec" / "vortell");
  std::filesystem::create_directories(prefix / "share" / "vortell");
  std::filesystem::create_symlink(VORTELL_BINARY, prefix / "bin" / "vortell");
  const auto launcher = prefix / "libexec" / "vortell" / "vortell-desktop";
  std::string script = readBytes(source / "data" / "vortell-desktop.in");
  for (const auto& [mark, path] :
       {std::pair<std::string, std::filesystem::path>{"@VORTELL_PROGRAM@",
                                                      prefix / "bin" / "vortell"},
        {"@VORTELL_EXAMPLE@", prefix / "share" / "vortell" / "vortell.txt"}}) {
    script.replace(script.find(mark), mark.size(), path.string());
  }
  writeBytes(launcher, script);
  std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
  std::filesystem::copy_file(source / "examples" / "vortell.txt",
                             prefix / "share" / "vortell" / "vortell.txt");
  return launcher;
}

}  // namespace vortell::test
