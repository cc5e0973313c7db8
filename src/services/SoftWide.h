// SoftWide is the x87 extended format (a sign, a 15-bit exponent and a
// 64-bit significand with its leading bit written out) computed with integer
// operations only, for the processors and compilers whose long double is
// some other type. Every operation gives the result the x87 unit gives with
// 64-bit precision and rounding to nearest, ties to even: sums, differences,
// products and quotients are rounded once from the exact result; overflow
// gives an infinity of the result's sign, results below the normal range
// become subnormal (rounded at 2^-16445) or zero, exact zero sums are +0
// (-0 only from -0 + -0), and invalid operations (inf - inf, 0 * inf,
// 0 / 0, inf / inf) give a not-a-number. Conversions from float, double and
// whole numbers up to 64 bits are exact; conversions to float and double
// round once, ties to even, with the target's subnormals and infinities.
// Comparisons order -0 and +0 as equal and are false for a not-a-number.
//
// The value is held as the x87 unit stores it in memory: the significand,
// then the sign and the biased exponent.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>

#include "services/BitCast.h"
#include "services/WordArithmetic.h"

namespace vortell {

class SoftWide {
 public:
  using Significand = std::uint64_t;

  static constexpr int kBias = 16383;
  static constexpr int kMaxBiased = 0x7FFF;  // infinities and not-a-numbers

  constexpr SoftWide() = default;
  // NOLINTBEGIN(google-explicit-constructor,hicpp-explicit-conversions)
  constexpr SoftWide(int value) : SoftWide(fromWhole(value)) {}
  constexpr SoftWide(long value) : SoftWide(fromWhole(value)) {}
  constexpr SoftWide(long long value) : SoftWide(fromWhole(value)) {}
  constexpr SoftWide(unsigned value) : SoftWide(fromUnsigned(false, value)) {}
  constexpr SoftWide(unsigned long value) : SoftWide(fromUnsigned(false, value)) {}
  constexpr SoftWide(unsigned long long value) : SoftWide(fromUnsigned(false, value)) {}
  constexpr SoftWide(float value) : SoftWide(fromBinary<std::uint32_t, 23, 8>(value)) {}
  constexpr SoftWide(double value) : SoftWide(fromBinary<std::uint64_t, 52, 11>(value)) {}
  // NOLINTEND(google-explicit-constructor,hicpp-explicit-conversions)

  // The value with the given fields, exactly as the x87 unit stores them.
  // REQUIRES: biasedExponent <= kMaxBiased.
  static constexpr SoftWide fromFields(bool negative, int biasedExponent, Significand significand) {
    SoftWide w;
    w.significand_ = significand;
    w.signExponent_ = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biasedExponent);
    return w;
  }
  static constexpr SoftWide infinity(bool negative = false) {
    return fromFields(negative, kMaxBiased, kTopBit);
  }
  // The x87 unit's default not-a-number ("indefinite").
  static constexpr SoftWide notANumber() {
    return fromFields(true, kMaxBiased, kTopBit | (kTopBit >> 1));
  }

  constexpr bool negative() const { return (signExponent_ & 0x8000) != 0; }
  constexpr int biasedExponent() const { return signExponent_ & 0x7FFF; }
  constexpr Significand significand() const { return significand_; }

  constexpr bool isNaN() const {
    return biasedExponent() == kMaxBiased && (significand_ << 1) != 0;
  }
  constexpr bool isInf() const {
    return biasedExponent() == kMaxBiased && (significand_ << 1) == 0;
  }
  constexpr bool isZero() const { return significand_ == 0 && biasedExponent() == 0; }

  explicit constexpr operator float() const { return toBinary<float, std::uint32_t, 23, 8>(); }
  explicit constexpr operator double() const { return toBinary<double, std::uint64_t, 52, 11>(); }

  constexpr SoftWide operator-() const {
    SoftWide w = *this;
    w.signExponent_ ^= 0x8000;
    return w;
  }
  constexpr SoftWide operator+() const { return *this; }

  friend constexpr SoftWide operator+(SoftWide a, SoftWide b) { return add(a, b, false); }
  friend constexpr SoftWide operator-(SoftWide a, SoftWide b) { return add(a, b, true); }
  friend constexpr SoftWide operator*(SoftWide a, SoftWide b) { return multiply(a, b); }
  friend constexpr SoftWide operator/(SoftWide a, SoftWide b) { return quotient(a, b); }
  constexpr SoftWide& operator+=(SoftWide b) { return *this = *this + b; }
  constexpr SoftWide& operator-=(SoftWide b) { return *this = *this - b; }
  constexpr SoftWide& operator*=(SoftWide b) { return *this = *this * b; }
  constexpr SoftWide& operator/=(SoftWide b) { return *this = *this / b; }

  friend constexpr bool operator==(SoftWide a, SoftWide b) { return order(a, b) == Order::Equal; }
  friend constexpr bool operator<(SoftWide a, SoftWide b) { return order(a, b) == Order::Less; }
  friend constexpr bool operator>(SoftWide a, SoftWide b) { return order(b, a) == Order::Less; }
  friend constexpr bool operator<=(SoftWide a, SoftWide b) {
    const Order o = order(a, b);
    return o == Order::Less || o == Order::Equal;
  }
  friend constexpr bool operator>=(SoftWide a, SoftWide b) { return b <= a; }

  // The magnitude, and the largest whole number not above the value (exact).
  friend constexpr SoftWide fabs(SoftWide a) {
    a.signExponent_ &= 0x7FFF;
    return a;
  }
  friend constexpr SoftWide floor(SoftWide a) { return roundDown(a); }
  friend constexpr bool isnan(SoftWide a) { return a.isNaN(); }
  friend constexpr bool isinf(SoftWide a) { return a.isInf(); }

 private:
  // GCC and Clang give a 128-bit integer on every 64-bit target and in
  // WebAssembly.
  __extension__ typedef unsigned __int128 Wider;  // NOLINT(modernize-use-using)
  static constexpr Significand kTopBit = Significand{1} << 63;
  // The exponent of a significand's last bit at the smallest biased exponent.
  static constexpr int kLowestUnit = 1 - kBias - 63;

  enum class Order : std::uint8_t { Less, Equal, Greater, Unordered };

  // A finite value taken apart: magnitude = bits * 2^unit (bits may be 0).
  struct Parts {
    bool negative;
    int unit;
    Significand bits;
  };
  constexpr Parts parts() const {
    const int e = biasedExponent();
    return {negative(), (e == 0 ? 1 : e) - kBias - 63, significand_};
  }

  static constexpr int leadingZeros(Wider v) {
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high != 0 ? std::countl_zero(high)
                     : 64 + std::countl_zero(static_cast<std::uint64_t>(v));
  }

  // Rounds magnitude * 2^unit, plus a nonzero amount below its last bit when
  // sticky, to the format: ties to even, subnormal below the normal range,
  // infinity above it.
  static constexpr SoftWide round(bool negative, int unit, Wider magnitude, bool sticky) {
    if (magnitude == 0) {
      return fromFields(negative, 0, 0);
    }
    const int shiftUp = leadingZeros(magnitude);
    magnitude <<= shiftUp;
    unit -= shiftUp;
    // The leading bit now sits at bit 127; a normal result keeps bits 127..64.
    int biased = unit + 127 + kBias;
    if (biased <= 0) {
      const int shiftDown = 1 - biased;  // to the subnormal's last-bit position
      if (shiftDown >= 128) {
        sticky = true;
        magnitude = 0;
      } else {
        sticky = sticky || (magnitude << (128 - shiftDown)) != 0;
        magnitude >>= shiftDown;
      }
      biased = 0;
    }
    auto kept = static_cast<Significand>(magnitude >> 64);
    const auto rest = static_cast<std::uint64_t>(magnitude);
    const bool above = rest > kTopBit || (rest == kTopBit && sticky);
    if (above || (rest == kTopBit && (kept & 1) != 0)) {
      ++kept;
      if (kept == 0) {  // carried out of the significand
        kept = kTopBit;
        ++biased;
      } else if (biased == 0 && kept == kTopBit) {
        biased = 1;  // rounded up from subnormal to the smallest normal
      }
    }
    if (biased >= kMaxBiased) {
      return infinity(negative);
    }
    return fromFields(negative, biased, kept);
  }

  static constexpr SoftWide fromUnsigned(bool negative, std::uint64_t magnitude) {
    if (magnitude == 0) {
      return fromFields(negative, 0, 0);
    }
    const int shift = std::countl_zero(magnitude);
    return fromFields(negative, kBias + 63 - shift, magnitude << shift);
  }
  template <class T>
  static constexpr SoftWide fromWhole(T value) {
    const bool negative = value < 0;
    const auto magnitude = static_cast<std::uint64_t>(value);
    return fromUnsigned(negative, negative ? ~magnitude + 1 : magnitude);
  }
  // A float or double: its fraction bits and exponent field widths.
  template <class Bits, int kFraction, int kExponent, class Binary>
  static constexpr SoftWide fromBinary(Binary value) {
    const auto bits = bitCast<Bits>(value);
    const bool negative = (bits >> (kFraction + kExponent)) != 0;
    const int field = static_cast<int>((bits >> kFraction) & ((Bits{1} << kExponent) - 1));
    const Bits fraction = bits & ((Bits{1} << kFraction) - 1);
    const int binaryBias = (1 << (kExponent - 1)) - 1;
    if (field == (1 << kExponent) - 1) {
      return fraction == 0 ? infinity(negative)
                           : fromFields(negative, kMaxBiased,
                                        kTopBit | (kTopBit >> 1) |
                                            (Significand{fraction} << (63 - kFraction)));
    }
    if (field == 0 && fraction == 0) {
      return fromFields(negative, 0, 0);
    }
    if (field != 0) {
      // Normal: the leading bit written out, the exponent rebiased.
      return fromFields(negative, field - binaryBias + kBias,
                        kTopBit | (Significand{fraction} << (63 - kFraction)));
    }
    const int shift = std::countl_zero(Significand{fraction});
    return fromFields(negative, 1 - binaryBias - kFraction + 63 - shift + kBias,
                      Significand{fraction} << shift);
  }

  // Rounds to a float or double once, ties to even.
  template <class Binary, class Bits, int kFraction, int kExponent>
  constexpr Binary toBinary() const {
    const int binaryBias = (1 << (kExponent - 1)) - 1;
    const int maxField = (1 << kExponent) - 1;
    const Bits sign = negative() ? Bits{1} << (kFraction + kExponent) : 0;
    if (biasedExponent() == kMaxBiased) {
      const Bits payload = isNaN() ? (Bits{1} << (kFraction - 1)) |
                                         static_cast<Bits>((significand_ << 2) >> (65 - kFraction))
                                   : 0;
      return bitCast<Binary>(sign | (Bits{maxField} << kFraction) | payload);
    }
    if (significand_ == 0) {
      return bitCast<Binary>(sign);
    }
    if (const int leading = biasedExponent() - kBias;
        leading >= 1 - binaryBias && leading <= binaryBias) {
      // A normal result: round the significand at its (kFraction + 1)th bit.
      constexpr int kDrop = 63 - kFraction;
      Significand kept = significand_ >> kDrop;
      const Significand rest = significand_ & ((Significand{1} << kDrop) - 1);
      constexpr Significand kHalf = Significand{1} << (kDrop - 1);
      if (rest > kHalf || (rest == kHalf && (kept & 1) != 0)) {
        ++kept;
      }
      int field = leading + binaryBias;
      if (kept >> (kFraction + 1) != 0) {
        kept >>= 1;
        ++field;
      }
      if (field >= maxField) {
        return bitCast<Binary>(sign | (Bits{maxField} << kFraction));
      }
      return bitCast<Binary>(sign | (static_cast<Bits>(field) << kFraction) |
                             (static_cast<Bits>(kept) & ((Bits{1} << kFraction) - 1)));
    }
    const Parts p = parts();
    const int top = 63 - std::countl_zero(p.bits);  // position of the leading bit
    // The target's last bit, as a power of two: normal or subnormal.
    const int leading = p.unit + top;
    const int lastUnit = std::max(leading, 1 - binaryBias) - kFraction;
    const int drop = lastUnit - p.unit;
    Significand kept = p.bits;
    if (drop > 64) {
      kept = 0;  // below half the smallest subnormal
    } else if (drop > 0) {
      const Significand rest = drop == 64 ? p.bits : p.bits & ((Significand{1} << drop) - 1);
      kept = drop == 64 ? 0 : p.bits >> drop;
      const Significand half = Significand{1} << (drop - 1);
      if (rest > half || (rest == half && (kept & 1) != 0)) {
        ++kept;
      }
    } else {
      kept <<= -drop;
    }
    // kept * 2^lastUnit, kept < 2^(kFraction + 2).
    int field = lastUnit + kFraction + binaryBias;
    if (kept >> (kFraction + 1) != 0) {
      kept >>= 1;
      ++field;
    }
    if (kept >> kFraction == 0) {
      field = 0;  // subnormal
    }
    if (field >= maxField) {
      return bitCast<Binary>(sign | (Bits{maxField} << kFraction));
    }
    return bitCast<Binary>(sign | (static_cast<Bits>(field) << kFraction) |
                           (static_cast<Bits>(kept) & ((Bits{1} << kFraction) - 1)));
  }

  // The not-a-number an operation on a not-a-number gives: the operand with
  // the larger significand, made quiet.
  static constexpr SoftWide propagate(SoftWide a, SoftWide b) {
    SoftWide n = a.isNaN() && (!b.isNaN() || a.significand_ >= b.significand_) ? a : b;
    n.significand_ |= kTopBit >> 1;
    return n;
  }

  // Rounds kept + fraction / 2^64 (+ a nonzero amount below when sticky)
  // to a normal result of the given biased exponent. REQUIRES: kept has
  // its leading bit set and biased >= 1.
  static constexpr SoftWide roundNormal(bool negative, int biased, Significand kept,
                                        std::uint64_t fraction, bool sticky) {
    if (fraction > kTopBit || (fraction == kTopBit && (sticky || (kept & 1) != 0))) {
      ++kept;
      if (kept == 0) {
        kept = kTopBit;
        ++biased;
      }
    }
    return biased >= kMaxBiased ? infinity(negative) : fromFields(negative, biased, kept);
  }

  // The sum of two normal numbers whose exponents lie at most 63 apart or
  // far apart, in 64-bit words; false where the general path must decide
  // (a result below the normal range, or exponents 64 or 65 apart).
  [[gnu::always_inline]] static constexpr bool addNormal(SoftWide a, SoftWide b, SoftWide& result) {
    int ex = a.biasedExponent();
    int ey = b.biasedExponent();
    Significand x = a.significand_;
    Significand y = b.significand_;
    bool negative = a.negative();
    if (ey > ex || (ey == ex && y > x)) {
      negative = b.negative();
      std::swap(ex, ey);
      std::swap(x, y);
    }
    const int distance = ex - ey;
    if (distance >= 66) {
      // Less than a quarter of a unit in the last place: the larger stays.
      result = fromFields(negative, ex, x);
      return true;
    }
    if (distance >= 64 || (distance == 1 && a.negative() != b.negative())) {
      return false;  // the bits below, or a long cancellation, need more words
    }
    const Significand shifted = distance == 0 ? y : y >> distance;
    const std::uint64_t lost = distance == 0 ? 0 : y << (64 - distance);
    if (a.negative() == b.negative()) {
      const Significand sum = x + shifted;
      if (sum >= x) {
        result = roundNormal(negative, ex, sum, lost, false);
      } else {  // carried out: one place higher (lost's last bit is 0 here)
        result = roundNormal(negative, ex + 1, (sum >> 1) | kTopBit,
                             ((sum & 1) << 63) | (lost >> 1), false);
      }
      return true;
    }
    // x - (shifted + lost / 2^64), exact in two words.
    Significand high = x - shifted - (lost != 0 ? 1 : 0);
    std::uint64_t low = lost == 0 ? 0 : ~lost + 1;
    if (high == 0 && low == 0) {
      result = fromFields(false, 0, 0);
      return true;
    }
    int shift = 0;
    if (distance == 0) {
      shift = std::countl_zero(high);  // exact: low is 0
    } else if ((high & kTopBit) == 0) {
      shift = 1;  // two or more places apart, the larger loses at most one
    }
    if (ex - shift < 1) {
      return false;
    }
    if (shift != 0) {
      high = (high << shift) | (shift == 1 ? low >> 63 : 0);
      low <<= shift;
    }
    result = roundNormal(negative, ex - shift, high, low, false);
    return true;
  }

  static constexpr SoftWide add(SoftWide a, SoftWide b, bool subtract) {
    if (subtract) {
      b = -b;
    }
    if (static_cast<unsigned>(a.biasedExponent() - 1) < kMaxBiased - 1 &&
        static_cast<unsigned>(b.biasedExponent() - 1) < kMaxBiased - 1) {
      if (SoftWide result; addNormal(a, b, result)) {
        return result;
      }
    }
    return addInGeneral(a, b);
  }

  // Every sum, with zeros, infinities, not-a-numbers and subnormals.
  [[gnu::noinline]] static constexpr SoftWide addInGeneral(SoftWide a, SoftWide b) {
    if (a.biasedExponent() == kMaxBiased || b.biasedExponent() == kMaxBiased) {
      if (a.isNaN() || b.isNaN()) {
        return propagate(a, b);
      }
      if (a.isInf() && b.isInf() && a.negative() != b.negative()) {
        return notANumber();
      }
      return a.isInf() ? a : b;
    }
    if (b.significand_ == 0) {
      return a.significand_ == 0 ? fromFields(a.negative() && b.negative(), 0, 0) : a;
    }
    if (a.significand_ == 0) {
      return b;
    }
    Parts x = a.parts();
    Parts y = b.parts();
    if (x.unit < y.unit || (x.unit == y.unit && x.bits < y.bits)) {
      const Parts t = x;
      x = y;
      y = t;
    }
    // The larger magnitude's bits at 126..63, a bit of headroom for a carry.
    const Wider big = Wider{x.bits} << 63;
    const int distance = x.unit - y.unit;
    Wider small = 0;
    bool sticky = false;
    if (distance <= 63) {
      small = (Wider{y.bits} << 63) >> distance;
    } else if (distance < 127) {
      const Wider shifted = Wider{y.bits} << 63;
      small = shifted >> distance;
      sticky = (shifted << (128 - distance)) != 0;
    } else {
      sticky = true;
    }
    if (x.negative == y.negative) {
      return round(x.negative, x.unit - 63, big + small, sticky);
    }
    Wider difference = big - small;
    if (sticky) {
      // The amount below the kept bits is taken from the difference: borrow
      // one and keep the rest as the sticky remainder.
      difference -= 1;
    }
    if (difference == 0) {
      return fromFields(false, 0, 0);
    }
    return round(x.negative, x.unit - 63, difference, sticky);
  }

  // The full product of two significands: one multiply instruction where
  // the processor has a 64-by-64-bit one, 32-bit halves elsewhere (where the
  // 128-bit type calls a library routine).
  static constexpr words::TwoWords productOf(Significand x, Significand y) {
#if defined(__x86_64__) || defined(__aarch64__)
    const Wider product = Wider{x} * y;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    return words::product(x, y);
#endif
  }

  static constexpr SoftWide multiply(SoftWide a, SoftWide b) {
    const bool negative = a.negative() != b.negative();
    if (static_cast<unsigned>(a.biasedExponent() - 1) < kMaxBiased - 1 &&
        static_cast<unsigned>(b.biasedExponent() - 1) < kMaxBiased - 1) {
      // Two normal significands: the product's leading bit is bit 127 or 126.
      auto [high, low] = productOf(a.significand_, b.significand_);
      int biased = a.biasedExponent() + b.biasedExponent() - kBias + 1;
      if ((high & kTopBit) == 0) {
        high = (high << 1) | (low >> 63);
        low <<= 1;
        --biased;
      }
      if (biased >= 1) {
        return roundNormal(negative, biased, high, low, false);
      }
    }
    return multiplyInGeneral(a, b);
  }

  // Every product, with zeros, infinities, not-a-numbers and subnormals.
  [[gnu::noinline]] static constexpr SoftWide multiplyInGeneral(SoftWide a, SoftWide b) {
    const bool negative = a.negative() != b.negative();
    if (a.biasedExponent() == kMaxBiased || b.biasedExponent() == kMaxBiased) {
      if (a.isNaN() || b.isNaN()) {
        return propagate(a, b);
      }
      if (a.isZero() || b.isZero()) {
        return notANumber();
      }
      return infinity(negative);
    }
    if (a.significand_ == 0 || b.significand_ == 0) {
      return fromFields(negative, 0, 0);
    }
    const Parts x = a.parts();
    const Parts y = b.parts();
    const words::TwoWords product = productOf(x.bits, y.bits);
    return round(negative, x.unit + y.unit, (Wider{product.high} << 64) | product.low, false);
  }

  // q and r of dividend / divisor. REQUIRES: divisor has its leading bit
  // set, and the quotient fits 64 bits.
  static constexpr void divideWords(Wider dividend, Significand divisor, Significand& q,
                                    Significand& r) {
#if defined(__x86_64__)
    if (!std::is_constant_evaluated()) {
      // One 128-by-64-bit division instruction (the library's general
      // 128-bit division takes two and a call).
      auto low = static_cast<std::uint64_t>(dividend);
      auto high = static_cast<std::uint64_t>(dividend >> 64);
      asm("divq %[divisor]" : "+a"(low), "+d"(high) : [divisor] "rm"(divisor) : "cc");
      q = low;
      r = high;
      return;
    }
#endif
    const words::Division division = words::divide(static_cast<std::uint64_t>(dividend >> 64),
                                                   static_cast<std::uint64_t>(dividend), divisor);
    q = division.quotient;
    r = division.remainder;
  }

  static constexpr SoftWide quotient(SoftWide a, SoftWide b) {
    const bool negative = a.negative() != b.negative();
    if (static_cast<unsigned>(a.biasedExponent() - 1) < kMaxBiased - 1 &&
        static_cast<unsigned>(b.biasedExponent() - 1) < kMaxBiased - 1) {
      const Significand x = a.significand_;
      const Significand y = b.significand_;
      // The dividend shifted up so that the quotient lies in [2^63, 2^64).
      const int up = x >= y ? 63 : 64;
      const int biased = a.biasedExponent() - b.biasedExponent() - up + 63 + kBias;
      if (biased >= 1) {
        Significand q = 0;
        Significand r = 0;
        divideWords(Wider{x} << up, y, q, r);
        // The next bit and whether anything follows, from twice the remainder.
        const Wider twice = Wider{r} << 1;
        const bool next = twice >= y;
        const Wider after = next ? twice - y : twice;
        return roundNormal(negative, biased, q, next ? kTopBit : 0, after != 0);
      }
    }
    return quotientInGeneral(a, b);
  }

  // Every quotient, with zeros, infinities, not-a-numbers and subnormals.
  [[gnu::noinline]] static constexpr SoftWide quotientInGeneral(SoftWide a, SoftWide b) {
    const bool negative = a.negative() != b.negative();
    if (a.biasedExponent() == kMaxBiased || b.biasedExponent() == kMaxBiased) {
      if (a.isNaN() || b.isNaN()) {
        return propagate(a, b);
      }
      if (a.isInf()) {
        return b.isInf() ? notANumber() : infinity(negative);
      }
      return fromFields(negative, 0, 0);  // finite over infinite
    }
    if (b.significand_ == 0) {
      return a.significand_ == 0 ? notANumber() : infinity(negative);
    }
    if (a.significand_ == 0) {
      return fromFields(negative, 0, 0);
    }
    Parts x = a.parts();
    Parts y = b.parts();
    // Both significands with their leading bit at 63 (subnormals shifted up).
    const int xShift = std::countl_zero(x.bits);
    const int yShift = std::countl_zero(y.bits);
    x.bits <<= xShift;
    y.bits <<= yShift;
    // The quotient of the significands as 64 bits: the dividend is shifted
    // up by 63 or 64 places so that it lies in [2^63, 2^64).
    const int up = x.bits >= y.bits ? 63 : 64;
    const int unit = (x.unit - xShift) - (y.unit - yShift) - up;
    const Wider dividend = Wider{x.bits} << up;
    Significand q = 0;
    Significand r = 0;
    divideWords(dividend, y.bits, q, r);
    // The next bit and what follows it, from twice the remainder.
    const Wider twice = Wider{r} << 1;
    const bool next = twice >= y.bits;
    const Wider after = next ? twice - y.bits : twice;
    return round(negative, unit - 64, (Wider{q} << 64) | (next ? Wider{kTopBit} : 0), after != 0);
  }

  static constexpr Order order(SoftWide a, SoftWide b) {
    if (a.isNaN() || b.isNaN()) {
      return Order::Unordered;
    }
    // Magnitudes order as their fields do; zeros of both signs are equal.
    const Wider ma = (Wider{static_cast<std::uint64_t>(a.biasedExponent())} << 64) | a.significand_;
    const Wider mb = (Wider{static_cast<std::uint64_t>(b.biasedExponent())} << 64) | b.significand_;
    if (ma == 0 && mb == 0) {
      return Order::Equal;
    }
    const bool na = a.negative();
    const bool nb = b.negative();
    if (na != nb) {
      return na ? Order::Less : Order::Greater;
    }
    if (ma == mb) {
      return Order::Equal;
    }
    return (ma < mb) != na ? Order::Less : Order::Greater;
  }

  static constexpr SoftWide roundDown(SoftWide a) {
    if (a.biasedExponent() == kMaxBiased || a.significand_ == 0) {
      return a;
    }
    const Parts p = a.parts();
    if (p.unit >= 0) {
      return a;  // already whole
    }
    const int fractionBits = -p.unit;
    const Significand fraction =
        fractionBits >= 64 ? p.bits : p.bits & ((Significand{1} << fractionBits) - 1);
    if (fraction == 0) {
      return a;
    }
    if (fractionBits >= 64) {
      return p.negative ? SoftWide(-1) : fromFields(false, 0, 0);
    }
    const Significand whole = p.bits - fraction;
    if (!p.negative) {
      return whole == 0 ? fromFields(false, 0, 0) : round(false, p.unit, whole, false);
    }
    return round(true, p.unit, Wider{whole} + (Wider{1} << fractionBits), false);
  }

  Significand significand_ = 0;
  std::uint16_t signExponent_ = 0;
};

}  // namespace vortell

// The format's limits, as the standard library states them for long double
// where that is the x87 format.
template <>
class std::numeric_limits<vortell::SoftWide> {
  using W = vortell::SoftWide;
  static constexpr W::Significand kAllOnes = ~W::Significand{0};
  static constexpr W::Significand kTop = W::Significand{1} << 63;

 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr int digits = 64;
  static constexpr int radix = 2;
  static constexpr int min_exponent = -16381;
  static constexpr int max_exponent = 16384;
  static constexpr float_round_style round_style = round_to_nearest;
  static constexpr W min() noexcept { return W::fromFields(false, 1, kTop); }
  static constexpr W max() noexcept { return W::fromFields(false, W::kMaxBiased - 1, kAllOnes); }
  static constexpr W lowest() noexcept { return -max(); }
  static constexpr W denorm_min() noexcept { return W::fromFields(false, 0, 1); }
  static constexpr W epsilon() noexcept { return W::fromFields(false, W::kBias - 63, kTop); }
  static constexpr W infinity() noexcept { return W::infinity(); }
  static constexpr W quiet_NaN() noexcept {
    return W::fromFields(false, W::kMaxBiased, kTop | (kTop >> 1));
  }
};
