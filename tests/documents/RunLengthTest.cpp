// The run-length filter's data, read back as a PDF reader reads it: every
// length byte and its bytes, and the end marker; runs and copies split at
// their limit of 128 bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "documents/RunLength.h"

namespace vortell {
namespace {

// The bytes the filter's reader makes of data, or nothing when data is not
// well formed (a length past the end, no end marker, bytes after it).
std::optional<std::vector<std::uint8_t>> decoded(const std::string& data) {
  std::vector<std::uint8_t> out;
  std::size_t at = 0;
  while (at < data.size()) {
    const auto length = static_cast<std::uint8_t>(data[at++]);
    if (length == 128) {
      if (at != data.size()) {
        return std::nullopt;
      }
      return out;
    }
    if (length < 128) {
      if (at + length + 1 > data.size()) {
        return std::nullopt;
      }
      out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                 data.begin() + static_cast<std::ptrdiff_t>(at + length + 1));
      at += length + 1U;
    } else {
      if (at >= data.size()) {
        return std::nullopt;
      }
      out.insert(out.end(), 257U - length, static_cast<std::uint8_t>(data[at++]));
    }
  }
  return std::nullopt;
}

std::vector<std::uint8_t> repeated(std::size_t n, std::uint8_t byte) {
  return std::vector<std::uint8_t>(n, byte);
}

std::vector<std::uint8_t> counting(std::size_t n) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < n; ++i) {
    bytes.push_back(static_cast<std::uint8_t>(i * 7));
  }
  return bytes;
}

std::vector<std::uint8_t> joined(const std::vector<std::vector<std::uint8_t>>& parts) {
  std::vector<std::uint8_t> all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

TEST(RunLength, EveryInputComesBackAsItWas) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::size_t mostEncoded;  // the encoding is at most this long
  };
  const Case cases[] = {
      {"Empty", {}, 1},
      {"OneByte", {42}, 3},
      {"TwoAlike", {5, 5}, 3},
      {"RunOf128", repeated(128, 9), 3},
      {"RunOf129", repeated(129, 9), 5},
      {"RunOf1000", repeated(1000, 0), 17},
      {"Copy127", counting(127), 129},
      {"Copy128", counting(128), 130},
      {"Copy129", counting(129), 132},
      {"Copy300", counting(300), 304},
      {"PairsInsideACopy", {1, 2, 2, 3, 4, 4, 5}, 9},
      {"CopyRunCopy", joined({counting(5), repeated(200, 3), counting(4)}), 6 + 4 + 5 + 1},
      {"RunEndingOnTheLastByte", joined({{1}, repeated(3, 2)}), 5},
      {"AllBytes", joined({counting(256), {128, 128, 128}}), 261},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string encoded = runLengthEncoded(c.bytes);
    EXPECT_EQ(decoded(encoded), c.bytes);
    EXPECT_LE(encoded.size(), c.mostEncoded);
  }
}

TEST(RunLength, LongRunsAreSplitIntoRunsOf128) {
  EXPECT_EQ(runLengthEncoded(repeated(129, 7)), std::string("\x81\x07\x00\x07\x80", 5));
  EXPECT_EQ(runLengthEncoded({}), "\x80");
}

}  // namespace
}  // namespace vortell
