// The code page 437 control codes that the editing keys of the keyboard
// produce, as both keyboard back ends deliver them.
#pragma once

#include <cstdint>

namespace vortell::controlCode {

inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEscape = 27;

}  // namespace vortell::controlCode
