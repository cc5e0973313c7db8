#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "services/ExactDigits.h"

namespace vortell {
namespace {

std::string text(const ExactDigits& d) {
  return std::string(d.digits.data(), static_cast<std::size_t>(d.count)) + "e" +
         std::to_string(d.exponent);
}

// The quick way and the long one agree on the singles at the edges of the
// quick way's reach (the largest shift and power of five it takes, and one
// beyond), on the smallest and largest singles, and on a million singles of
// every exponent with random fractions.
TEST(ExactDigits, TheQuickWayGivesTheLongArithmeticsDigits) {
  std::vector<float> values = {0.0F,
                               1.0F,
                               0.1F,
                               45.125F,
                               1.5F,
                               100.0F,
                               33.33F,
                               1e10F,
                               1e-7F,
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::epsilon()};
  // Every whole * 2^power at the edges: powers 38 to 42 and -42 to -46 of
  // the smallest and largest wholes.
  for (const std::uint32_t whole : {0x800000U, 0xFFFFFFU, 0xABCDEFU}) {
    for (const int power : {38, 39, 40, 41, 42, -20, -42, -43, -44, -45, -46}) {
      values.push_back(std::ldexp(static_cast<float>(whole), power));
    }
  }
  std::mt19937 random(20270104);
  for (int i = 0; i < 1'000'000; ++i) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()) & 0x7FFFFFFFU);
    if (std::isfinite(value)) {
      values.push_back(value);
    }
  }
  for (const float value : values) {
    ASSERT_EQ(text(exactDigits(value)), text(exactDigitsByLongArithmetic(value))) << value;
  }
}

struct KnownCase {
  float value;
  const char* digits;
};

// Exact values, whole * 5^k or whole * 2^p written out (Python's integers)
// and their trailing zeros taken into the exponent:
// the edges of the quick way's reach and one step beyond each.
TEST(ExactDigits, GivesTheExactValue) {
  const KnownCase cases[] = {
      {1.0F, "1e0"},
      {45.125F, "45125e-3"},
      {0.1F, "100000001490116119384765625e-27"},
      {std::ldexp(16777215.0F, 40), "1844674297419792384e1"},
      {std::ldexp(16777215.0F, 41), "3689348594839584768e1"},
      {std::ldexp(16777215.0F, -44), "95367425956283113919198513031005859375e-44"},
      {std::ldexp(16777215.0F, -45), "476837129781415569595992565155029296875e-45"},
  };
  for (const KnownCase& c : cases) {
    EXPECT_EQ(text(exactDigits(c.value)), c.digits) << c.value;
    EXPECT_EQ(text(exactDigitsByLongArithmetic(c.value)), c.digits) << c.value;
  }
}

}  // namespace
}  // namespace vortell
