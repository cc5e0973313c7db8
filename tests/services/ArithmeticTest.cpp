#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

#include "services/Arithmetic.h"

namespace vortell {
namespace {

constexpr float kMax = std::numeric_limits<float>::max();
// Half a unit in the last place of the largest single.
constexpr Wide kHalfTopUnit = 0x1p103L;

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
      {1.0L, 1.0F},
      {16777217.0L, 16777216.0F},  // tie, to even
      {16777219.0L, 16777220.0F},  // tie, to even
      // Just above the tie: a detour through double would land on the tie
      // and round down.
      {1.0L + 0x1p-24L + 0x1p-60L, 1.0F + 0x1p-23F},
      {-(1.0L + 0x1p-24L + 0x1p-60L), -(1.0F + 0x1p-23F)},
      {Wide(kMax) + kHalfTopUnit / 2, kMax},
      {1E-50L, 0.0F},
      {1E-45L, std::numeric_limits<float>::denorm_min()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(store(c.value), c.stored) << static_cast<double>(c.value);
  }
}

TEST(ArithmeticStore, OverflowBeyondTheSingleRangeOrForNotANumber) {
  const Wide values[] = {
      Wide(kMax) + kHalfTopUnit,  // the tie rounds to even, which is past the top
      -(Wide(kMax) + kHalfTopUnit),
      1E39L,
      1E4000L,
      std::numeric_limits<Wide>::infinity(),
      std::numeric_limits<Wide>::quiet_NaN(),
  };
  for (const Wide value : values) {
    EXPECT_EQ(errorOf([&] { store(value); }), ErrorCode::Overflow) << static_cast<double>(value);
  }
}

TEST(ArithmeticDivide, DivisionByZeroUnlessZeroOverZero) {
  EXPECT_EQ(divide(6.0L, 3.0L), 2.0L);
  EXPECT_EQ(divide(1.0L, 3.0L), 1.0L / 3.0L);
  EXPECT_EQ(errorOf([] { divide(1.0L, 0.0L); }), ErrorCode::DivisionByZero);
  EXPECT_EQ(errorOf([] { divide(-1.0L, -0.0L); }), ErrorCode::DivisionByZero);
  EXPECT_EQ(errorOf([] { divide(0.0L, 0.0L); }), ErrorCode::Overflow);
  EXPECT_EQ(errorOf([] { divide(-0.0L, 0.0L); }), ErrorCode::Overflow);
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
    store(1E39L);
    FAIL() << "no error raised";
  } catch (const FatalError& error) {
    EXPECT_TRUE(std::string_view(error.place().file_name()).ends_with("ArithmeticTest.cpp"));
    EXPECT_EQ(error.place().line(), line);
  }
}

}  // namespace
}  // namespace vortell
