// BellTone is the bell's sound, the same on every back end: an 800 Hz square
// wave for 150 ms at a moderate level (of a signed 16-bit sample's range).
#pragma once

#include <cstdint>

namespace vortell {

inline constexpr int kBellHertz = 800;
inline constexpr int kBellMilliseconds = 150;
inline constexpr std::int16_t kBellLevel = 6000;

}  // namespace vortell
