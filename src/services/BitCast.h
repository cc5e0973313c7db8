// bitCast reads the bits of a value as another type of the same size:
// std::bit_cast where the standard library has it, the compiler's own
// __builtin_bit_cast where it does not (some libraries for WebAssembly).
#pragma once

#include <bit>
#include <type_traits>

namespace vortell {

// REQUIRES: To and From have the same size and are trivially copyable.
template <typename To, typename From>
constexpr To bitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
#if defined(__cpp_lib_bit_cast)
  return std::bit_cast<To>(from);
#else
  return __builtin_bit_cast(To, from);
#endif
}

}  // namespace vortell
