#include "documents/RunLength.h"

#include <algorithm>
#include <cstddef>

namespace vortell {

namespace {

constexpr std::size_t kLongestRun = 128;
constexpr std::size_t kLongestCopy = 128;
constexpr char kEndOfData = static_cast<char>(128);
// A run of this many or more ends a copy: shorter runs cost no less as a
// run than as bytes to copy.
constexpr std::size_t kRunWorthEnding = 3;

// How many bytes from at on equal the byte at at, up to limit.
std::size_t runAt(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t limit) {
  const std::size_t end = std::min(bytes.size(), at + limit);
  std::size_t n = 1;
  while (at + n < end && bytes[at + n] == bytes[at]) {
    ++n;
  }
  return n;
}

}  // namespace

std::string runLengthEncoded(std::span<const std::uint8_t> bytes) {
  std::string out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t run = runAt(bytes, at, kLongestRun);
    if (run >= 2) {
      out += static_cast<char>(257 - run);
      out += static_cast<char>(bytes[at]);
      at += run;
      continue;
    }
    // Bytes to copy, up to the next run worth its own length byte.
    std::size_t copy = 1;
    while (at + copy < bytes.size() && copy < kLongestCopy &&
           runAt(bytes, at + copy, kRunWorthEnding) < kRunWorthEnding) {
      ++copy;
    }
    out += static_cast<char>(copy - 1);
    out.append(reinterpret_cast<const char*>(bytes.data() + at), copy);
    at += copy;
  }
  out += kEndOfData;
  return out;
}

}  // namespace vortell
