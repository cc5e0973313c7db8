// ParameterReader reads the design file's two kinds of item from its bytes:
// a label line, and a number field, which may stand on a line of its own or
// among others separated by commas, blanks or line ends. A Ctrl-Z byte ends
// the file and NUL bytes are passed over wherever they stand. Reading past
// the end is "Input past end of file"; labels beyond the text space of
// kLabelSpace bytes in all are "Out of string space" (both FatalError).
// The reader works on the bytes in place, which must outlive it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vortell {

class ParameterReader {
 public:
  static constexpr std::size_t kLabelSpace = std::size_t{64} * 1024;
  // The Ctrl-Z byte: the reader takes nothing at or after it.
  static constexpr char kEndOfFile = '\x1a';

  explicit ParameterReader(std::string_view bytes);

  // Every byte up to the next CR, which is taken together with one LF
  // directly after it. A LF without a CR before it belongs to the label, and
  // so does a CR directly after such a LF.
  std::string readLabelLine();

  // Skips blanks, then takes the field's text up to a blank, a comma, a CR or
  // the end, and the separator after it; anything else after the number's
  // blanks stays for the next read. The value is the number at the start of
  // the text, 0 for an empty field or one without digits.
  float readNumberField();

 private:
  static constexpr int kEnd = -1;

  // The next byte that is not NUL (passing over the NULs), or kEnd.
  int peek();
  void skipBlanks();
  // Takes a CR that stands next, and one LF directly after it.
  void takeLineEnd();
  void countLabelByte();

  std::string_view bytes_;
  std::size_t position_ = 0;
  std::size_t labelBytes_ = 0;
  std::string field_;
};

}  // namespace vortell
