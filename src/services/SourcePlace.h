// SourcePlace is the place in the program's source where an operation was
// requested: a file name and a line. It is std::source_location where the
// standard library has it; elsewhere a small type of the same shape built
// from the compiler's __builtin_FILE and __builtin_LINE. Used as a default
// argument, SourcePlace::current() names the caller's place.
#pragma once

#if __has_include(<source_location>)
#include <source_location>
#endif

namespace vortell {

#if defined(__cpp_lib_source_location)

using SourcePlace = std::source_location;

#else

class SourcePlace {
 public:
  // constexpr rather than consteval: some compilers refuse an immediate
  // function in a default argument.
  static constexpr SourcePlace current(const char* file = __builtin_FILE(),
                                       unsigned line = __builtin_LINE()) noexcept {
    return SourcePlace(file, line);
  }
  constexpr SourcePlace() noexcept = default;

  constexpr const char* file_name() const noexcept { return file_; }
  constexpr unsigned line() const noexcept { return line_; }

 private:
  constexpr SourcePlace(const char* file, unsigned line) noexcept : file_(file), line_(line) {}

  const char* file_ = "";
  unsigned line_ = 0;
};

#endif

}  // namespace vortell
