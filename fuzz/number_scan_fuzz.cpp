// Feeds arbitrary text to NumberText::scan. The only errors allowed are
// "Overflow" and "Type mismatch"; end and next must describe the text; and
// every value read must print as a text that reads back as the single nearest
// to that text, a value that prints and reads back as itself from then on.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "services/FatalError.h"
#include "services/NumberText.h"

namespace {

using vortell::ErrorCode;
using vortell::FatalError;
using vortell::NumberScan;
using vortell::NumberString;
using vortell::NumberText;

constexpr std::size_t kMaxInput = 300;

void check(bool ok) {
  if (!ok) {
    std::abort();
  }
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

void checkPlaces(std::string_view text, const NumberScan& scan) {
  const std::size_t limit = std::min(text.size(), NumberText::kMaxScanLength);
  check(scan.end <= limit);
  std::size_t next = scan.end;
  while (next < limit && isBlank(text[next])) {
    ++next;
  }
  if (next == limit) {
    check(scan.next == NumberText::kEndOfText);
  } else {
    const auto c = static_cast<unsigned char>(text[next]);
    const int expected = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
    check(scan.next == expected);
  }
}

// The printed form of value, read back.
float readBack(float value) {
  const NumberString printed = NumberText::printed(value);
  const std::string_view text = printed.view();
  check(text.size() >= 3 && text.back() == ' ' && (text.front() == ' ' || text.front() == '-'));
  const NumberScan scan = NumberText::scan(text);  // must not throw
  check(scan.end == text.size() - 1);
  check(scan.next == NumberText::kEndOfText);
  // The reference: the text rounded to a double, then to a single.
  const std::string copy(text);
  const auto nearest = static_cast<float>(std::strtod(copy.c_str(), nullptr));
  check(scan.value == nearest);
  return scan.value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxInput) {
    return 0;
  }
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  NumberScan scan;
  try {
    scan = NumberText::scan(text);
  } catch (const FatalError& error) {
    check(error.code() == ErrorCode::Overflow || error.code() == ErrorCode::TypeMismatch);
    return 0;
  }
  checkPlaces(text, scan);
  check(std::isfinite(scan.value));

  const float once = readBack(scan.value);
  const float tolerance = std::fabs(scan.value) * 1E-6F + std::numeric_limits<float>::denorm_min();
  check(std::fabs(once - scan.value) <= tolerance);
  check(readBack(once) == once);
  return 0;
}
