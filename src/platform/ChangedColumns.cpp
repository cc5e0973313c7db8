/*
 * Narrows two rows of screen bytes to the half-open range of columns that differ, eight bytes at a
 * time and then singly; if only column 10 differs, the result is {10, 11}.
 */
#include "platform/ChangedColumns.h"

#include <cstring>

#include "platform/Platform.h"

namespace vortell {

std::pair<int, int> changedColumns(const std::uint8_t* now, const std::uint8_t* before) {
  constexpr int kWord = sizeof(std::uint64_t);
  const auto word = [](const std::uint8_t* at) {
    std::uint64_t value = 0;
    std::memcpy(&value, at, sizeof value);
    return value;
  };
  int begin = 0;
  while (begin + kWord <= kScreenWidth && word(now + begin) == word(before + begin)) {
    begin += kWord;
  }
  // The rows must differ somewhere: only a differing byte stops this loop.
  while (now[begin] == before[begin]) {
    ++begin;
  }
  int end = kScreenWidth;
  while (end - kWord >= begin && word(now + end - kWord) == word(before + end - kWord)) {
    end -= kWord;
  }
  while (now[end - 1] == before[end - 1]) {
    --end;
  }
  return {begin, end};
}

}  // namespace vortell
