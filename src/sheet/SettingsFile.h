// SettingsFile reads the lines of a settings file: UTF-8 text, one
// "name = value" a line, with blank lines and lines whose first character
// (after blanks) is "#" passed over. Lines end in LF or CR LF; a byte order
// mark at the start is passed over. A name is compared in lower case with
// its runs of blanks made one ("Fabric  Width" is "fabric width"); the
// value is kept as written, without the blanks around it.
//
// The file is outside input, so anything that is not such text is refused
// with the number of the line where it stands: bytes that are not UTF-8, a
// NUL or another control character (TAB aside), a line longer than
// kLongestSettingLine bytes, a line without "=", an empty name or value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vortell {

inline constexpr std::size_t kLongestSettingLine = 1000;

struct SettingLine {
  int line = 0;       // counted from 1
  std::string name;   // folded: lower case, single blanks
  std::string value;  // as written, without the blanks around it
};

struct SettingLines {
  std::vector<SettingLine> lines;
  // What is wrong, as "line 4: ...", or empty; lines is then empty.
  std::string error;
};

SettingLines readSettingLines(std::string_view text);

// The name in the form lines hold it: lower case, single blanks, none
// around it.
std::string foldedName(std::string_view name);
// The text without the blanks and TABs around it.
std::string_view withoutBlanks(std::string_view text);
// A setting's text in quotes for a message, cut short (between whole
// characters) past kLongestQuote bytes: "'old jeans'", "'abcdef...'".
inline constexpr std::size_t kLongestQuote = 40;
std::string quoted(std::string_view text);

}  // namespace vortell
