#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "services/FatalError.h"
#include "services/NumberText.h"

namespace vortell {
namespace {

// ---------------------------------------------------------------------------
// Number to text

struct FormatCase {
  float value;
  std::string_view text;
};

TEST(NumberTextFormat, WritesEachValueOfTheTable) {
  const FormatCase cases[] = {
      {0.0F, " 0"},
      {-0.0F, " 0"},
      {1.0F, " 1"},
      {-1.0F, "-1"},
      {36.0F, " 36"},
      {100.0F, " 100"},
      {0.5F, " .5"},
      {-0.5F, "-.5"},
      {0.1F, " .1"},
      {0.2F, " .2"},
      {12.5F, " 12.5"},
      {1.5F, " 1.5"},
      {33.33F, " 33.33"},
      {123.456F, " 123.456"},
      {-123.456F, "-123.456"},
      {1.0F / 3.0F, " .3333333"},
      {2.0F / 3.0F, " .6666667"},
      {0.001F, " .001"},
      {-0.001F, "-.001"},
      {999999.9375F, " 999999.9"},
      {1234567.0F, " 1234567"},
      {1234567.5F, " 1234568"},
      {1234562.5F, " 1234563"},  // half up, not to even
      {9999999.0F, " 9999999"},
      {10000000.0F, " 1E+07"},
      {12345678.0F, " 1.234568E+07"},
      {0.0000001F, " .0000001"},
      {0.00000015F, " 1.5E-07"},
      {0.0000012F, " .0000012"},
      {0.00000095F, " 9.5E-07"},
      {0.00001234F, " 1.234E-05"},
      {std::numeric_limits<float>::max(), " 3.402823E+38"},
      // Beyond the table: the carry through nines, the smallest values, and
      // both ends of plain notation.
      {1E-23F, " 1E-23"},  // 9.999999998199587E-24
      {9.9999995E-33F, " 1E-32"},
      {0.99999994F, " .9999999"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      {-std::numeric_limits<float>::min(), "-1.175494E-38"},
      {1234.5678F, " 1234.568"},
      {0.1234567F, " .1234567"},
      {0.01234567F, " 1.234567E-02"},
      {1E+20F, " 1E+20"},
      {1.5E-20F, " 1.5E-20"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberText::format(c.value).view(), c.text) << "value " << c.value;
  }
}

TEST(NumberTextFormat, PrintedFormEndsInOneBlank) {
  EXPECT_EQ(NumberText::printed(36.0F).view(), " 36 ");
  EXPECT_EQ(NumberText::printed(-2.0F).view(), "-2 ");
  EXPECT_EQ(NumberText::printed(-0.0F).view(), " 0 ");
  EXPECT_EQ(NumberText::printed(12345678.0F).view(), " 1.234568E+07 ");
}

// ---------------------------------------------------------------------------
// Text to number

struct ScanCase {
  std::string_view text;
  float value;
  int next;
};

constexpr int kEnd = NumberText::kEndOfText;

TEST(NumberTextScan, ReadsEachExample) {
  const ScanCase cases[] = {
      {"", 0.0F, kEnd},
      {"   ", 0.0F, kEnd},
      {"12", 12.0F, kEnd},
      {" -3.5 ", -3.5F, kEnd},
      {".5", 0.5F, kEnd},
      {"1 2", 12.0F, kEnd},
      {"1 000", 1000.0F, kEnd},
      {"- 5", -5.0F, kEnd},
      {"\t1\r\n2\n", 12.0F, kEnd},
      {"1e3", 1000.0F, kEnd},
      {"1E+3", 1000.0F, kEnd},
      {"1D3", 1000.0F, kEnd},
      {"1d-3", 0.001F, kEnd},
      {"1 E - 3", 0.001F, kEnd},
      {"1E", 1.0F, kEnd},
      {"2.5E+", 2.5F, kEnd},
      {"12abc", 12.0F, 'A'},
      {"1,2", 1.0F, ','},
      {"1.2.3", 1.2F, '.'},
      {"abc", 0.0F, 'A'},
      {"  xyz", 0.0F, 'X'},
      {"5%", 5.0F, kEnd},
      {"5 % ", 5.0F, kEnd},
      {"1.5!", 1.5F, kEnd},
      {"1E-50", 0.0F, kEnd},
      {"16777217", 16777216.0F, kEnd},
      {"0.99999999", 1.0F, kEnd},
      {"9999999.5", 10000000.0F, kEnd},
      {"3.4028235E+38", std::numeric_limits<float>::max(), kEnd},
      {"3.402823567E+38", std::numeric_limits<float>::max(), kEnd},
      {"1E-45", std::numeric_limits<float>::denorm_min(), kEnd},
      {".00000000000000000000000000000000000001", 1E-38F, kEnd},
      {"123456789012345678901234567890", 1.2345679E+29F, kEnd},
      {"1E-99999999999999999999", 0.0F, kEnd},
      {"0E99999", 0.0F, kEnd},
      {"-", 0.0F, kEnd},
      {".", 0.0F, kEnd},
      {"-0", 0.0F, kEnd},
      {"E5", 0.0F, kEnd},
      {"%", 0.0F, kEnd},
      {"12&", 12.0F, kEnd},
      {"12&H5", 12.0F, 'H'},
      {"1.2345@", 1.2345F, kEnd},
      {"123456789012345@", 123456789012345.0F, kEnd},
      // Radix forms.
      {"&H1F", 31.0F, kEnd},
      {"&h1f", 31.0F, kEnd},
      {"&17", 15.0F, kEnd},
      {"&O17", 15.0F, kEnd},
      {"&o17", 15.0F, kEnd},
      {"&HFFFF", -1.0F, kEnd},
      {"&H7FFF", 32767.0F, kEnd},
      {"&H8000", -32768.0F, kEnd},
      {"&H10000", 65536.0F, kEnd},
      {"&HFFFFFFFF", -1.0F, kEnd},
      {"&H80000000", -2147483648.0F, kEnd},
      {"&H-1", -1.0F, kEnd},
      {"&H+1F", 31.0F, kEnd},
      {"&H", 0.0F, kEnd},
      {"&", 0.0F, kEnd},
      {"&8", 0.0F, '8'},
      {"&H 1", 0.0F, '1'},
      {"&HFG", 15.0F, 'G'},
      {"&H1F%", 31.0F, kEnd},
      {"&H1F &", 31.0F, kEnd},
      // Digits that would carry a radix number past 32 bits are left unread.
      {"&H100000000", 268435456.0F, '0'},
      {"&77777777777", 1073741823.0F, '7'},
  };
  for (const auto& c : cases) {
    const NumberScan scan = NumberText::scan(c.text);
    EXPECT_EQ(scan.value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(scan.next, c.next) << '"' << c.text << '"';
  }
}

// The text is rounded to the nearest double first and that double to the
// nearest single: text just past a tie between two singles that rounds to
// the tie as a double goes to the even single.
TEST(NumberTextScan, TheValueIsADoubleBeforeItIsASingle) {
  const ScanCase cases[] = {
      {"16777217.000000001", 16777216.0F, kEnd},  // the double is the tie
      {"16777217.00000001", 16777218.0F, kEnd},   // the double is past it
      {"1.0000000596046448", 1.0F, kEnd},         // 1 + 2^-24 as a double
      {"1.0000000596046449", 1.0F + 0x1p-23F, kEnd},
      // 2^60 + 2^36 + 2^7 + 1: past the double tie by the last 1 alone.
      {"1152921573326323841", 0x1.000002p+60F, kEnd},
      {"7.0064923216240854E-46", 0.0F, kEnd},  // 2^-150 as a double
      {"7.0064923216240862E-46", std::numeric_limits<float>::denorm_min(), kEnd},
  };
  for (const auto& c : cases) {
    const NumberScan scan = NumberText::scan(c.text);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(scan.value), std::bit_cast<std::uint32_t>(c.value))
        << '"' << c.text << "\" gave " << scan.value;
  }
}

TEST(NumberTextScan, ZeroMantissaIsPositiveZero) {
  for (const std::string_view text : {"-", "-0", "-0.000E5", "-E5", "- 0 0"}) {
    const NumberScan scan = NumberText::scan(text);
    EXPECT_EQ(scan.value, 0.0F) << text;
    EXPECT_FALSE(std::signbit(scan.value)) << text;
  }
}

struct EndCase {
  std::string_view text;
  std::size_t start;
  std::size_t end;
};

TEST(NumberTextScan, EndIsJustAfterTheNumberAndItsSuffix) {
  const EndCase cases[] = {
      {"12", 0, 2},           {" -3.5 ", 0, 5},   {"12 abc", 0, 2}, {"abc", 0, 0},  {"  abc", 0, 2},
      {"5 %", 0, 3},          {"5 x", 0, 1},      {"1E", 0, 2},     {"1E+x", 0, 3}, {"&H1FZ", 0, 4},
      {"&H100000000", 0, 10}, {"ab 12 cd", 2, 5}, {"", 0, 0},       {"   ", 0, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberText::scan(c.text, c.start).end, c.end) << '"' << c.text << '"';
  }
}

TEST(NumberTextScan, NextIsTheUnsignedByteSoNoCharacterLooksLikeTheEnd) {
  const NumberScan scan = NumberText::scan("7 \xFF");
  EXPECT_EQ(scan.value, 7.0F);
  EXPECT_EQ(scan.next, 0xFF);
}

TEST(NumberTextScan, OnlyTheFirst255CharactersTakePart) {
  const std::string text = std::string(253, ' ') + "123";
  const NumberScan scan = NumberText::scan(text);
  EXPECT_EQ(scan.value, 12.0F);
  EXPECT_EQ(scan.end, 255U);
  EXPECT_EQ(scan.next, kEnd);

  // Leading zeros of a long text do not crowd out the digits that count.
  const std::string zeros = std::string(250, '0') + "42";
  EXPECT_EQ(NumberText::scan(zeros).value, 42.0F);
}

struct ErrorCase {
  std::string_view text;
  ErrorCode code;
};

TEST(NumberTextScan, RaisesOverflowAndTypeMismatch) {
  const ErrorCase cases[] = {
      {"1E39", ErrorCode::Overflow},
      {"-1E39", ErrorCode::Overflow},
      {"1E400", ErrorCode::Overflow},
      {"1E39#", ErrorCode::Overflow},
      {"1E39!", ErrorCode::Overflow},
      {"1E400%", ErrorCode::Overflow},  // beyond the double already while reading
      {"3.40282357E+38", ErrorCode::Overflow},
      // Below the tie past the largest single, but that tie as a double.
      {"-3.402823567797336616E+38", ErrorCode::Overflow},
      {"1E99999999999999999999", ErrorCode::Overflow},
      {"1000000000000000000000000000000000000000", ErrorCode::Overflow},
      {"1.5%", ErrorCode::TypeMismatch},
      {"1.0%", ErrorCode::TypeMismatch},
      {"1E2%", ErrorCode::TypeMismatch},
      {"1E39%", ErrorCode::TypeMismatch},  // the suffix is judged before narrowing
      {"70000%", ErrorCode::TypeMismatch},
      {"32768%", ErrorCode::TypeMismatch},
      {"-32769%", ErrorCode::TypeMismatch},
      {"-%", ErrorCode::TypeMismatch},
      {".%", ErrorCode::TypeMismatch},
      {"2147483648&", ErrorCode::TypeMismatch},
      {"-2147483649&", ErrorCode::TypeMismatch},
      {"99999999999999999999&", ErrorCode::TypeMismatch},
      {"1.5&", ErrorCode::TypeMismatch},
      {"&H10000%", ErrorCode::TypeMismatch},
      {"1E2@", ErrorCode::TypeMismatch},
      {"1.23456@", ErrorCode::TypeMismatch},
      {"1234567890123456@", ErrorCode::TypeMismatch},
      // The steps in order: a value beyond the double range fails while it
      // is read, before its suffix is judged; an unsuitable suffix fails
      // before the value, inside the double range, is narrowed to a single.
      {"3E60@", ErrorCode::TypeMismatch},
      {"-3E60@", ErrorCode::TypeMismatch},
      {"3E60%", ErrorCode::TypeMismatch},
      {"3E60&", ErrorCode::TypeMismatch},
      {"1E39@", ErrorCode::TypeMismatch},
      {"1E308@", ErrorCode::TypeMismatch},
      {"1E400@", ErrorCode::Overflow},
      {"1E309@", ErrorCode::Overflow},
      {"3E60!", ErrorCode::Overflow},
      {"3E60#", ErrorCode::Overflow},
      {"3E60", ErrorCode::Overflow},
      {"-3E60", ErrorCode::Overflow},
      // Either side of the tie past the largest double, 2^1024 - 2^970 =
      // 1.79769313486231580793...E+308, with 19 digits as the scan keeps.
      {"1.797693134862315807E308@", ErrorCode::TypeMismatch},
      {"1.797693134862315807999E308@", ErrorCode::TypeMismatch},
      {"1.797693134862315808E308@", ErrorCode::Overflow},
      {"1.8E308@", ErrorCode::Overflow},
      {"17976931348623158079E289@", ErrorCode::TypeMismatch},
      {"17976931348623158080E289@", ErrorCode::Overflow},
  };
  for (const auto& c : cases) {
    try {
      const NumberScan scan = NumberText::scan(c.text);
      ADD_FAILURE() << '"' << c.text << "\" gave " << scan.value << " without an error";
    } catch (const FatalError& error) {
      EXPECT_EQ(error.code(), c.code) << '"' << c.text << "\": " << error.what();
    }
  }
}

TEST(NumberTextScan, AcceptsSuffixesAtTheEdgesOfTheirRanges) {
  const ScanCase cases[] = {
      {"32767%", 32767.0F, kEnd},
      {"-32768%", -32768.0F, kEnd},
      {"+0005%", 5.0F, kEnd},
      {"2147483647&", 2147483647.0F, kEnd},
      {"-2147483648&", -2147483648.0F, kEnd},
      {"0000000000000000000001@", 1.0F, kEnd},
      {".1234@", 0.1234F, kEnd},
  };
  for (const auto& c : cases) {
    const NumberScan scan = NumberText::scan(c.text);
    EXPECT_EQ(scan.value, c.value) << c.text;
    EXPECT_EQ(scan.next, c.next) << c.text;
  }
}

// ---------------------------------------------------------------------------
// Both ways

// Every power of ten in the single range, and its neighbours one unit in the
// last place either side: the printed text reads back as the single nearest
// to that text, and that single prints as a text that reads back to itself.
// (The text itself may change once: the single just above 1E+28 prints as
// " 1E+28", whose nearest single prints as " 9.999999E+27".)
TEST(NumberTextRoundTrip, PowersOfTenAndTheirNeighbours) {
  std::vector<float> values;
  for (int power = -45; power <= 38; ++power) {
    const std::string text = "1E" + std::to_string(power);
    const float ten = std::strtof(text.c_str(), nullptr);
    values.push_back(std::nextafter(ten, 0.0F));
    values.push_back(ten);
    values.push_back(std::nextafter(ten, std::numeric_limits<float>::infinity()));
  }
  values.push_back(std::numeric_limits<float>::max());
  for (const float value : values) {
    for (const float signedValue : {value, -value}) {
      const NumberString text = NumberText::format(signedValue);
      const std::string copy(text.view());
      const NumberScan scan = NumberText::scan(text);
      EXPECT_EQ(scan.value, std::strtof(copy.c_str(), nullptr)) << '"' << copy << '"';
      EXPECT_EQ(scan.next, kEnd) << '"' << copy << '"';

      const NumberString again = NumberText::format(scan.value);
      EXPECT_EQ(NumberText::scan(again).value, scan.value) << '"' << copy << '"';
    }
  }
}

}  // namespace
}  // namespace vortell
