// The double estimate of a piece's end must give the extended rule's answer
// whenever it gives one at all: the stored end bit for bit, and the side of
// an edge. It must also settle nearly every ordinary piece, or it saves
// nothing.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>

#include "plan/PieceEnd.h"
#include "services/Arithmetic.h"
#include "services/FatalError.h"

namespace vortell {
namespace {

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

Direction directionOf(bool forward) { return forward ? Direction::Forward : Direction::Backward; }

Wide exactEnd(float pen, float size, float stripLength, bool forward) {
  const Wide piece = divide(Wide(size) * stripLength, 100);
  return forward ? Wide(pen) + piece : Wide(pen) - piece;
}

// The carry past edge as the rule stores it: the piece less the gap from the
// pen to the edge.
Wide exactCarry(float pen, float size, float stripLength, bool forward, float edge) {
  const Wide piece = divide(Wide(size) * stripLength, 100);
  return piece - (forward ? Wide(edge) - pen : Wide(pen) - edge);
}

// Checks every answer the estimate gives against the rule; true when it
// settled the stored end.
bool agreesWithRule(float pen, float size, float stripLength, bool forward) {
  const PieceEnd quick(pen, size, stripLength, directionOf(forward));
  const Wide exact = exactEnd(pen, size, stripLength, forward);
  const std::optional<float> stored = quick.stored();
  if (stored) {
    EXPECT_EQ(bits(*stored), bits(store(exact)))
        << std::hexfloat << pen << " " << size << " " << stripLength << " " << forward;
  }
  // The edges that matter most lie at the end itself and a step either side.
  const float single = static_cast<float>(exact);
  const float inf = std::numeric_limits<float>::infinity();
  for (const float edge :
       {single, std::nextafter(single, -inf), std::nextafter(single, inf), pen, 200.0F, 240.0F}) {
    if (const std::optional<bool> above = quick.above(edge)) {
      EXPECT_EQ(*above, exact > edge) << std::hexfloat << pen << " " << size << " " << edge;
    }
    if (const std::optional<bool> below = quick.below(edge)) {
      EXPECT_EQ(*below, exact < edge) << std::hexfloat << pen << " " << size << " " << edge;
    }
    if (const std::optional<float> carry = quick.carryPast(edge)) {
      EXPECT_EQ(bits(*carry), bits(store(exactCarry(pen, size, stripLength, forward, edge))))
          << std::hexfloat << pen << " " << size << " " << stripLength << " " << edge;
    }
    // A piece settled short of the edge ends on the near side of it, and is
    // stored as the rule stores it.
    if (const float shortOf = quick.storedShortOf(edge); !std::isnan(shortOf)) {
      EXPECT_TRUE(forward ? exact <= edge : exact >= edge)
          << std::hexfloat << pen << " " << size << " " << edge << " " << forward;
      EXPECT_EQ(bits(shortOf), bits(store(exact)))
          << std::hexfloat << pen << " " << size << " " << stripLength << " " << edge;
    }
  }
  return stored.has_value();
}

TEST(PieceEnd, OrdinaryPiecesAreSettledAsTheRuleHasThem) {
  std::mt19937 random(20261223);
  std::uniform_real_distribution<float> pens(200, 260);
  std::uniform_real_distribution<float> sizes(0.01F, 40);
  std::uniform_real_distribution<float> lengths(1, 400);
  constexpr int kCases = 200000;
  int settled = 0;
  for (int i = 0; i < kCases; ++i) {
    settled += agreesWithRule(pens(random), sizes(random), lengths(random), i % 2 == 0) ? 1 : 0;
  }
  EXPECT_GT(settled, kCases - kCases / 1000);
}

TEST(PieceEnd, OrdinaryCarriesAreSettledAsTheRuleHasThem) {
  std::mt19937 random(1223);
  std::uniform_real_distribution<float> pens(200, 260);
  std::uniform_real_distribution<float> sizes(0.01F, 40);
  std::uniform_real_distribution<float> lengths(1, 400);
  constexpr int kCases = 100000;
  int settled = 0;
  for (int i = 0; i < kCases; ++i) {
    const float pen = pens(random);
    const float size = sizes(random);
    const float stripLength = lengths(random);
    const bool forward = i % 2 == 0;
    const float edge = forward ? 260.0F : 200.0F;
    if (const std::optional<float> carry =
            PieceEnd(pen, size, stripLength, directionOf(forward)).carryPast(edge)) {
      ++settled;
      EXPECT_EQ(bits(*carry), bits(store(exactCarry(pen, size, stripLength, forward, edge))))
          << std::hexfloat << pen << " " << size << " " << stripLength << " " << forward;
    }
  }
  EXPECT_GT(settled, kCases - kCases / 1000);
}

TEST(PieceEnd, EndsOnTheMiddleBetweenTwoSinglesAreLeftToTheRule) {
  // Singles near 200 lie 2^-16 apart: 200 + 2^-17 is the middle between two,
  // and a hair either side of it rounds the other way.
  for (const float middle : {0x1p-17F, 0x3p-17F}) {
    EXPECT_FALSE(PieceEnd(200, middle, 100, Direction::Forward).stored())
        << std::hexfloat << middle;
    EXPECT_TRUE(std::isnan(PieceEnd(200, middle, 100, Direction::Forward).storedShortOf(240)))
        << std::hexfloat << middle;
  }
  for (const float size :
       {0x1p-17F, std::nextafter(0x1p-17F, 0.0F), std::nextafter(0x1p-17F, 1.0F), 0x3p-17F}) {
    agreesWithRule(200, size, 100, true);
    agreesWithRule(200.0F + 0x1p-16F, size, 100, false);
  }
}

TEST(PieceEnd, CarriesOnTheMiddleBetweenTwoSinglesAreLeftToTheRule) {
  // 3 - 2^-23 lies halfway between the singles 3 - 2^-22 and 3; a piece of
  // 3 laid from 1 past the edge 1 + 2^-23 leaves exactly that, and a hair
  // more or less rounds one way or the other.
  const float edge = 1.0F + 0x1p-23F;
  EXPECT_FALSE(PieceEnd(1, 3, 100, Direction::Forward).carryPast(edge));
  EXPECT_FALSE(PieceEnd(edge, 3, 100, Direction::Backward).carryPast(1));
  for (const float size : {3.0F, std::nextafter(3.0F, 0.0F), std::nextafter(3.0F, 4.0F)}) {
    agreesWithRule(1, size, 100, true);
    agreesWithRule(edge, size, 100, false);
  }
}

TEST(PieceEnd, ZeroAndFaultyEndsAreLeftToTheRule) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float pen, size, stripLength;
    bool forward;
  };
  for (const Case c :
       {Case{200, 200, 100, false}, Case{-1, 1, 100, true}, Case{200, nan, 100, true},
        Case{200, 1, inf, true}, Case{200, 3e38F, 3e38F, true}, Case{200, -3e38F, 3e38F, false}}) {
    EXPECT_FALSE(PieceEnd(c.pen, c.size, c.stripLength, directionOf(c.forward)).stored())
        << c.pen << " " << c.size << " " << c.stripLength;
    // Nor short of an edge however far away.
    const float farEdge = c.forward ? 1e30F : -1e30F;
    EXPECT_TRUE(std::isnan(
        PieceEnd(c.pen, c.size, c.stripLength, directionOf(c.forward)).storedShortOf(farEdge)))
        << c.pen << " " << c.size << " " << c.stripLength;
  }
  // Where the rule faults the estimate settles no side of an edge it could
  // get wrong: a NaN is on no side.
  EXPECT_FALSE(PieceEnd(200, nan, 100, Direction::Forward).above(240));
  EXPECT_FALSE(PieceEnd(200, 1, inf, Direction::Forward).below(200));
  EXPECT_FALSE(PieceEnd(200, nan, 100, Direction::Forward).carryPast(240));
  EXPECT_FALSE(PieceEnd(200, 1, inf, Direction::Backward).carryPast(200));
  EXPECT_FALSE(PieceEnd(200, 200, 100, Direction::Forward).carryPast(400));  // a zero carry
  EXPECT_THROW(store(exactEnd(200, 3e38F, 3e38F, true)), FatalError);
}

}  // namespace
}  // namespace vortell
