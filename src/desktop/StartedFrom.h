// StartedFrom tells who started the program: the desktop menu's launcher,
// which says so (VORTELL_STARTED_FROM=menu), or anyone else. Started from
// the menu, nobody reads the program's standard streams, so every report is
// shown in the window.
#pragma once

#include <cstdint>

namespace vortell {

enum class StartedFrom : std::uint8_t { Elsewhere, Menu };

}  // namespace vortell
