// VORTELL_WITHOUT_RESTRICT_WARNING(statement) compiles a statement with GCC's
// -Wrestrict off, for the false reports GCC 12 makes inside std::string's
// inlined copy where a short literal is assigned or joined to a string (its
// bug 105329): that copy never overlaps. Other compilers have no such
// warning, and the statement is left as it is.
#pragma once

#if defined(__GNUC__) && !defined(__clang__)
#define VORTELL_WITHOUT_RESTRICT_WARNING(...)                                     \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"") \
      __VA_ARGS__ _Pragma("GCC diagnostic pop")
#else
#define VORTELL_WITHOUT_RESTRICT_WARNING(...) __VA_ARGS__
#endif
