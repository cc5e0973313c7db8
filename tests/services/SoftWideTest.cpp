// The software extended type against its definition: a few results known
// by hand on every processor and, where long double is the x87 format, bit
// for bit against the processor for a table of hard cases and millions of
// random operands over the whole exponent range.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "services/SoftWide.h"

namespace vortell {
namespace {

using W = SoftWide;
constexpr W::Significand kTop = W::Significand{1} << 63;
// The largest significand: value(0, kOnes) is 2 - 2^-63, the last number below 2, so one more half
// unit carries into the exponent.
constexpr W::Significand kOnes = ~W::Significand{0};

// One times 2^power with the given significand, positive.
constexpr W value(int power, W::Significand significand = kTop) {
  // The result is significand / 2^63 * 2^power. Nothing checks the power: it must lie in
  // -16382..16383 to give a normal number, since -16383 would already make the exponent field 0,
  // which means zero or subnormal.
  return W::fromFields(false, power + W::kBias, significand);
}

// The fields are compared because operator== cannot serve here: it takes +0 and -0 as equal and a
// not-a-number as unequal to itself.
bool sameBits(W a, W b) {
  return a.negative() == b.negative() && a.biasedExponent() == b.biasedExponent() &&
         a.significand() == b.significand();
}

::testing::AssertionResult bitsEqual(W actual, W expected) {
  if (sameBits(actual, expected)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << std::hex << "got " << actual.negative() << ' ' << actual.biasedExponent() << ' '
         << actual.significand() << ", want " << expected.negative() << ' '
         << expected.biasedExponent() << ' ' << expected.significand();
}

// Evaluated by the compiler, the operations take their portable paths
// (no processor instruction), which must agree with the run-time ones.
static_assert((W(1) / 3).significand() == 0xAAAAAAAAAAAAAAABULL);
// 2/3 is 1.333... * 2^-1, so the exponent field is one below that of 1.
static_assert((W(2) / 3).biasedExponent() == W::kBias - 1);
// The double 0.1 lies slightly above a tenth, so the quotient lies slightly below 100, whose
// significand would be 0xC8 followed by zeros.
static_assert((W(10) / W(0.1)).significand() == 0xC7FFFFFFFFFFFCE0ULL);  // as the x87 unit gives it
// 16777217 is 2^24 + 1, halfway between the singles 16777216 and 16777218; the tie goes to the
// even one.
static_assert(static_cast<float>(W(16777217)) == 16777216.0F);

TEST(SoftWide, KnownResultsOnEveryProcessor) {
  const W one = 1;
  const W ulp = value(-63);      // a unit in the last place of 1
  const W halfUlp = value(-64);  // a tie above 1
  // Exponent field 0 has the same scale as field 1 but no leading bit, so this is 2^-16382 * 2^-63
  // = 2^-16445.
  const W smallest = W::fromFields(false, 0, 1);
  struct Case {
    const char* what;
    W result;
    W expected;
  };
  // The expected values follow from rounding to nearest, ties to even. For example 1 + ulp ends in
  // an odd bit, so adding half a unit rises to 1 + 2 ulp, while 1 + halfUlp falls back to 1.
  // Likewise 2 - 2^-64 lies midway between value(0, kOnes) and 2, and goes to 2.
  const Case cases[] = {
      {"tie to even stays", one + halfUlp, one},
      {"tie to even rises", (one + ulp) + halfUlp, one + ulp + ulp},
      {"just above a tie", one + (halfUlp + value(-120)), one + ulp},
      {"carry into the exponent", value(0, kOnes) + halfUlp, value(1)},
      {"borrow from the exponent", value(1) - value(-63), value(0, kOnes)},
      {"tie below a power of two", value(1) - value(-64), value(1)},
      {"one third", one / 3, value(-2, 0xAAAAAAAAAAAAAAABULL)},
      {"two thirds", W(2) / 3, value(-1, 0xAAAAAAAAAAAAAAABULL)},
      {"x - x is +0", W(5) - W(5), W(0.0)},
      {"-0 + -0 is -0", W(-0.0) + W(-0.0), W(-0.0)},
      {"-0 - +0 is -0", W(-0.0) - W(0.0), W(-0.0)},
      {"subnormal product", value(-16382) * value(-1), W::fromFields(false, 0, kTop >> 1)},
      {"smallest subnormal", value(-16382) * value(-63), smallest},
      {"half the smallest is 0", smallest * W(0.5), W(0.0)},
      {"negative tiny product is -0", (-smallest) * W(0.25), W(-0.0)},
      {"overflow to infinity", value(16383) * 2, W::infinity()},
      {"floor of -2.5", floor(W(-2.5)), W(-3)},
      {"floor of 0.75", floor(W(0.75)), W(0.0)},
      {"floor of -0.25", floor(W(-0.25)), W(-1)},
      {"floor of 12345.999", floor(W(12345.999)), W(12345)},
      {"whole number", W(-9223372036854775807LL - 1), -value(63)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(bitsEqual(c.result, c.expected)) << c.what;
  }
  // These stand outside the table because bitsEqual would also demand one particular sign and
  // significand of a not-a-number, and because comparisons give a bool.
  EXPECT_TRUE((W::infinity() - W::infinity()).isNaN());
  EXPECT_TRUE((W(0.0) * W::infinity()).isNaN());
  EXPECT_FALSE(W::notANumber() == W::notANumber());
  EXPECT_TRUE(W(0.0) == W(-0.0));
  // Both signs of zero must order alike, and among negative numbers the larger magnitude is the
  // smaller value, so comparing the raw fields would not do.
  EXPECT_TRUE(W(-1) < W(-0.0));
  EXPECT_TRUE(W(-2) < W(-1));
}

TEST(SoftWide, NarrowsOnceTiesToEven) {
  struct Case {
    W value;
    float single;
    double dbl;
  };
  const float tiny = std::numeric_limits<float>::denorm_min();
  // In the third case, going through a double would drop the 2^-60 and leave 1 + 2^-24, a tie that
  // then falls to 1.0; rounding directly gives 1 + 2^-23. Near zero the unit is fixed: 2^-150 is
  // half the smallest single and goes to 0, while 2^-149 + 2^-150 is one and a half units and goes
  // to two.
  const Case cases[] = {
      {W(16777217), 16777216.0F, 16777217.0},
      {W(16777219), 16777220.0F, 16777219.0},
      // Just above a single's tie, but on a double's tie that rounds down:
      // one rounding, not two.
      {W(1) + value(-24) + value(-60), 1.0F + 0x1p-23F, 1.0 + 0x1p-24},
      {value(-150), 0.0F, 0x1p-150},
      {value(-150) + value(-200), tiny, 0x1p-150 + 0x1p-200},
      {value(-149) + value(-150), 2 * tiny, 0x1p-149 + 0x1p-150},
      {value(-1075), 0.0F, 0.0},
      {value(-1074) + value(-1075), 0.0F, 0x1p-1073},
      {value(200), std::numeric_limits<float>::infinity(), 0x1p200},
      {-value(2000), -std::numeric_limits<float>::infinity(),
       -std::numeric_limits<double>::infinity()},
  };
  for (const Case& c : cases) {
    // Comparing bits also catches a zero of the wrong sign, which comparing floating-point values
    // would let pass.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(c.value)),
              std::bit_cast<std::uint32_t>(c.single))
        << c.single;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(static_cast<double>(c.value)),
              std::bit_cast<std::uint64_t>(c.dbl))
        << c.dbl;
  }
}

#if defined(__x86_64__) && __LDBL_MANT_DIG__ == 64

// The processor's extended type, the reference.
W fromHardware(long double x) {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;
  std::memcpy(&significand, &x, sizeof significand);
  // In memory the x87 format is eight bytes of significand followed by two bytes of sign and
  // exponent; the rest of the long double is padding and is not read.
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&x) + sizeof significand,
              sizeof signExponent);
  return W::fromFields((signExponent & 0x8000) != 0, signExponent & 0x7FFF, significand);
}
long double toHardware(W w) {
  long double x = 0;
  const std::uint64_t significand = w.significand();
  // The inverse of fromHardware: the sign goes to bit 15, above the 15 exponent bits. Both
  // directions copy the fields unchanged, so a mismatch cannot come from rounding on the way.
  const auto signExponent =
      static_cast<std::uint16_t>((w.negative() ? 0x8000 : 0) | w.biasedExponent());
  std::memcpy(&x, &significand, sizeof significand);
  std::memcpy(reinterpret_cast<char*>(&x) + sizeof significand, &signExponent, sizeof signExponent);
  return x;
}

// A result matches when the bits are the same; a not-a-number from a
// not-a-number operand only needs to be one.
bool matches(W soft, long double hard, bool nanOperand) {
  // Without a not-a-number operand the bits must agree even if the result is one, so infinity -
  // infinity has to give exactly the processor's not-a-number.
  const W reference = fromHardware(hard);
  if (nanOperand) {
    return soft.isNaN() == reference.isNaN() && (soft.isNaN() || sameBits(soft, reference));
  }
  return sameBits(soft, reference);
}

// Counts the failed checks of a whole test but reports just the first five, so that one faulty
// operation does not flood the log with thousands of messages.
struct Mismatches {
  int count = 0;
  void check(bool ok, const char* operation, W a, W b) {
    // A passing check short-circuits and leaves the count alone; the sixth failure and later ones
    // are still counted, but silently.
    if (ok || ++count > 5) {
      return;
    }
    ADD_FAILURE() << operation << std::hex << " of (" << a.negative() << ' ' << a.biasedExponent()
                  << ' ' << a.significand() << ") and (" << b.negative() << ' '
                  << b.biasedExponent() << ' ' << b.significand() << ")";
  }
};

// Runs each operation twice, on the soft operands and on their hardware copies. The conversions
// and floor use a alone, so an operand has to come first in some call to have them checked.
void compareAll(W a, W b, Mismatches& m) {
  const long double x = toHardware(a);
  const long double y = toHardware(b);
  const bool nan = a.isNaN() || b.isNaN();
  m.check(matches(a + b, x + y, nan), "sum", a, b);
  m.check(matches(a - b, x - y, nan), "difference", a, b);
  m.check(matches(a * b, x * y, nan), "product", a, b);
  m.check(matches(a / b, x / y, nan), "quotient", a, b);
  // With a not-a-number on either side, all five comparisons must be false, as they are on the
  // processor.
  m.check((a < b) == (x < y) && (a <= b) == (x <= y) && (a == b) == (x == y) &&
              (a > b) == (x > y) && (a >= b) == (x >= y),
          "comparison", a, b);
  const auto single = static_cast<float>(a);
  const auto hardSingle = static_cast<float>(x);
  // For a not-a-number it is enough that both results are one; their payloads are not compared.
  m.check(std::isnan(single)
              ? std::isnan(hardSingle)
              : std::bit_cast<std::uint32_t>(single) == std::bit_cast<std::uint32_t>(hardSingle),
          "conversion to single", a, a);
  const auto dbl = static_cast<double>(a);
  const auto hardDouble = static_cast<double>(x);
  m.check(std::isnan(dbl)
              ? std::isnan(hardDouble)
              : std::bit_cast<std::uint64_t>(dbl) == std::bit_cast<std::uint64_t>(hardDouble),
          "conversion to double", a, a);
  // A not-a-number is skipped, so the rest can be held to exact bits, including the sign of a zero
  // result.
  m.check(std::isnan(x) || matches(floor(a), std::floor(x), false), "floor", a, a);
}

TEST(SoftWideAgainstTheProcessor, HardCases) {
  const W one = 1;
  const W smallest = W::fromFields(false, 0, 1);
  const W largest = std::numeric_limits<W>::max();
  const W minNormal = std::numeric_limits<W>::min();
  const W inf = W::infinity();
  const W operands[] = {
      W(0.0),
      W(-0.0),
      one,
      -one,
      W(3),
      W(10),
      W(100),
      W(0.1F),
      W(0.1),
      one + value(-63),
      one + value(-64),
      value(0, kOnes),
      value(0, kOnes - 1),
      value(-1, kOnes),
      value(63, kOnes),
      value(64),
      value(-64),
      value(-65),
      value(-16382, kTop | 1),
      value(-2, kTop | 1),  // times the one above: a subnormal just past a tie
      value(0, kTop | 1),
      value(0, 0xAAAAAAAAAAAAAAABULL),
      value(0, 0xC000000000000001ULL),
      value(0, 0x8000000000000003ULL),
      value(1, 0xFFFFFFFF00000001ULL),
      smallest,
      -smallest,
      W::fromFields(false, 0, kTop - 1),  // the largest subnormal
      W::fromFields(false, 0, kTop >> 1),
      W::fromFields(true, 0, 0x5555555555555555ULL),
      minNormal,
      -minNormal,
      largest,
      -largest,
      value(16383, kTop | 1),
      value(8191),
      value(-8191),
      value(-8192, kOnes),
      inf,
      -inf,
      W::notANumber(),
      W(std::numeric_limits<float>::max()),
      W(std::numeric_limits<float>::denorm_min()),
      W(std::numeric_limits<double>::denorm_min()),
      W(std::numeric_limits<double>::max()),
  };
  Mismatches m;
  // Ordered pairs, since difference and quotient depend on the order and compareAll checks the
  // conversions of its first operand only.
  for (const W a : operands) {
    for (const W b : operands) {
      compareAll(a, b, m);
      compareAll(a, -b, m);
      // Neighbours of a tie or a cancellation: one unit apart.
      compareAll(a, b + value(-63) * b, m);
    }
  }
  EXPECT_EQ(m.count, 0);
}

// Operands spread over every exponent, with significands that are random,
// nearly all ones or nearly all zeros, so that ties, carries and long
// cancellations come up often.
class Operands {
 public:
  // The generator's sequence is fixed by the standard and the draws use plain remainders, no
  // library distribution, so a seed gives the same operands on each run and a failure can be
  // repeated.
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  // The range includes both special fields: 0 for subnormals and 32767 for infinities and
  // not-a-numbers.
  W any() { return make(static_cast<int>(random_() % 32768)); }
  // An operand whose exponent lies within 70 of the other's.
  W near(W other) {
    // The remainder is 0..140, hence a spread of -70..70. Two independent exponents are mostly so
    // far apart that a sum just returns the larger operand; within 70, the 64-bit significands
    // overlap or just miss each other. The clamp keeps the result finite.
    const int spread = static_cast<int>(random_() % 141) - 70;
    const int exponent = std::clamp(other.biasedExponent() + spread, 0, W::kMaxBiased - 1);
    return make(exponent);
  }

 private:
  W make(int exponent) {
    const bool negative = (random_() & 1) != 0;
    W::Significand bits = random_();
    // Two draws in four keep the random bits as they are. The shift counts stay below 64, because
    // shifting by the full width is undefined.
    switch (random_() % 4) {
      case 0:
        // Sets the bits from the drawn position upwards: a shift of 60 sets the top four, a shift
        // of 0 sets all.
        bits |= ~W::Significand{0} << (random_() % 64);  // leading ones
        break;
      case 1:
        bits &= ~(~W::Significand{0} >> (random_() % 64));  // trailing zeros
        // After the line above kept the leading bits, this keeps those below the drawn position
        // and the top two. With draws of 10 and 58, bits 54 to 57, 62 and 63 survive.
        bits &= ~(~W::Significand{0} << (random_() % 64)) | kTop | (kTop >> 1);
        break;
      default:
        break;
    }
    // Half of these are infinities. The others get the top two bits set, which makes them quiet
    // not-a-numbers in the x87 format.
    if (exponent == W::kMaxBiased) {
      return (random_() & 1) != 0 ? W::infinity(negative)
                                  : W::fromFields(negative, exponent, bits | kTop | (kTop >> 1));
    }
    // The leading bit has to agree with the exponent field, clear for 0 and set otherwise; the
    // processor treats a nonzero exponent without it as an invalid operand. With field 0 the bits
    // may all be zero, which gives a signed zero.
    bits = exponent == 0 ? bits & ~kTop : bits | kTop;
    return W::fromFields(negative, exponent, bits);
  }

  std::mt19937_64 random_;
};

TEST(SoftWideAgainstTheProcessor, MillionsOfRandomOperands) {
  Operands operands(20261223);
  Mismatches m;
  constexpr int kPairs = 1'500'000;
  // Stops after the first pair with a mismatch. Each round makes two comparisons, one with an
  // unrelated operand and one with a close exponent.
  for (int i = 0; i < kPairs && m.count == 0; ++i) {
    const W a = operands.any();
    compareAll(a, operands.any(), m);
    compareAll(a, operands.near(a), m);
  }
  EXPECT_EQ(m.count, 0);
}

TEST(SoftWideAgainstTheProcessor, ConversionsFromSingleDoubleAndWholeNumbers) {
  std::mt19937_64 random(1223);
  Mismatches m;
  for (int i = 0; i < 1'000'000; ++i) {
    const std::uint64_t bits = random();
    const auto single = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    const auto dbl = std::bit_cast<double>(bits);
    // The shift varies the length of the number, from 64 bits down to a few. A shift of 1 or more
    // leaves it non-negative, so the negated value is checked as well.
    const auto whole = static_cast<std::int64_t>(bits >> (bits % 64));
    const W s(single);
    const W d(dbl);
    // Widening is exact, as a 64-bit significand holds any single, double or 64-bit whole number,
    // so these checks involve no rounding.
    m.check(matches(s, single, std::isnan(single)), "from single", s, s);
    m.check(matches(d, dbl, std::isnan(dbl)), "from double", d, d);
    m.check(matches(W(whole), static_cast<long double>(whole), false), "from whole", W(whole),
            W(whole));
    m.check(matches(W(-whole), static_cast<long double>(-whole), false), "from whole", W(-whole),
            W(-whole));
  }
  EXPECT_EQ(m.count, 0);
}

#endif

}  // namespace
}  // namespace vortell
