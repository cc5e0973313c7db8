#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string_view>
#include <vector>

#include "services/Arithmetic.h"

namespace vortell {
namespace {

constexpr float kMax = std::numeric_limits<float>::max();
// Half a unit in the last place of the largest single.
const Wide kHalfTopUnit = 0x1p103;

template <typename Operation>
ErrorCode errorOf(Operation operation) {
  try {
    operation();
  } catch (const FatalError& error) {
    return error.code();
  }
  ADD_FAILURE() << "no error raised";
  return ErrorCode::IllegalFunctionCall;
}

TEST(ArithmeticStore, RoundsOnceToTheNearestSingleTiesToEven) {
  struct Case {
    Wide value;
    float stored;
  };
  const Case cases[] = {
      {Wide(1), 1.0F},
      {Wide(16777217), 16777216.0F},  // tie, to even
      {Wide(16777219), 16777220.0F},  // tie, to even
      // Just above the tie: a detour through double would land on the tie
      // and round down.
      {Wide(1) + 0x1p-24 + 0x1p-60, 1.0F + 0x1p-23F},
      {-(Wide(1) + 0x1p-24 + 0x1p-60), -(1.0F + 0x1p-23F)},
      {Wide(kMax) + kHalfTopUnit / 2, kMax},
      {Wide(1E-50), 0.0F},
      {Wide(1E-45), std::numeric_limits<float>::denorm_min()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(store(c.value), c.stored) << static_cast<double>(c.value);
  }
}

TEST(ArithmeticStore, OverflowBeyondTheSingleRangeOrForNotANumber) {
  const Wide values[] = {
      Wide(kMax) + kHalfTopUnit,  // the tie rounds to even, which is past the top
      -(Wide(kMax) + kHalfTopUnit),
      Wide(1E39),
      Wide(1E300) * 1E300 * 1E300 * 1E300 * 1E300 * 1E300 * 1E300 * 1E300 * 1E300 * 1E300 * 1E300 *
          1E300 * 1E300 * 1E300,  // 1E4200, past even the extended range
      std::numeric_limits<Wide>::infinity(),
      std::numeric_limits<Wide>::quiet_NaN(),
  };
  for (const Wide value : values) {
    EXPECT_EQ(errorOf([&] { store(value); }), ErrorCode::Overflow) << static_cast<double>(value);
  }
}

TEST(ArithmeticDivide, DivisionByZeroUnlessZeroOverZero) {
  EXPECT_EQ(divide(6, 3), 2);
  EXPECT_EQ(divide(1, 3), Wide(1) / 3);
  EXPECT_EQ(errorOf([] { divide(1, 0.0); }), ErrorCode::DivisionByZero);
  EXPECT_EQ(errorOf([] { divide(-1, -0.0); }), ErrorCode::DivisionByZero);
  EXPECT_EQ(errorOf([] { divide(0.0, 0.0); }), ErrorCode::Overflow);
  EXPECT_EQ(errorOf([] { divide(-0.0, 0.0); }), ErrorCode::Overflow);
}

TEST(ArithmeticToWhole, NearestTiesToEvenWithinSixteenBits) {
  struct Case {
    float value;
    int whole;
  };
  const Case cases[] = {
      {0.5F, 0},         {1.5F, 2},          {2.5F, 2},           {-0.5F, 0},
      {-1.5F, -2},       {-2.5F, -2},        {2.4999998F, 2},     {2.5000002F, 3},
      {32767.0F, 32767}, {32767.49F, 32767}, {-32768.0F, -32768}, {-32768.5F, -32768},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toWhole(c.value), c.whole) << c.value;
  }
}

// Every quarter across the 16-bit range and a little beyond, and the
// singles either side of each: the nearest whole number of the library.
TEST(ArithmeticToWhole, AgreesWithTheLibraryAcrossTheRange) {
  for (int quarters = -4 * 32800; quarters <= 4 * 32800; ++quarters) {
    const float at = static_cast<float>(quarters) / 4;
    for (const float value : {std::nextafter(at, -1e9F), at, std::nextafter(at, 1e9F)}) {
      const float nearest = std::nearbyint(value);
      if (nearest >= -32768.0F && nearest <= 32767.0F) {
        ASSERT_EQ(toWhole(value), static_cast<int>(nearest)) << value;
      } else {
        ASSERT_EQ(errorOf([&] { toWhole(value); }), ErrorCode::Overflow) << value;
      }
    }
  }
}

TEST(ArithmeticToWhole, OverflowOutsideSixteenBits) {
  const float values[] = {32767.5F,
                          32768.0F,
                          -32768.51F,
                          -32769.0F,
                          1E30F,
                          std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  for (const float value : values) {
    EXPECT_EQ(errorOf([&] { toWhole(value); }), ErrorCode::Overflow) << value;
  }
}

// What a stored result came to: its bits, or the fault.
struct Stored {
  bool overflow = false;
  std::uint32_t bits = 0;
  friend bool operator==(const Stored&, const Stored&) = default;
};

template <typename Operation>
Stored storedOf(Operation operation) {
  try {
    return {false, std::bit_cast<std::uint32_t>(operation())};
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), ErrorCode::Overflow);
    return {true, 0};
  }
}

// Pairs of singles where a sum or difference is hard to round: ties and a
// hair off them, signed zeros, subnormals, the ends of the range, exponents
// far apart, and faulty operands; then many with random bits, and many with
// exponents at most 40 apart, where neither operand swamps the other.
std::vector<std::pair<float, float>> singlePairs() {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float tiny = std::numeric_limits<float>::denorm_min();
  std::vector<std::pair<float, float>> pairs = {
      {1, 0x1p-24F},
      {1, 0x1.000002p-24F},
      {1, 0x1.fffffep-25F},
      {1, -0x1p-25F},
      {0x1.000002p0F, 0x1p-24F},
      {16777216, 1},
      {16777216, 3},
      {0.0F, -0.0F},
      {-0.0F, -0.0F},
      {-0.0F, 0.0F},
      {5, 5},
      {tiny, tiny},
      {0x1p-126F, -tiny},
      {kMax, kMax},
      {kMax, 0x1p103F},
      {kMax, 0x1.fffffep102F},
      {-kMax, 0x1p104F},
      {1E30F, 1E-30F},
      {1, 0x1p-70F},
      {inf, 1},
      {inf, inf},
      {inf, -inf},
      {nan, 1},
      {1, nan},
  };
  std::mt19937 random(20261223);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 100000; ++i) {
    pairs.emplace_back(std::bit_cast<float>(bits(random)), std::bit_cast<float>(bits(random)));
  }
  std::uniform_int_distribution<int> apart(-40, 40);
  for (int i = 0; i < 200000; ++i) {
    const float a = std::bit_cast<float>(bits(random));
    // The exponent of a zero, an infinity or a NaN is no number.
    const int exponent = std::isfinite(a) && a != 0 ? std::ilogb(a) : 0;
    const float b = std::ldexp(std::bit_cast<float>((bits(random) & 0x807FFFFFU) | 0x3F800000U),
                               exponent + apart(random));
    pairs.emplace_back(a, b);
  }
  return pairs;
}

TEST(ArithmeticStoredSum, SinglesGiveTheStoredExtendedResultBitForBit) {
  for (const auto& [a, b] : singlePairs()) {
    EXPECT_EQ(storedOf([&] { return storeSum(a, b); }),
              storedOf([&] { return store(Wide(a) + b); }))
        << std::hexfloat << a << " + " << b;
    EXPECT_EQ(storedOf([&] { return storeDifference(a, b); }),
              storedOf([&] { return store(Wide(a) - b); }))
        << std::hexfloat << a << " - " << b;
  }
}

TEST(ArithmeticDifferenceBelow, SidesOfTheExtendedDifference) {
  const float inf = std::numeric_limits<float>::infinity();
  std::mt19937 random(1223);
  std::uniform_real_distribution<float> bottoms(30, 31);
  std::uniform_real_distribution<float> thicknesses(0, 0.2F);
  std::vector<std::pair<float, float>> pairs = singlePairs();
  for (int i = 0; i < 100000; ++i) {
    pairs.emplace_back(bottoms(random), thicknesses(random));
  }
  for (const auto& [a, b] : pairs) {
    // The difference itself, the singles either side of it, and the top
    // edge of a rug.
    const Wide exact = Wide(a) - b;
    const float near = static_cast<float>(exact);
    for (const float c : {near, std::nextafter(near, -inf), std::nextafter(near, inf), 30.0F}) {
      EXPECT_EQ(differenceBelow(a, b, c), exact < c)
          << std::hexfloat << a << " - " << b << " < " << c;
    }
  }
}

TEST(Arithmetic, ErrorNamesThePlaceOfTheCaller) {
  unsigned line = 0;
  try {
    line = __LINE__ + 1;
    store(1E39);
    FAIL() << "no error raised";
  } catch (const FatalError& error) {
    EXPECT_TRUE(std::string_view(error.place().file_name()).ends_with("ArithmeticTest.cpp"));
    EXPECT_EQ(error.place().line(), line);
  }
}

}  // namespace
}  // namespace vortell
