// The part of a row that changed: from the first differing pixel to one past
// the last, whichever of the row's 8-pixel words they fall in.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>

#include "platform/ChangedColumns.h"
#include "platform/Platform.h"

namespace vortell {
namespace {

using Row = std::array<std::uint8_t, kScreenWidth>;

TEST(ChangedColumns, AOnePixelChangeIsThatColumn) {
  const Row before{};
  for (int x = 0; x < kScreenWidth; ++x) {
    Row now{};
    now[static_cast<std::size_t>(x)] = 9;
    EXPECT_EQ(changedColumns(now.data(), before.data()), std::pair(x, x + 1)) << x;
  }
}

TEST(ChangedColumns, TwoChangesSpanEverythingBetweenThem) {
  // Pixels at and beside the words' edges; the pixels between the two agree.
  const int columns[] = {0, 1, 7, 8, 9, 15, 16, 319, 320, 631, 632, 633, 638, 639};
  Row before{};
  before.fill(3);
  for (const int first : columns) {
    for (const int last : columns) {
      if (last <= first) {
        continue;
      }
      Row now = before;
      now[static_cast<std::size_t>(first)] = 0;
      now[static_cast<std::size_t>(last)] = 0;
      EXPECT_EQ(changedColumns(now.data(), before.data()), std::pair(first, last + 1))
          << first << " to " << last;
    }
  }
}

}  // namespace
}  // namespace vortell
