// What the kernel tells of a process, or of a thread of this one, in
// /proc/<id>: how often it has gone to sleep, and whether it sleeps in a
// wait for descriptors now.
#pragma once

#include <sys/types.h>

#include <fstream>
#include <string>
#include <string_view>

namespace vortell::test {

// How often id has given up the processor to wait; -1 once it has gone.
inline long voluntarySwitches(pid_t id) {
  std::ifstream status("/proc/" + std::to_string(id) + "/status");
  std::string line;
  constexpr std::string_view kField = "voluntary_ctxt_switches:";
  while (std::getline(status, line)) {
    if (line.rfind(kField, 0) == 0) {
      return std::stol(line.substr(kField.size()));
    }
  }
  return -1;
}

// Whether id is asleep in a wait for its descriptors.
inline bool waitsForDescriptors(pid_t id) {
  std::ifstream wchan("/proc/" + std::to_string(id) + "/wchan");
  std::string where;
  std::getline(wchan, where);
  return where.find("poll") != std::string::npos || where.find("select") != std::string::npos;
}

}  // namespace vortell::test
