/*
 * Both read methods look at bytes through peek, which moves position_ past NULs but not past the
 * byte it returns, so the caller steps over that byte itself. Each read leaves position_ behind
 * the separator it took, where the next label or field begins.
 */
#include "design/ParameterReader.h"

#include "services/FatalError.h"
#include "services/NumberText.h"

namespace vortell {
namespace {

constexpr int kCarriageReturn = '\r';
constexpr int kLineFeed = '\n';
constexpr int kBlank = ' ';
constexpr int kComma = ',';

}  // namespace

ParameterReader::ParameterReader(std::string_view bytes)
    : bytes_(bytes.substr(0, bytes.find(kEndOfFile))) {}

int ParameterReader::peek() {
  while (position_ < bytes_.size() && bytes_[position_] == '\0') {
    ++position_;
  }
  // The unsigned cast keeps byte 0xFF at 255, distinct from kEnd, which is -1.
  return position_ < bytes_.size() ? static_cast<unsigned char>(bytes_[position_]) : kEnd;
}

void ParameterReader::skipBlanks() {
  while (peek() == kBlank) {
    ++position_;
  }
}

void ParameterReader::takeLineEnd() {
  if (peek() == kCarriageReturn) {
    ++position_;
    if (peek() == kLineFeed) {
      ++position_;
    }
  }
}

void ParameterReader::countLabelByte() {
  // The total runs over all labels of this reader and is never reset; exactly 65536 bytes still
  // pass.
  if (++labelBytes_ > kLabelSpace) {
    throw FatalError(ErrorCode::OutOfStringSpace);
  }
}

std::string ParameterReader::readLabelLine() {
  if (peek() == kEnd) {
    throw FatalError(ErrorCode::InputPastEndOfFile);
  }
  std::string label;
  for (int c = peek(); c != kEnd && c != kCarriageReturn; c = peek()) {
    ++position_;
    countLabelByte();
    label.push_back(static_cast<char>(c));
    if (c == kLineFeed && peek() == kCarriageReturn) {
      ++position_;
      countLabelByte();
      label.push_back('\r');
    }
  }
  takeLineEnd();
  return label;
}

float ParameterReader::readNumberField() {
  skipBlanks();
  if (peek() == kEnd) {
    throw FatalError(ErrorCode::InputPastEndOfFile);
  }
  field_.clear();
  int stop = peek();
  while (stop != kEnd && stop != kBlank && stop != kComma && stop != kCarriageReturn) {
    ++position_;
    field_.push_back(static_cast<char>(stop));
    if (stop == kLineFeed && peek() == kCarriageReturn) {
      ++position_;  // a CR after a lone LF is passed over
    }
    stop = peek();
  }
  // In "12 ,5" the blank ends the field and the comma is still taken with it; in "12 5" the 5
  // stays for the next read.
  if (stop == kBlank) {
    skipBlanks();
    stop = peek();
  }
  if (stop == kComma) {
    ++position_;
  } else {
    takeLineEnd();
  }
  return NumberText::scan(field_).value;
}

}  // namespace vortell
