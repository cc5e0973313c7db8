#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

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
