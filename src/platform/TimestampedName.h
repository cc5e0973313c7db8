// File names that carry the local date and time they were made at, such as
// vortell-20261223-160509.png for a picture of the screen.
#pragma once

#include <ctime>
#include <string>

namespace vortell {

// The name that pattern gives (a strftime pattern, at most 63 characters of
// result) for the local time of when.
std::string timestampedName(const char* pattern, std::time_t when);

}  // namespace vortell
