#include "services/NumberText.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "services/BigWhole.h"
#include "services/BitCast.h"
#include "services/ExactDigits.h"
#include "services/FatalError.h"

namespace vortell {
namespace {

// ---------------------------------------------------------------------------
// Number to text

constexpr int kConvertedDigits = 16;  // digits of the first, exact conversion
constexpr int kShownDigits = 7;       // significant digits ever written
constexpr int kPlainLimit = 7;        // digits allowed before or after the point

// A magnitude as the integer digits[0..count) times ten to the power exponent.
struct Digits {
  std::array<char, kConvertedDigits> digits{};
  int count = 0;
  int exponent = 0;

  void dropTrailingZeros() {
    while (count > 1 && digits[count - 1] == '0') {
      --count;
      ++exponent;
    }
  }
};

// The magnitude of a nonzero finite value to 16 significant digits, rounded
// from its exact decimal value to the nearest, ties to even.
Digits sixteenDigits(float value) {
  const ExactDigits exact = exactDigits(value);
  Digits d;
  const int kept = std::min(exact.count, kConvertedDigits);
  for (int i = 0; i < kConvertedDigits; ++i) {
    d.digits[i] = i < kept ? exact.digits[i] : '0';
  }
  d.count = kConvertedDigits;
  d.exponent = exact.exponent + exact.count - kConvertedDigits;
  if (exact.count <= kConvertedDigits) {
    return d;
  }
  const char first = exact.digits[kConvertedDigits];
  bool beyondHalf = first > '5';
  if (first == '5') {
    for (int i = kConvertedDigits + 1; i < exact.count && !beyondHalf; ++i) {
      beyondHalf = exact.digits[i] != '0';
    }
  }
  const bool tieToOdd =
      first == '5' && !beyondHalf && (d.digits[kConvertedDigits - 1] - '0') % 2 != 0;
  if (!beyondHalf && !tieToOdd) {
    return d;
  }
  int i = kConvertedDigits - 1;
  while (i >= 0 && d.digits[i] == '9') {
    d.digits[i--] = '0';
  }
  if (i < 0) {
    d.digits[0] = '1';  // 9999999999999999 and up: 1000000000000000, one place higher
    ++d.exponent;
  } else {
    ++d.digits[i];
  }
  return d;
}

// Keeps seven significant digits, half up in magnitude, deciding on the
// eighth digit of the 16-digit string alone.
void roundToShown(Digits& d) {
  if (d.count <= kShownDigits) {
    return;
  }
  const bool roundUp = d.digits[kShownDigits] >= '5';
  d.exponent += d.count - kShownDigits;
  d.count = kShownDigits;
  if (!roundUp) {
    return;
  }
  while (d.count > 0 && d.digits[d.count - 1] == '9') {
    --d.count;
    ++d.exponent;
  }
  if (d.count == 0) {
    d.digits[0] = '1';
    d.count = 1;
  } else {
    ++d.digits[d.count - 1];
  }
}

void appendPlain(NumberString& out, const Digits& d) {
  const int before = d.count + d.exponent;  // digits before the point
  if (before <= 0) {
    out.push_back('.');
    for (int i = 0; i < -before; ++i) {
      out.push_back('0');
    }
    for (int i = 0; i < d.count; ++i) {
      out.push_back(d.digits[i]);
    }
  } else if (before < d.count) {
    for (int i = 0; i < d.count; ++i) {
      if (i == before) {
        out.push_back('.');
      }
      out.push_back(d.digits[i]);
    }
  } else {
    for (int i = 0; i < d.count; ++i) {
      out.push_back(d.digits[i]);
    }
    for (int i = 0; i < d.exponent; ++i) {
      out.push_back('0');
    }
  }
}

void appendExponent(NumberString& out, const Digits& d) {
  out.push_back(d.digits[0]);
  if (d.count > 1) {
    out.push_back('.');
    for (int i = 1; i < d.count; ++i) {
      out.push_back(d.digits[i]);
    }
  }
  const int power = d.exponent + d.count - 1;
  out.push_back('E');
  out.push_back(power >= 0 ? '+' : '-');
  const int magnitude = std::abs(power);
  if (magnitude >= 100) {
    out.push_back(static_cast<char>('0' + magnitude / 100));
  }
  out.push_back(static_cast<char>('0' + magnitude / 10 % 10));
  out.push_back(static_cast<char>('0' + magnitude % 10));
}

// ---------------------------------------------------------------------------
// Text to number

constexpr int kMaxMantissaDigits = 19;
constexpr int kMaxExponentDigits = 32767;  // exponent digits beyond this read as it
constexpr std::int64_t kWholeLimit = std::int64_t{1} << 32;  // saturation of the whole reading

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
// Inside a decimal number a carriage return is ignored as well.
bool isIgnored(char c) { return isBlank(c) || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A cursor over the text that looks past the characters a decimal number
// ignores; a character counts as part of the number only once taken.
class Cursor {
 public:
  Cursor(std::string_view text, std::size_t position) : text_(text), position_(position) {}

  std::size_t position() const { return position_; }

  // The next character that is not ignored, or 0 at the end of the text.
  char peek() {
    look_ = position_;
    while (look_ < text_.size() && isIgnored(text_[look_])) {
      ++look_;
    }
    return look_ < text_.size() ? text_[look_] : '\0';
  }
  // Takes the character that peek returned.
  void take() { position_ = look_ + 1; }

  // The raw character at the position, or -1 at the end; radix numbers allow
  // nothing between their characters.
  int raw() const {
    return position_ < text_.size() ? static_cast<unsigned char>(text_[position_]) : -1;
  }
  void step() { ++position_; }

 private:
  std::string_view text_;
  std::size_t position_;
  std::size_t look_ = 0;
};

// What the suffix checks need to know about the number before the suffix.
struct Written {
  bool nothing = true;      // not even a sign was written
  bool plainWhole = false;  // optional sign and digits only
  std::int64_t whole = 0;   // the whole-number reading, saturated
  bool exponentPart = false;
  int digitsAfterPoint = 0;
  int digitsBeforePoint = 0;  // significant ones
};

bool inRange(std::int64_t v, std::int64_t low, std::int64_t high) { return v >= low && v <= high; }

// Reads an optional type suffix and checks that it suits the number.
void readSuffix(Cursor& cursor, const Written& w) {
  const char c = cursor.peek();
  bool suits = true;
  switch (c) {
    case '!':
    case '#':
      break;
    case '%':
      suits = w.nothing || (w.plainWhole && inRange(w.whole, INT16_MIN, INT16_MAX));
      break;
    case '&':
      suits = w.nothing || (w.plainWhole && inRange(w.whole, INT32_MIN, INT32_MAX));
      break;
    case '@':
      suits = !w.exponentPart && w.digitsAfterPoint <= 4 && w.digitsBeforePoint <= 15;
      break;
    default:
      return;
  }
  if (!suits) {
    throw FatalError(ErrorCode::TypeMismatch);
  }
  cursor.take();
}

int radixDigit(int c, int radix) {
  int digit = radix;
  if (c >= '0' && c <= '9') {
    digit = c - '0';
  } else if (c >= 'A' && c <= 'F') {
    digit = c - 'A' + 10;
  } else if (c >= 'a' && c <= 'f') {
    digit = c - 'a' + 10;
  }
  return digit < radix ? digit : -1;
}

// "&H..." hexadecimal, "&O..." or "&..." octal. Reading stops before a digit
// that would carry the value past 32 bits, so such a digit is left unread.
double scanRadix(Cursor& cursor, Written& w) {
  cursor.step();  // the '&'
  int radix = 8;
  const int marker = cursor.raw();
  if (marker == 'H' || marker == 'h') {
    radix = 16;
    cursor.step();
  } else if (marker == 'O' || marker == 'o') {
    cursor.step();
  }
  bool negative = false;
  if (cursor.raw() == '+' || cursor.raw() == '-') {
    negative = cursor.raw() == '-';
    cursor.step();
  }
  std::uint64_t accumulated = 0;
  for (int digit = radixDigit(cursor.raw(), radix); digit >= 0;
       digit = radixDigit(cursor.raw(), radix)) {
    const std::uint64_t grown = accumulated * static_cast<unsigned>(radix) + digit;
    if (grown > UINT32_MAX) {
      break;
    }
    accumulated = grown;
    cursor.step();
  }
  std::int64_t whole = accumulated <= UINT16_MAX
                           ? static_cast<std::int16_t>(accumulated)
                           : static_cast<std::int32_t>(static_cast<std::uint32_t>(accumulated));
  if (negative) {
    whole = -whole;
  }
  w.nothing = false;
  w.plainWhole = true;
  w.whole = whole;
  return static_cast<double>(whole);
}

// The mantissa's significant digits, at most 19, and the power of ten of
// the last of them.
struct DecimalText {
  std::array<char, kMaxMantissaDigits> text{};
  int count = 0;  // significant digits held
  int shift = 0;  // power of ten of the last held digit, from the point's place
};

// Beyond these powers of ten a value is past the single range or rounds to
// zero in it, whatever the double in between.
constexpr int kTooLargePower = 40;   // 10^39 > 3.4E+38
constexpr int kTooSmallPower = -46;  // 10^-46 < 2^-150, half the least single

// The double nearest to mantissa * 10^exponent, ties to even, from the exact
// value. REQUIRES: the value lies within 10^kTooSmallPower..10^kTooLargePower
// (it is then a normal double).
double nearestDouble(std::uint64_t mantissa, int exponent) {
  BigWhole number(mantissa);
  int binaryExponent = 0;  // value = number * 2^binaryExponent (+ sticky)
  bool sticky = false;
  if (exponent >= 0) {
    for (int i = 0; i < exponent; ++i) {
      number.multiply(10);
    }
  } else {
    // Scaled up by 2^220 first, the quotient keeps more than 55 bits for
    // every value above 10^-47.
    constexpr int kScale = 220;
    for (int bits = kScale; bits > 0; bits -= std::min(bits, 31)) {
      number.multiply(std::uint32_t{1} << std::min(bits, 31));
    }
    binaryExponent = -kScale;
    constexpr std::uint32_t kBillion = 1000000000;
    for (int k = -exponent; k > 0; k -= 9) {
      std::uint32_t divisor = kBillion;
      if (k < 9) {
        divisor = 1;
        for (int i = 0; i < k; ++i) {
          divisor *= 10;
        }
      }
      sticky = number.divide(divisor) != 0 || sticky;
    }
  }
  constexpr int kSignificand = 53;
  const int length = number.bitLength();
  const int drop = length - kSignificand;
  std::uint64_t kept = 0;
  for (int i = length - 1; i >= std::max(drop, 0); --i) {
    kept = (kept << 1) | (number.bit(i) ? 1 : 0);
  }
  if (drop < 0) {
    kept <<= -drop;
  } else if (drop > 0) {
    const bool half = number.bit(drop - 1);
    const bool below = number.anyBelow(drop - 1) || sticky;
    if (half && (below || (kept & 1) != 0)) {
      ++kept;
    }
  }
  int leading = length - 1 + binaryExponent;  // power of two of the leading bit
  if (kept >> kSignificand != 0) {
    kept >>= 1;
    ++leading;
  }
  const auto field = static_cast<std::uint64_t>(leading) + 1023;
  return bitCast<double>((field << 52) | (kept & ((std::uint64_t{1} << 52) - 1)));
}

// Whether the digits, times 10^(magnitude - count), round beyond the double
// range: they reach 2^1024 - 2^970, the tie between the largest double and
// 2^1024 (which goes to 2^1024). That tie has 309 digits, of which the first
// 19 are followed by more that are not all zero, so at most 19 digits reach
// it exactly where, padded to 19, they reach its first 19 digits plus one.
bool beyondDoubleRange(const DecimalText& d, int magnitude) {
  constexpr int kTieDigits = 309;
  constexpr std::string_view kTieAbove = "1797693134862315808";
  static_assert(kTieAbove.size() == kMaxMantissaDigits);
  if (magnitude != kTieDigits) {
    return magnitude > kTieDigits;
  }
  std::array<char, kMaxMantissaDigits> padded{};
  padded.fill('0');
  std::copy_n(d.text.begin(), d.count, padded.begin());
  return std::string_view(padded.data(), padded.size()) >= kTieAbove;
}

// A value beyond the double range is "Overflow" at once. One beyond the
// single range but inside the double range is stood for by the largest
// double, which narrowing to a single refuses with "Overflow" only after the
// type suffix has been judged.
double toDouble(const DecimalText& d, int writtenExponent, bool negative) {
  if (d.count == 0) {
    return 0.0;  // only zeros: zero, positive, whatever sign or exponent
  }
  const int exponent = d.shift + writtenExponent;
  const int magnitude = exponent + d.count;  // the value lies below 10^magnitude
  if (magnitude > kTooLargePower) {
    if (beyondDoubleRange(d, magnitude)) {
      throw FatalError(ErrorCode::Overflow);
    }
    constexpr double kLargest = std::numeric_limits<double>::max();
    return negative ? -kLargest : kLargest;
  }
  if (magnitude < kTooSmallPower) {
    return negative ? -0.0 : 0.0;
  }
  std::uint64_t mantissa = 0;
  for (int i = 0; i < d.count; ++i) {
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(d.text[i] - '0');
  }
  const double value = nearestDouble(mantissa, exponent);
  return negative ? -value : value;
}

double scanDecimal(Cursor& cursor, Written& w) {
  bool negative = false;
  if (const char c = cursor.peek(); c == '+' || c == '-') {
    negative = c == '-';
    cursor.take();
    w.nothing = false;
  }

  DecimalText d;
  bool anyDigit = false;
  bool point = false;
  bool wholeEnded = false;  // the whole-number reading stops at the first non-digit
  std::int64_t whole = 0;
  for (;;) {
    const char c = cursor.peek();
    if (isDigit(c)) {
      cursor.take();
      anyDigit = true;
      if (!wholeEnded) {
        whole = std::min(whole * 10 + (c - '0'), kWholeLimit);
      }
      if (point) {
        ++w.digitsAfterPoint;
      }
      if (d.count == 0 && c == '0') {
        // A leading zero is not significant, but after the point it moves it.
        d.shift -= point ? 1 : 0;
        continue;
      }
      if (!point) {
        ++w.digitsBeforePoint;
      }
      if (d.count < kMaxMantissaDigits) {
        d.text[d.count++] = c;
        d.shift -= point ? 1 : 0;
      } else if (!point) {
        ++d.shift;  // a skipped digit before the point still moves it
      }
    } else if (c == '.' && !point) {
      cursor.take();
      point = true;
      wholeEnded = true;
    } else {
      break;
    }
  }
  if (anyDigit || point) {
    w.nothing = false;
  }

  int writtenExponent = 0;
  if (const char c = upper(cursor.peek()); c == 'E' || c == 'D') {
    cursor.take();
    w.nothing = false;
    w.exponentPart = true;
    bool exponentNegative = false;
    if (const char s = cursor.peek(); s == '+' || s == '-') {
      exponentNegative = s == '-';
      cursor.take();
    }
    for (char e = cursor.peek(); isDigit(e); e = cursor.peek()) {
      cursor.take();
      writtenExponent = std::min(writtenExponent * 10 + (e - '0'), kMaxExponentDigits);
    }
    if (exponentNegative) {
      writtenExponent = -writtenExponent;
    }
  }

  w.plainWhole = anyDigit && !point && !w.exponentPart;
  w.whole = negative ? -whole : whole;
  return toDouble(d, writtenExponent, negative);
}

}  // namespace

NumberString NumberText::format(float value) {
  assert(std::isfinite(value));
  NumberString out;
  Digits d;
  if (value == 0.0F) {
    d.digits[0] = '0';
    d.count = 1;
    out.push_back(' ');
  } else {
    d = sixteenDigits(value);
    d.dropTrailingZeros();
    roundToShown(d);
    d.dropTrailingZeros();
    out.push_back(value < 0.0F ? '-' : ' ');
  }
  const bool plain = d.count + d.exponent <= kPlainLimit && d.exponent >= -kPlainLimit;
  if (plain) {
    appendPlain(out, d);
  } else {
    appendExponent(out, d);
  }
  return out;
}

NumberString NumberText::printed(float value) {
  NumberString out = format(value);
  out.push_back(' ');
  return out;
}

NumberScan NumberText::scan(std::string_view text, std::size_t start) {
  text = text.substr(0, std::min(text.size(), kMaxScanLength));
  if (start >= text.size()) {
    return {0.0F, start, kEndOfText};
  }
  while (start < text.size() && isBlank(text[start])) {
    ++start;
  }

  Cursor cursor(text, start);
  Written written;
  const double wide =
      cursor.raw() == '&' ? scanRadix(cursor, written) : scanDecimal(cursor, written);
  readSuffix(cursor, written);

  const auto single = static_cast<float>(wide);
  if (std::isinf(single)) {
    throw FatalError(ErrorCode::Overflow);
  }

  NumberScan result;
  result.value = single;
  result.end = cursor.position();
  std::size_t next = result.end;
  while (next < text.size() && isBlank(text[next])) {
    ++next;
  }
  result.next = next < text.size() ? static_cast<unsigned char>(upper(text[next])) : kEndOfText;
  return result;
}

}  // namespace vortell
