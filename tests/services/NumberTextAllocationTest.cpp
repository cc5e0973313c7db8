// Formatting and scanning run for every number on the screen and in the
// design file; they must not touch the heap. This program counts every
// operator new while they run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string_view>

#include "services/NumberText.h"

namespace {
// operator new can only be replaced globally, so its count is global too.
std::atomic<long> allocations{0};
}  // namespace

// Kept out of line, so that the compiler does not pair a malloc it has seen
// with a delete and warn about a mismatch that is not there.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* block = std::malloc(size == 0 ? 1 : size)) {
    return block;
  }
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace vortell {
namespace {

TEST(NumberTextAllocation, FormatAndScanUseNoHeap) {
  const float values[] = {0.0F,        -1.0F,          36.0F,    0.1F,        1.0F / 3.0F,
                          12345678.0F, 3.4028235E+38F, 1.4E-45F, 999999.9375F};
  const std::string_view texts[] = {
      "",      "12",     " -3.5 ",        "1 000",
      "1E+3",  "&HFFFF", "12abc",         "123456789012345678901234567890",
      "1E-50", "5%",     " 3.402823E+38 "};
  float sink = 0.0F;
  const long before = allocations.load();
  for (const float value : values) {
    sink += static_cast<float>(NumberText::printed(value).size());
  }
  for (const std::string_view text : texts) {
    sink += NumberText::scan(text).value;
  }
  const long after = allocations.load();
  EXPECT_EQ(after - before, 0);
  EXPECT_NE(sink, 0.0F);
}

}  // namespace
}  // namespace vortell
