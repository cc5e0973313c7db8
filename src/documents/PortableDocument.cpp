/*
 * Builds a PDF file in memory from object bodies held by number. Object n sits at n - 1 in
 * bodies_, and given_ records beside it whether its body has come, so both grow together in
 * reserve(). finish() writes the objects in order, notes the offset at which each begins, and then
 * writes the table and trailer from those offsets. The free functions format streams, numbers and
 * strings for callers, who answer for what the bodies say.
 */
#include "documents/PortableDocument.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>

namespace vortell {

namespace {

// The file's first line, and a comment of bytes above 127 that tells file
// tools the file holds binary data (the pictures).
constexpr std::string_view kHeader = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
constexpr double kLargestNumber = 1e9;
constexpr std::size_t kOffsetDigits = 10;
// The largest offset the table's ten digits hold; every size does where
// std::size_t has 32 bits.
constexpr std::size_t kLargestOffset = static_cast<std::size_t>(
    std::min<unsigned long long>(9'999'999'999, std::numeric_limits<std::size_t>::max()));

// Appends n in decimal, at least digits long (zeros in front).
void appendDigits(std::string& out, unsigned long long n, std::size_t digits = 1) {
  // Digits come out lowest first and are copied from the back: 42 with four digits is stored as 2,
  // 4, 0, 0 and appended as 0042. REQUIRES: digits is at most 24, the buffer's size.
  std::array<char, 24> text{};
  std::size_t length = 0;
  do {
    text[length++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  for (; length < digits; ++length) {
    text[length] = '0';
  }
  while (length > 0) {
    out += text[--length];
  }
}

}  // namespace

int PortableDocument::reserve() {
  bodies_.emplace_back();
  given_.push_back(false);
  // The size after the push is the number, so numbers start at 1; entry 0 of the table is not an
  // object.
  return static_cast<int>(bodies_.size());
}

void PortableDocument::set(int number, std::string body) {
  const auto at = static_cast<std::size_t>(number - 1);
  // A number never handed out throws std::out_of_range, 0 included, since 0 - 1 wraps to a huge
  // index.
  bodies_.at(at) = std::move(body);
  given_.at(at) = true;
}

int PortableDocument::add(std::string body) {
  const int number = reserve();
  set(number, std::move(body));
  return number;
}

std::string PortableDocument::finish(int root, int info) const {
  std::size_t size = kHeader.size();
  for (const std::string& body : bodies_) {
    // Only an estimate, to spare the string from growing step by step.
    size += body.size() + 32;
  }
  std::string file;
  file.reserve(size + 20 * (bodies_.size() + 1) + 100);
  file += kHeader;
  std::vector<std::size_t> offsets;
  offsets.reserve(bodies_.size());
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (!given_[i]) {
      throw std::runtime_error("the PDF object " + std::to_string(i + 1) + " was never written");
    }
    // Taken before the number is written, as the table must point at its first digit.
    offsets.push_back(file.size());
    appendDigits(file, i + 1);
    file += " 0 obj\n";
    file += bodies_[i];
    file += "\nendobj\n";
  }
  const std::size_t table = file.size();
  // The objects all lie before the table, so checking this one offset covers theirs.
  if (table > kLargestOffset) {
    throw std::runtime_error("the PDF file is too large");
  }
  // Every entry of the table is 20 bytes, its line end included.
  file += "xref\n0 ";
  // Counts entry 0 as well: three objects give 4, here and in /Size.
  appendDigits(file, bodies_.size() + 1);
  file += "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    appendDigits(file, offset, kOffsetDigits);
    file += " 00000 n \n";
  }
  file += "trailer\n<< /Size ";
  appendDigits(file, bodies_.size() + 1);
  file += " /Root ";
  appendDigits(file, static_cast<unsigned long long>(root));
  // The reference's closing " 0 R" is written by whatever follows: here for /Root when /Info comes
  // next, otherwise by the line after.
  if (info > 0) {
    file += " 0 R /Info ";
    appendDigits(file, static_cast<unsigned long long>(info));
  }
  file += " 0 R >>\nstartxref\n";
  appendDigits(file, table);
  file += "\n%%EOF\n";
  return file;
}

std::string pdfStream(std::string_view entries, std::string_view data) {
  std::string body = "<< ";
  body += entries;
  body += " /Length ";
  // The length counts the data alone, without the line feed added before endstream.
  appendDigits(body, data.size());
  body += " >>\nstream\n";
  body += data;
  body += "\nendstream";
  return body;
}

bool appendPdfNumber(std::string& out, double value, int places) {
  if (!std::isfinite(value) || std::fabs(value) > kLargestNumber) {
    return false;
  }
  unsigned long long scale = 1;
  for (int i = 0; i < places; ++i) {
    scale *= 10;
  }
  // The limit of 1e9 keeps the product within long long for up to nine places; with four it is at
  // most 1e13.
  const long long scaled = std::llround(value * static_cast<double>(scale));
  // The sign is taken after rounding, so -0.0001 to three places is 0 and not -0.
  if (scaled < 0) {
    out += '-';
  }
  const unsigned long long magnitude = scaled < 0 ? 0ULL - static_cast<unsigned long long>(scaled)
                                                  : static_cast<unsigned long long>(scaled);
  appendDigits(out, magnitude / scale);
  unsigned long long fraction = magnitude % scale;
  if (fraction != 0) {
    // 12.05 to three places is 12050: whole part 12, fraction 50, cut to 5 with two digits left,
    // so ".05" keeps its zero.
    auto digits = static_cast<std::size_t>(places);
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    out += '.';
    appendDigits(out, fraction, digits);
  }
  return true;
}

void appendPdfString(std::string& out, std::string_view text) {
  out += '(';
  for (const char c : text) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  out += ')';
}

}  // namespace vortell
