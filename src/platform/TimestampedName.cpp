/*
 * Formats a time as local date and time through a strftime pattern into a string.
 */
#include "platform/TimestampedName.h"

#include <array>

namespace vortell {

std::string timestampedName(const char* pattern, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  std::array<char, 64> name{};
  std::strftime(name.data(), name.size(), pattern, &local);
  return name.data();
}

}  // namespace vortell
