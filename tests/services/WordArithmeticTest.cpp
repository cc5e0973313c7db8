// The word operations against the compiler's 128-bit type: hand-picked
// words where a carry or a quotient digit's correction is hardest, then
// millions of random ones, some with long runs of ones or zeros.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "services/WordArithmetic.h"

namespace vortell {
namespace {

__extension__ typedef unsigned __int128 Wider;  // NOLINT(modernize-use-using)

constexpr std::uint64_t kOnes = ~std::uint64_t{0};
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// Words with few changes between ones and zeros, where sums carry far.
std::uint64_t runsOfBits(std::mt19937_64& random) {
  const unsigned from = random() % 64;
  const unsigned to = random() % 64;
  const std::uint64_t mask = from <= to ? (kOnes >> (63 - to)) & (kOnes << from) : 0;
  return (random() % 2 == 0 ? mask : ~mask) ^ (random() % 4 == 0 ? random() % 8 : 0);
}

std::vector<std::uint64_t> hardWords() {
  return {0,
          1,
          2,
          0xFFFFFFFFU,
          std::uint64_t{1} << 32,
          (std::uint64_t{1} << 32) + 1,
          kTop,
          kTop + 1,
          kTop | 0xFFFFFFFFU,
          kTop | (std::uint64_t{1} << 32),
          0xFFFFFFFF00000000U,
          0x80000000FFFFFFFFU,
          0xFFFFFFFE00000001U,
          kOnes - 1,
          kOnes};
}

TEST(WordArithmetic, ProductIsTheFullProduct) {
  const auto expectProduct = [](std::uint64_t x, std::uint64_t y) {
    const Wider exact = Wider{x} * y;
    const words::TwoWords p = words::product(x, y);
    EXPECT_EQ(p.high, static_cast<std::uint64_t>(exact >> 64)) << std::hex << x << " * " << y;
    EXPECT_EQ(p.low, static_cast<std::uint64_t>(exact)) << std::hex << x << " * " << y;
  };
  for (const std::uint64_t x : hardWords()) {
    for (const std::uint64_t y : hardWords()) {
      expectProduct(x, y);
    }
  }
  std::mt19937_64 random(20261223);
  for (int i = 0; i < 1000000; ++i) {
    expectProduct(random(), random());
    expectProduct(runsOfBits(random), runsOfBits(random));
  }
}

TEST(WordArithmetic, DivisionGivesQuotientAndRemainder) {
  const auto expectDivision = [](std::uint64_t high, std::uint64_t low, std::uint64_t divisor) {
    const Wider dividend = (Wider{high} << 64) | low;
    const words::Division d = words::divide(high, low, divisor);
    EXPECT_EQ(d.quotient, static_cast<std::uint64_t>(dividend / divisor))
        << std::hex << high << ' ' << low << " / " << divisor;
    EXPECT_EQ(d.remainder, static_cast<std::uint64_t>(dividend % divisor))
        << std::hex << high << ' ' << low << " / " << divisor;
  };
  // Every normal divisor of the table, with the dividends the quotient of
  // two significands makes (one shifted up 63 or 64 places) and those just
  // below the largest quotient.
  for (const std::uint64_t divisor : hardWords()) {
    if (divisor < kTop) {
      continue;
    }
    for (const std::uint64_t x : hardWords()) {
      if (x >= kTop) {
        expectDivision(x >> 1, x << 63, divisor);
        if (x < divisor) {
          expectDivision(x, 0, divisor);
        }
      }
      expectDivision(divisor - 1, x, divisor);
      expectDivision(x % divisor, kOnes - x, divisor);
    }
  }
  std::mt19937_64 random(1223);
  for (int i = 0; i < 1000000; ++i) {
    const std::uint64_t divisor = random() | kTop;
    expectDivision(random() % divisor, random(), divisor);
    const std::uint64_t runs = runsOfBits(random) | kTop;
    expectDivision(runsOfBits(random) % runs, runsOfBits(random), runs);
    // A high word just below the divisor: quotient digits near 2^32.
    expectDivision(runs - 1 - random() % 4, runsOfBits(random), runs);
  }
}

}  // namespace
}  // namespace vortell
