/*
 * Walks a settings text line by line, checking the bytes of a line before its meaning: line end
 * off, characters checked, blanks trimmed, then split at "=" into a folded name and a value. The
 * first wrong line ends the reading, and its error takes the place of the lines gathered so far.
 * The trimming, folding and quoting helpers are public, so other readers can bring text to the
 * same form.
 */
#include "sheet/SettingsFile.h"

#include <cstdint>
#include <optional>

namespace vortell {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The length of the UTF-8 sequence at the start of text, or 0 when it is
// not one (an overlong form, a surrogate, beyond U+10FFFF, cut short).
std::size_t utf8Length(std::string_view text) {
  // The first byte is read at once, so text must not be empty; badCharacters calls this while at
  // is still inside the line.
  const auto byte = [&text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t first = byte(0);
  if (first < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  std::uint32_t least = 0;
  std::uint32_t point = 0;
  if ((first & 0xE0U) == 0xC0) {
    length = 2;
    least = 0x80;
    point = first & 0x1FU;
  } else if ((first & 0xF0U) == 0xE0) {
    length = 3;
    least = 0x800;
    point = first & 0x0FU;
  } else if ((first & 0xF8U) == 0xF0) {
    length = 4;
    least = 0x10000;
    point = first & 0x07U;
  } else {
    return 0;
  }
  if (text.size() < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0U) != 0x80) {
      return 0;
    }
    point = (point << 6U) | (byte(i) & 0x3FU);
  }
  // The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9, which passes. C0 AF gives 0x2F, below the 0x80
  // that two bytes must reach, and is refused as overlong.
  if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
    return 0;
  }
  return length;
}

// What is wrong with the characters of one line (without its line end), or
// nothing.
std::optional<std::string> badCharacters(std::string_view line) {
  if (line.size() > kLongestSettingLine) {
    return "the line is longer than " + std::to_string(kLongestSettingLine) + " characters";
  }
  for (std::size_t at = 0; at < line.size();) {
    const auto c = static_cast<std::uint8_t>(line[at]);
    if (c == 0) {
      return std::string("a NUL byte stands in the line");
    }
    // These codes are valid UTF-8 of one byte, so the test below would let them through.
    if ((c < 0x20 && c != '\t') || c == 0x7F) {
      return "a control character (code " + std::to_string(c) + ") stands in the line";
    }
    const std::size_t length = utf8Length(line.substr(at));
    if (length == 0) {
      return std::string("the line is not UTF-8 text");
    }
    at += length;
  }
  return std::nullopt;
}

}  // namespace

std::string_view withoutBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) {
    text.remove_prefix(1);
  }
  while (!text.empty() && isBlank(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

std::string quoted(std::string_view text) {
  if (text.size() <= kLongestQuote) {
    return "'" + std::string(text) + "'";
  }
  std::size_t cut = kLongestQuote;
  // text[cut] is the first byte left out. If a two-byte character fills bytes 39 and 40, byte 40
  // is a continuation byte, so cut steps back to 39 and the character is dropped whole.
  while (cut > 0 && (static_cast<std::uint8_t>(text[cut]) & 0xC0U) == 0x80) {
    --cut;
  }
  return "'" + std::string(withoutBlanks(text.substr(0, cut))) + "...'";
}

std::string foldedName(std::string_view name) {
  std::string out;
  for (const char c : withoutBlanks(name)) {
    if (isBlank(c)) {
      // out is not empty here: the blanks in front are already trimmed, so the first character
      // seen is pushed by the other branch.
      if (out.back() != ' ') {
        out.push_back(' ');
      }
    } else {
      out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
  }
  return out;
}

SettingLines readSettingLines(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) {
    text.remove_prefix(kByteOrderMark.size());
  }
  SettingLines out;
  // Clearing the lines keeps a caller from applying the first half of a refused file.
  const auto wrong = [&out](int number, const std::string& what) {
    out.lines.clear();
    out.error = "line " + std::to_string(number) + ": " + what;
    return out;
  };
  int number = 0;
  while (!text.empty()) {
    ++number;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Taken off before the check, where a CR would count as a control character; one elsewhere in
    // the line is still refused.
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    // Comment lines are checked too, since this comes before they are passed over.
    if (const std::optional<std::string> bad = badCharacters(line)) {
      return wrong(number, *bad);
    }
    line = withoutBlanks(line);
    if (line.empty() || line.front() == '#') {
      continue;
    }
    // The first "=" divides the line, so "a = b = c" is the name "a" with the value "b = c".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      return wrong(number, quoted(line) + " is not a setting: write its name, '=' and its value");
    }
    SettingLine setting{number, foldedName(line.substr(0, equals)),
                        std::string(withoutBlanks(line.substr(equals + 1)))};
    if (setting.name.empty()) {
      return wrong(number, "a setting's name is missing before '='");
    }
    if (setting.value.empty()) {
      return wrong(number, quoted(setting.name) + " has no value after '='");
    }
    out.lines.push_back(std::move(setting));
  }
  return out;
}

}  // namespace vortell
